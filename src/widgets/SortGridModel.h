#pragma once

#include "table/TextTable.h"

namespace kelvaro {

// The rows a SortGrid holds itself until it is given a table owned elsewhere (SortGrid::setTable).
class SortGridModel : public TextTable {
    Q_OBJECT
public:
    using TextTable::TextTable;
};

} // namespace kelvaro
