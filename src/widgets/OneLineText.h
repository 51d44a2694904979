#pragma once

#include <QString>

class QLineEdit;

namespace kelvaro {

// A cell of the results table or a text field of the competitor holds one line: a TAB or a line
// break (typed, pasted from a spreadsheet range, dropped) would shift the row's cells in the text
// file. Each such character becomes a blank, so the text keeps its length.
QString oneLineText(QString text);

// Keeps the field's text on one line whatever arrives, with the cursor where it was.
void keepOnOneLine(QLineEdit* field);

} // namespace kelvaro
