/*
 * Finds, fills and ranks rows of the results table, held as plain lists of texts. Ranking sets
 * empty rows aside, sorts the runs by time, writes the places from top to bottom and puts the
 * empty rows back last. Renumbering after a deletion runs the same ranking on a copy and carries
 * just the places back.
 */
#include "Ranking.h"

#include "ResultColumns.h"
#include "RowSorting.h"

#include <algorithm>

namespace kelvaro {

namespace {

constexpr QLatin1String EliminatedMark("EL");

// An empty text is blank as well. Blanks have to count because readProtocolRows stores an empty
// field as a single blank.
bool isBlank(const QString& text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

void setPlace(QStringList& row, const QString& place)
{
    while (row.size() < ResultColumnCount)
        row.append(QString());
    row[ColumnPlatz] = place;
}

} // namespace

bool isEmptyRow(const QStringList& row)
{
    return isBlank(row.value(ColumnNr)) && isBlank(row.value(ColumnZeit));
}

qsizetype appendRowTo(QVector<QStringList>& rows, const QStringList& row)
{
    QStringList cells = row.mid(0, ResultColumnCount);
    while (cells.size() < ResultColumnCount)
        cells.append(QString());
    // Only a row without any text is reused; a row without a run may still hold a note.
    const auto blankRow
        = [](const QStringList& cells) { return std::all_of(cells.cbegin(), cells.cend(), isBlank); };
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (blankRow(rows[r])) {
            rows[r] = std::move(cells);
            return r;
        }
    }
    rows.append(std::move(cells));
    return rows.size() - 1;
}

void rankRows(QVector<QStringList>& rows)
{
    // Empty rows go to the bottom in their order; usually there are none.
    QVector<QStringList> empty;
    if (std::any_of(rows.cbegin(), rows.cend(), isEmptyRow)) {
        QVector<QStringList> runs;
        runs.reserve(rows.size());
        // Rows are moved out one by one, so the vector must be replaced by the runs before it is
        // used again.
        for (QStringList& row : rows)
            (isEmptyRow(row) ? empty : runs).append(std::move(row));
        rows = std::move(runs);
    }
    stableSortRows(rows, ColumnZeit, false);

    QString previous; // "Zeit" text of the current group
    qsizetype groupPlace = 1;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList& row = rows[r];
        const QString time = row.value(ColumnZeit);
        if (time == EliminatedMark) {
            setPlace(row, QString(EliminatedMark));
        } else if (time != previous) {
            previous = time;
            // The place is the row number, not a count of groups: times "10", "11", "11", "12" get
            // 1, 2, 2, 4, as the third row keeps groupPlace 2 and the fourth takes r + 1 = 4.
            groupPlace = r + 1;
            setPlace(row, QString::number(groupPlace));
        } else {
            setPlace(row, QString::number(groupPlace));
        }
    }
    for (QStringList& row : empty) {
        setPlace(row, QString());
        rows.append(std::move(row));
    }
}

qsizetype findStartNumberRow(const QVector<QStringList>& rows, const QString& startNumber)
{
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (rows[r].value(ColumnNr) == startNumber)
            return r;
    }
    return -1;
}

void renumberAfterDelete(QVector<QStringList>& rows)
{
    // The ranking by time of a copy that remembers each row's position.
    QVector<QStringList> ranked;
    ranked.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList row = rows[r];
        while (row.size() < ResultColumnCount)
            row.append(QString());
        // The index travels as an eleventh cell behind the ten columns, where ranking leaves it
        // alone. Without the padding above, a short row would carry it in a table column.
        row.append(QString::number(r));
        ranked.append(std::move(row));
    }
    rankRows(ranked);
    for (const QStringList& row : std::as_const(ranked))
        setPlace(rows[row.last().toLongLong()], row[ColumnPlatz]);
}

bool tableHoldsResults(const QVector<QStringList>& rows)
{
    for (const QStringList& row : rows) {
        if (!row.value(ColumnPlatz).isEmpty())
            return true;
    }
    return false;
}

} // namespace kelvaro
