#pragma once

#include <QStringList>
#include <QVector>

namespace kelvaro {

// Sorts data rows by one column with the column's comparison (compareCells).
// Rows that compare equal keep their relative order in both directions;
// descending reverses every other result, so it is not a reversed ascending sort.
// Safe for any texts: the numeric comparison falls back to ordinal for
// non-numbers and is then not transitive ("2" < "10" < "1a" < "2"), which a
// library sort may not be given; this merge sort stays in bounds whatever the
// comparison says.
void stableSortRows(QVector<QStringList>& rows, int column, bool descending);

// The same order without moving the rows: the old index of each row, top first.
QVector<int> stableSortOrder(const QVector<QStringList>& rows, int column, bool descending);

} // namespace kelvaro
