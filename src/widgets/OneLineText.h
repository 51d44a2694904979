#pragma once

#include "text/OneLine.h"

class QLineEdit;

namespace kelvaro {

// Keeps the field's text on one line whatever arrives (oneLineText), with the cursor where it was.
void keepOnOneLine(QLineEdit* field);

} // namespace kelvaro
