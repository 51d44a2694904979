/*
 * A table model that keeps each row as a list of texts. Every row and the header hold exactly
 * m_columnCount entries, which fitted() ensures wherever whole lists come in and which lets cells
 * be indexed directly. Cell edits run through setText, and sorting computes an order that
 * reorderRows applies. Each change is announced with the signals or begin/end calls that Qt's
 * views rely on.
 */
#include "table/TextTable.h"

#include "text/OneLine.h"

#include <algorithm>
#include <numeric>

namespace kelvaro {

// At least one column is kept, so the column ranges in the signals stay valid. fitted() reads
// m_columnCount, which must therefore be declared before m_header.
TextTable::TextTable(int columnCount, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columnCount(std::max(columnCount, 1))
    , m_header(fitted({}))
{
}

int TextTable::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TextTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant TextTable::data(const QModelIndex& index, int role) const
{
    // The access below is unchecked, so an index that is foreign, stale or out of range has to be
    // turned away first.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows[index.row()][index.column()];
    return {};
}

bool TextTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Edited text is reduced to one line here; setText itself stores what it is given. The result
    // is true even when the text did not change.
    setText(index.row(), index.column(), oneLineText(value.toString()));
    return true;
}

Qt::ItemFlags TextTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Whether a cell may really be edited is the grid's editing mode.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TextTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return headerText(section);
    return section + 1;
}

bool TextTable::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to the row count is allowed and appends.
    if (parent.isValid() || row < 0 || row > m_rows.size() || count <= 0)
        return false;
    // The last row is inclusive: 2 rows at 3 are announced as 3 to 4. The announcement has to come
    // before m_rows changes.
    beginInsertRows({}, row, row + count - 1);
    m_rows.insert(row, count, fitted({}));
    endInsertRows();
    return true;
}

bool TextTable::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rows.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

QString TextTable::headerText(int column) const
{
    // value() gives an empty text for a column out of range.
    return m_header.value(column);
}

void TextTable::setHeaderText(int column, const QString& text)
{
    if (column < 0 || column >= m_columnCount || m_header[column] == text)
        return;
    m_header[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TextTable::setHeaderTexts(const QStringList& texts)
{
    m_header = fitted(texts);
    emit headerDataChanged(Qt::Horizontal, 0, m_columnCount - 1);
}

QString TextTable::text(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(column);
}

void TextTable::setText(int row, int column, const QString& text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columnCount)
        return;
    QString& cell = m_rows[row][column];
    // An unchanged text sends no signal, which spares listeners needless work.
    if (cell == text)
        return;
    cell = text;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, { Qt::DisplayRole, Qt::EditRole });
}

void TextTable::setRowTexts(int row, const QStringList& texts)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = fitted(texts);
    emit dataChanged(index(row, 0), index(row, m_columnCount - 1), { Qt::DisplayRole, Qt::EditRole });
}

bool TextTable::isRowEmpty(int row) const
{
    // A row that does not exist counts as not empty.
    if (row < 0 || row >= m_rows.size())
        return false;
    const QStringList& texts = m_rows[row];
    return std::all_of(texts.cbegin(), texts.cend(), [](const QString& text) { return text.isEmpty(); });
}

// The reset invalidates persistent indexes, so selections are not carried over as they are in
// reorderRows.
void TextTable::replaceRows(QVector<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Looking before fitting keeps rows shared with the caller's copy when they fit already.
    const auto misfit = [this](const QStringList& texts) { return texts.size() != m_columnCount; };
    if (std::any_of(m_rows.cbegin(), m_rows.cend(), misfit)) {
        for (QStringList& texts : m_rows) {
            if (misfit(texts))
                texts = fitted(texts);
        }
    }
    endResetModel();
}

void TextTable::sortRows(const RowOrder& before)
{
    // Sort a permutation, not the rows, so the comparison sees each row where it stood.
    QVector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Rows that compare equal keep their order; before must be a strict ordering, false for equal
    // rows, as std::stable_sort demands.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return before(m_rows[a], m_rows[b]); });
    reorderRows(order);
}

void TextTable::reorderRows(const QVector<int>& order)
{
    // Only a permutation of the rows is taken; anything else leaves them as they are.
    if (order.size() != m_rows.size())
        return;
    // With equal sizes, values in range and no repeats, every row occurs exactly once. That
    // matters because each row is moved out below, and it is settled before any signal is sent.
    QVector<bool> seen(m_rows.size(), false);
    for (int from : order) {
        if (from < 0 || from >= m_rows.size() || seen[from])
            return;
        seen[from] = true;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QVector<QStringList> sorted;
    sorted.reserve(m_rows.size());
    QVector<int> newRowOf(m_rows.size());
    // order names the old row for each new place, newRowOf the reverse: order {2, 0, 1} gives
    // newRowOf {1, 2, 0}.
    for (int to = 0; to < order.size(); ++to) {
        sorted.append(std::move(m_rows[order[to]]));
        newRowOf[order[to]] = to;
    }
    m_rows = std::move(sorted);

    // Persistent indexes still carry the old row numbers; mapping them before layoutChanged keeps
    // selection and current cell on the same content.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from)
        to.append(index(newRowOf[old.row()], old.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Cuts surplus texts and pads with empty ones: for three columns {"a"} becomes {"a", "", ""}.
QStringList TextTable::fitted(const QStringList& texts) const
{
    QStringList row = texts.mid(0, m_columnCount);
    while (row.size() < m_columnCount)
        row.append(QString());
    return row;
}

} // namespace kelvaro
