#pragma once

#include <QStringList>
#include <QVector>

namespace kelvaro {

// What the office exports hand on: the whole table as shown, header row first,
// each row its cells in column order.

// The word processor's text: cells joined by TAB, every row ended by CR LF. A
// cell holding a blank, a control character or a double quote is enclosed in
// double quotes with its quotes doubled; an empty cell stays empty.
QString wordText(const QVector<QStringList>& rows);

// The clipboard text: cells joined by TAB, every row ended by CR LF. A cell
// holding a semicolon is enclosed in double quotes, its text otherwise as it is.
QString clipboardText(const QVector<QStringList>& rows);

// The spreadsheet's cells: the first comma of each cell made a point (so 1,5
// reads as the number 1.5), later commas and everything else unchanged.
QVector<QStringList> sheetCells(const QVector<QStringList>& rows);

} // namespace kelvaro
