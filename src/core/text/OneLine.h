#pragma once

#include <QString>

namespace kelvaro {

// A cell of the results table or a text field of the competitor holds one line: a TAB or a line
// break (typed, pasted from a spreadsheet range, dropped) would shift the row's cells in the text
// file. Each such character becomes a blank, so the text keeps its length.
QString oneLineText(QString text);

// Whether the character would break a text file's line or cell.
bool breaksTheLine(QChar c);

} // namespace kelvaro
