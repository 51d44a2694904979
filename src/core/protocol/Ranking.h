#pragma once

#include <QStringList>
#include <QVector>

namespace kelvaro {

// Rules of the results table's data rows (the header row is not part of them).

// A row without a start number and without a "Zeit" text (blanks count as
// nothing): the fresh table's row, the row left when the only run is deleted,
// a blank line of a loaded file. It holds no run, gets no place and is reused
// by the next entry.
bool isEmptyRow(const QStringList& row);

// Puts a built row into the table: into the first row without any text when there is one,
// else at the bottom. The row is padded or cut to ten texts. Returns its index.
qsizetype appendRowTo(QVector<QStringList>& rows, const QStringList& row);

// Sorts by "Zeit" ascending (rows that compare equal keep their order), moves
// empty rows to the bottom in their order, and writes the places: "EL" for an
// "EL" time; a time text that differs from the row above gets its row number
// (1-based); the same text gets the place of the first of its group
// (1, 2, 2, 4). Ties are decided on the text, not the value. Empty rows get
// no place.
void rankRows(QVector<QStringList>& rows);

// Index of the first row whose "Nr." equals the text exactly (case counts),
// -1 when none does.
qsizetype findStartNumberRow(const QVector<QStringList>& rows, const QString& startNumber);

// After a row was deleted: the places of the ranking by time (shared places
// too, "EL" for "EL", none for empty rows), whatever order the rows are shown
// in; the order stays.
void renumberAfterDelete(QVector<QStringList>& rows);

// True when some data row has a place, which enables the protocol commands.
bool tableHoldsResults(const QVector<QStringList>& rows);

} // namespace kelvaro
