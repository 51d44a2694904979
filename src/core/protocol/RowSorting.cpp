#include "RowSorting.h"

#include "Comparisons.h"

#include <vector>

namespace kelvaro {

namespace {

// Bottom-up merge sort of positions; takes from the right run only when it
// strictly comes first, which keeps equal rows in order.
template <typename Compare> void mergeSort(std::vector<qsizetype>& order, Compare compare)
{
    const auto n = static_cast<qsizetype>(order.size());
    std::vector<qsizetype> buffer(order.size());
    for (qsizetype width = 1; width < n; width *= 2) {
        for (qsizetype low = 0; low < n; low += 2 * width) {
            const qsizetype middle = std::min(low + width, n);
            const qsizetype high = std::min(low + 2 * width, n);
            qsizetype i = low;
            qsizetype j = middle;
            qsizetype k = low;
            while (i < middle && j < high)
                buffer[k++] = compare(order[j], order[i]) < 0 ? order[j++] : order[i++];
            while (i < middle)
                buffer[k++] = order[i++];
            while (j < high)
                buffer[k++] = order[j++];
        }
        order.swap(buffer);
    }
}

// The rows' new order: the old index of each row, top first.
std::vector<qsizetype> sortedOrder(const QVector<QStringList>& rows, int column, bool descending)
{
    const SortStyle style = sortStyleForColumn(column);
    const QString missing; // the text of a cell that a short row lacks
    std::vector<CellSortKey> keys(rows.size());
    std::vector<qsizetype> order(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        keys[r] = cellSortKey(style, column >= 0 && column < row.size() ? row[column] : missing);
        order[r] = r;
    }
    const int direction = descending ? -1 : 1;
    mergeSort(order,
        [&](qsizetype a, qsizetype b) { return direction * compareSortKeys(style, keys[a], keys[b]); });
    return order;
}

} // namespace

QVector<int> stableSortOrder(const QVector<QStringList>& rows, int column, bool descending)
{
    const std::vector<qsizetype> order = sortedOrder(rows, column, descending);
    return QVector<int>(order.begin(), order.end());
}

void stableSortRows(QVector<QStringList>& rows, int column, bool descending)
{
    if (rows.size() < 2)
        return;
    std::vector<qsizetype> order = sortedOrder(rows, column, descending);

    // Move the rows into place along the cycles of the permutation; a position
    // that has been filled is marked by pointing to itself.
    for (qsizetype start = 0; start < rows.size(); ++start) {
        if (order[start] == start)
            continue;
        QStringList held = std::move(rows[start]);
        qsizetype to = start;
        while (order[to] != start) {
            const qsizetype from = order[to];
            rows[to] = std::move(rows[from]);
            order[to] = to;
            to = from;
        }
        rows[to] = std::move(held);
        order[to] = to;
    }
}

} // namespace kelvaro
