#pragma once

#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QVector>

#include <functional>
#include <optional>

class QMenu;

namespace kelvaro {

class SortGridDelegate;
class SortGridHeader;
class SortGridModel;
class TextTable;

// A sortable grid of texts. Row 0 is the fixed header row, rows 1 to rowCount() - 1 are the data
// rows; there is always at least one data row. The grid knows nothing of the program: the
// comparison, the cell formats, which cells may be selected and which typed characters count are
// callbacks the program sets.
//
// Column widths exclude the one-pixel grid line at each column's right edge, so n columns of widths
// w1..wn fill w1 + ... + wn + n pixels of the client width. Rows are defaultRowHeight pixels plus
// their grid line.
//
// Only mouse clicks and navigation keys ask canSelectCell; the program's own calls (selectRow,
// setCell, sorting) never do, so the program may call them from inside its callbacks.
class SortGrid : public QTableView {
    Q_OBJECT

public:
    enum class SortDirection { Ascending, Descending };
    Q_ENUM(SortDirection)

    // How one cell is drawn; the defaults are the grid's own look.
    struct CellFormat {
        Qt::Alignment horizontal = Qt::AlignRight;
        Qt::Alignment vertical = Qt::AlignVCenter;
        std::optional<qreal> pointSize; // none: the grid's font as it is
    };

    // Negative, zero or positive as a sorts before, with or after b in ascending order.
    using Compare = std::function<int(int col, const QString& a, const QString& b)>;
    using CellFormatHook = std::function<void(int col, int row, CellFormat& format)>;
    // Asked before a click or a navigation key moves the current cell to (col, row); false refuses.
    using CanSelectCell = std::function<bool(int col, int row)>;
    // Asked for every printable character typed into the grid or its editor; false drops it.
    using AcceptKey = std::function<bool(QChar ch)>;

    static constexpr int defaultRowHeight = 22;
    static constexpr int defaultColumnWidth = 60;
    // A header press this close to a column's right edge, in pixels, resizes instead of sorting.
    static constexpr int borderGrip = 5;

    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(bool canSort READ canSort WRITE setCanSort)
    Q_PROPERTY(bool editing READ editing WRITE setEditing)
    Q_PROPERTY(bool rowSelect READ rowSelect WRITE setRowSelect)
    Q_PROPERTY(int sortColumn READ sortColumn)
    Q_PROPERTY(SortDirection sortDirection READ sortDirection)

    explicit SortGrid(int columnCount, QWidget* parent = nullptr);
    ~SortGrid() override;

    // Cells. Rows count the header as row 0; reads outside the grid give an empty text, writes
    // outside it are ignored.
    int columnCount() const;
    int rowCount() const;
    // At least 2 (the header and one data row); new rows are empty.
    void setRowCount(int rows);
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    void clearRow(int row);
    // The row becomes the texts from column 0 on; cells beyond the list are emptied, texts beyond
    // the last column dropped.
    void setRowTexts(int row, const QStringList& texts);
    // Fills the last row when all its cells are empty, otherwise appends a row; returns the row.
    int addRow(const QStringList& texts);
    // Removes a data row; the only data row is emptied instead.
    void deleteRow(int row);
    // Back to the header and one empty data row.
    void clearData();
    // The first data row whose cell in col equals text exactly, or -1.
    int findRow(int col, const QString& text) const;

    // The rows shown. The grid holds its own until it is given a table owned elsewhere: then it
    // shows that table, its edits, sorts and row commands go into it, and whatever else changes
    // the table shows at once. The table must have the grid's column count; a table without rows
    // gets the one empty data row. nullptr goes back to the grid's own, emptied rows.
    void setTable(TextTable* table);
    TextTable* table() const { return m_model; }

    // Bulk access for the program's own row work: rows 1..rowCount()-1, columnCount() texts each.
    QVector<QStringList> dataRows() const;
    // Replaces all data rows with one model reset (an empty list leaves one empty row); the
    // selection is cleared and the current cell goes to the first data row.
    void setDataRows(QVector<QStringList> rows);

    // Selection. The current cell always lies in a data row.
    void selectRow(int row);
    int currentRow() const;
    int currentColumn() const;
    // Top row of the selection; the current row when nothing is selected.
    int selectionTopRow() const;

    // In-place editing by typing, F2 or a double click; the edited text goes into the cell as it
    // is typed. Only in cell mode (rowSelect off).
    bool editing() const { return m_editing; }
    void setEditing(bool on);
    // Whole-row selection (row mode) instead of single cells (cell mode).
    bool rowSelect() const { return m_rowSelect; }
    void setRowSelect(bool on);
    bool isEditorOpen() const;

    // Geometry, in pixels.
    int columnWidth(int col) const;
    void setColumnWidth(int col, int width);
    int clientWidth() const;
    // A data cell in viewport coordinates; empty outside the data rows.
    QRect cellRect(int col, int row) const;

    // Sorting. sortColumn() is -1 until the first sort or setSortState.
    int sortColumn() const { return m_sortColumn; }
    SortDirection sortDirection() const { return m_sortDirection; }
    // Sorts the data rows stably: rows that compare equal keep their order in both directions.
    void sortBy(int col, SortDirection direction);
    // Records the sort column and direction (and the header arrow) without sorting.
    void setSortState(int col, SortDirection direction);
    // Whether a header click sorts; sortBy always does.
    bool canSort() const { return m_canSort; }
    void setCanSort(bool on) { m_canSort = on; }

    // Program callbacks; an empty function restores the grid's own behaviour.
    void setCompare(Compare compare) { m_compare = std::move(compare); }
    // Sorts the data rows itself instead of the grid's own stable sort with `compare`:
    // returns the new order (the old index of each row, top first).
    using RowSorter = std::function<QVector<int>(const QVector<QStringList>& rows, int col, bool descending)>;
    void setRowSorter(RowSorter sorter) { m_rowSorter = std::move(sorter); }
    void setCellFormatHook(CellFormatHook hook);
    void setCanSelectCell(CanSelectCell hook) { m_canSelectCell = std::move(hook); }
    void setAcceptKey(AcceptKey hook) { m_acceptKey = std::move(hook); }
    // Shown at the mouse on a right click on a data row, after that row is selected.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const;
    // The popup menu by keys (the menu key, Shift+F10): for the current data row,
    // selected first (the first row when none is current), shown at that row;
    // nothing without a data row.
    void popupAtCurrentRow();

    // What the callbacks decide, with the grid's defaults when they are not set.
    CellFormat cellFormat(int col, int row) const;
    bool acceptsKey(QChar ch) const;
    int compareTexts(int col, const QString& a, const QString& b) const;

signals:
    // After every sort, by sortBy or by a header click.
    void sorted();
    // The width left for the columns changed: the vertical scroll bar came or went.
    void clientWidthChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void headerClicked(int col, Qt::MouseButton button);
    bool pressCell(QMouseEvent* event);
    bool navigate(CursorAction action, Qt::KeyboardModifiers modifiers);
    bool askSelectCell(int col, int row);
    bool acceptsText(const QString& text) const;
    void finishEditing();
    void updateEditTriggers();
    void ensureCurrentCell();
    bool isDataRow(int row) const;

    SortGridModel* m_ownModel;
    TextTable* m_model;
    SortGridHeader* m_header;
    SortGridDelegate* m_delegate;
    QPointer<QMenu> m_popupMenu;

    Compare m_compare;
    RowSorter m_rowSorter;
    CellFormatHook m_cellFormat;
    CanSelectCell m_canSelectCell;
    AcceptKey m_acceptKey;

    int m_sortColumn = -1;
    SortDirection m_sortDirection = SortDirection::Ascending;
    bool m_canSort = true;
    bool m_editing = false;
    bool m_rowSelect = true;
};

} // namespace kelvaro
