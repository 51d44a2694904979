#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

#include <functional>

namespace kelvaro {

// A table of texts as a model for views: the header texts and the rows, every row exactly
// columnCount texts, each text one line (an edit's TAB or line break becomes a blank). Shown in
// a SortGrid, model rows are the grid's data rows counted from 0 (grid row r is model row r - 1)
// and the header texts are the model's horizontal header.
class TextTable : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowOrder = std::function<bool(const QStringList& a, const QStringList& b)>;

    explicit TextTable(int columnCount, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Empty rows inserted or removed; other parents than the root are refused.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    QString headerText(int column) const;
    const QStringList& headerTexts() const { return m_header; }
    void setHeaderText(int column, const QString& text);
    // Empties the header, then fills it from column 0 on; texts beyond the last column are dropped.
    void setHeaderTexts(const QStringList& texts);

    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);
    // Empties the row, then fills it from column 0 on; texts beyond the last column are dropped.
    void setRowTexts(int row, const QStringList& texts);
    bool isRowEmpty(int row) const;

    const QVector<QStringList>& rows() const { return m_rows; }
    // Replaces all rows with one model reset; each row is cut or padded to columnCount texts.
    void replaceRows(QVector<QStringList> rows);
    // Stable sort of the rows: a row moves before another only when before(a, b) holds.
    // Persistent indexes (current cell, selection) follow their rows.
    void sortRows(const RowOrder& before);
    // Puts the rows into a new order: order[i] is the old index of the row that goes to i.
    // The selection moves with its rows.
    void reorderRows(const QVector<int>& order);

private:
    QStringList fitted(const QStringList& texts) const;

    int m_columnCount;
    QStringList m_header;
    QVector<QStringList> m_rows;
};

} // namespace kelvaro
