/*
 * Keeps the results rows and applies the ranking rules to them. Entering, ranking and deleting
 * work on a copy of the rows and hand it back in one step, so views do not see a half-ranked
 * table. Sorting by a column passes on a new row order instead.
 */
#include "protocol/ResultsTable.h"

#include "protocol/Ranking.h"
#include "protocol/ResultColumns.h"
#include "protocol/RowSorting.h"

namespace kelvaro {

ResultsTable::ResultsTable(QObject* parent)
    : TextTable(ResultColumnCount, parent)
{
    // Titles and first row are set before the connections are made, so building the table does not
    // raise changed().
    setHeaderTexts(columnTitles());
    insertRows(0, 1);
    connect(this, &QAbstractItemModel::dataChanged, this, &ResultsTable::changed);
    connect(this, &QAbstractItemModel::modelReset, this, &ResultsTable::changed);
    connect(this, &QAbstractItemModel::rowsInserted, this, &ResultsTable::changed);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ResultsTable::changed);
    connect(this, &QAbstractItemModel::layoutChanged, this, &ResultsTable::changed);
}

QStringList ResultsTable::columnTitles()
{
    return { QStringLiteral("Nr."), QStringLiteral("Team"), QStringLiteral("Ort"), QStringLiteral("Teamer"),
        QStringLiteral("Z.-Pkt"), QStringLiteral("Straf"), QStringLiteral("Hind."), QStringLiteral("Punkte"),
        QStringLiteral("Zeit"), QStringLiteral("Platz") };
}

int ResultsTable::appendRun(const QStringList& cells)
{
    QVector<QStringList> table = rows();
    appendRowTo(table, cells);
    rankRows(table);
    // The run just entered, not an earlier run of the same start number: the last row with its
    // cells (a row equal in every cell shares its place anyway).
    const QStringList entered = cells.mid(0, ColumnPlatz);
    int found = -1;
    // The place is left out of the match because ranking has just written it. A list of fewer than
    // nine cells was padded in the table and matches no row, which gives -1.
    for (int r = int(table.size()) - 1; r >= 0 && found < 0; --r) {
        if (table[r].mid(0, ColumnPlatz) == entered)
            found = r;
    }
    // The new row reaches the views together with the ranking: one reset, not two.
    replaceRows(std::move(table));
    return found;
}

void ResultsTable::rank()
{
    QVector<QStringList> table = rows();
    rankRows(table);
    replaceRows(std::move(table));
}

bool ResultsTable::deleteRun(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    QVector<QStringList> table = rows();
    // The only row is swapped for an empty list, which renumbering pads to ten empty texts.
    if (table.size() == 1)
        table[0] = QStringList();
    else
        table.remove(row);
    renumberAfterDelete(table);
    load(std::move(table));
    return true;
}

void ResultsTable::sortByColumn(int column, bool descending)
{
    if (column < 0 || column >= columnCount())
        return;
    // Only the order changes; the places are not computed anew.
    reorderRows(stableSortOrder(rows(), column, descending));
}

void ResultsTable::clear()
{
    load({});
}

void ResultsTable::load(QVector<QStringList> table)
{
    // Keeps the table at one row or more; clear relies on this by passing none.
    if (table.isEmpty())
        table.append(QStringList());
    replaceRows(std::move(table));
}

bool ResultsTable::holdsResults() const
{
    return tableHoldsResults(rows());
}

int ResultsTable::findStartNumber(const QString& startNumber) const
{
    return int(findStartNumberRow(rows(), startNumber));
}

} // namespace kelvaro
