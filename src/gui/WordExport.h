#pragma once

#include <QString>

namespace kelvaro {

struct MainContext;

// The table as a word-processor document: mode 1 saves it quietly under the
// file name. The office export is not part of this build yet: the operator is
// told so and nothing is written.
void WordExport(MainContext& context, int mode, const QString& fileName);

} // namespace kelvaro
