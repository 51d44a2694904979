/*
 * Shows rows of text in a table view whose public row numbers count the header as row 0, so data
 * row r is row r - 1 of the model. Mouse presses and cursor keys are handled here rather than by
 * QTableView: an open editor is committed, the canSelectCell callback is asked, and only then does
 * the current cell move. Header clicks pick a direction and sort the model, through a row sorter
 * if one is set, otherwise by comparing texts. Deleting, replacing or sorting rows commits an open
 * editor first, while its cell still exists. The grid's own operations leave at least one data
 * row, which ensureCurrentCell needs to have a cell to choose.
 */
#include "SortGrid.h"

#include "SortGridDelegate.h"
#include "SortGridHeader.h"
#include "SortGridModel.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace kelvaro {

SortGrid::SortGrid(int columnCount, QWidget* parent)
    : QTableView(parent)
    , m_ownModel(new SortGridModel(columnCount, this))
    , m_model(m_ownModel)
    , m_header(new SortGridHeader(*this))
    , m_delegate(new SortGridDelegate(*this))
{
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegate(m_delegate);
    // The one blank row the grid starts with; rowCount() is then 2, header included.
    m_model->insertRows(0, 1);

    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    // The extra pixel is the one the grid line takes from each row.
    verticalHeader()->setDefaultSectionSize(defaultRowHeight + 1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // The popup menu opens on the right button press; no context menu event may add another.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    // Lets eventFilter see the bar appear and disappear, which changes clientWidth().
    verticalScrollBar()->installEventFilter(this);
    updateEditTriggers();

    // The operator works in other fields most of the time; the selected row stays plainly marked.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : { QPalette::Highlight, QPalette::HighlightedText })
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);

    connect(m_header, &SortGridHeader::cellClicked, this, &SortGrid::headerClicked);
    ensureCurrentCell();
}

SortGrid::~SortGrid() = default;

int SortGrid::columnCount() const
{
    return m_model->columnCount();
}

int SortGrid::rowCount() const
{
    return m_model->rowCount() + 1;
}

void SortGrid::setRowCount(int rows)
{
    // The header and one data row are the least the grid goes down to: 0, 1 and 2 all give one
    // model row, 5 gives four.
    const int wanted = std::max(rows, 2) - 1;
    const int have = m_model->rowCount();
    if (wanted == have)
        return;
    // Has to precede the removal, or the text being typed could belong to a row that is gone.
    finishEditing();
    if (wanted > have)
        m_model->insertRows(have, wanted - have);
    else
        m_model->removeRows(wanted, have - wanted);
    ensureCurrentCell();
}

QString SortGrid::cell(int col, int row) const
{
    if (row == 0)
        return m_model->headerText(col);
    return m_model->text(row - 1, col);
}

void SortGrid::setCell(int col, int row, const QString& text)
{
    if (row == 0)
        m_model->setHeaderText(col, text);
    else
        m_model->setText(row - 1, col, text);
}

void SortGrid::clearRow(int row)
{
    setRowTexts(row, {});
}

void SortGrid::setRowTexts(int row, const QStringList& texts)
{
    if (row == 0)
        m_model->setHeaderTexts(texts);
    else
        m_model->setRowTexts(row - 1, texts);
}

int SortGrid::addRow(const QStringList& texts)
{
    // The last data row is reused if it is blank, so a new grid takes its first addRow in row 1
    // instead of leaving a gap above it. Once that row holds text, the next call inserts a model
    // row and returns 2.
    int row = rowCount() - 1;
    if (!m_model->isRowEmpty(row - 1)) {
        m_model->insertRows(m_model->rowCount(), 1);
        ++row;
    }
    setRowTexts(row, texts);
    return row;
}

void SortGrid::deleteRow(int row)
{
    if (!isDataRow(row))
        return;
    finishEditing();
    // The only data row is blanked rather than removed, so the grid does not run out of rows.
    if (rowCount() == 2)
        clearRow(row);
    else
        m_model->removeRows(row - 1, 1);
    ensureCurrentCell();
}

void SortGrid::clearData()
{
    setDataRows({});
}

// Null goes back to the grid's own model. A table already shown, or one with another number of
// columns, leaves everything as it is.
void SortGrid::setTable(TextTable* table)
{
    if (!table)
        table = m_ownModel;
    if (table == m_model || table->columnCount() != m_ownModel->columnCount())
        return;
    // Commits into the table still shown, before m_model points to the new one.
    finishEditing();
    m_model = table;
    // The own model comes back with a single blank row, not with what it held before. An outside
    // table keeps its rows, but an empty one gets a row inserted, which whoever else uses that
    // table will see.
    if (m_model == m_ownModel)
        m_ownModel->replaceRows({ QStringList() });
    else if (m_model->rowCount() == 0)
        m_model->insertRows(0, 1);
    // The view makes a new selection model here, so the current cell is lost and has to be set
    // again below.
    setModel(m_model);
    ensureCurrentCell();
}

// Returns the grid row of the first exact, case-sensitive match, or -1 if there is none or the
// column is out of range.
int SortGrid::findRow(int col, const QString& text) const
{
    if (col < 0 || col >= columnCount())
        return -1;
    const QVector<QStringList>& rows = m_model->rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i][col] == text)
            return i + 1;
    }
    return -1;
}

QVector<QStringList> SortGrid::dataRows() const
{
    return m_model->rows();
}

void SortGrid::setDataRows(QVector<QStringList> rows)
{
    finishEditing();
    // An empty list becomes one blank row, to keep the minimum; clearData relies on this.
    if (rows.isEmpty())
        m_model->replaceRows({ QStringList() });
    else
        m_model->replaceRows(std::move(rows));
    clearSelection();
    ensureCurrentCell();
}

void SortGrid::selectRow(int row)
{
    if (!isDataRow(row))
        return;
    finishEditing();
    const QModelIndex first = m_model->index(row - 1, 0);
    // Marks the whole row even when single cells are selected otherwise, makes column 0 current,
    // and does not ask canSelectCell.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Bring the row into view without jumping sideways.
    const int visibleCol = std::max(columnAt(0), 0);
    scrollTo(m_model->index(row - 1, visibleCol));
}

int SortGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : -1;
}

int SortGrid::currentColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

// Falls back to the current row when nothing is selected, as after ensureCurrentCell, which makes
// a cell current without marking it; -1 if there is no current cell either.
int SortGrid::selectionTopRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return currentRow();
    const auto top = std::min_element(selected.cbegin(), selected.cend(),
        [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return top->row() + 1;
}

void SortGrid::setEditing(bool on)
{
    if (m_editing == on)
        return;
    m_editing = on;
    // Switching editing off keeps what was typed: the text is committed, not discarded.
    if (!on)
        finishEditing();
    updateEditTriggers();
}

void SortGrid::setRowSelect(bool on)
{
    if (m_rowSelect == on)
        return;
    m_rowSelect = on;
    // Row selection allows no editing (see updateEditTriggers), so an editor still open is
    // committed and closed.
    if (on)
        finishEditing();
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // What is marked follows the mode: the current row, or the current cell alone.
    const QModelIndex current = currentIndex();
    // Marks anew only if something was marked; a current cell without a selection stays unmarked.
    if (current.isValid() && selectionModel()->hasSelection()) {
        selectionModel()->select(current,
            on ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
               : QItemSelectionModel::ClearAndSelect);
    }
    updateEditTriggers();
    viewport()->update();
}

bool SortGrid::isEditorOpen() const
{
    // A closed editor lives on until its deferred deletion; the view's state tells.
    return state() == QAbstractItemView::EditingState && m_delegate->editor() != nullptr;
}

// Widths are given without the grid line's pixel, which setColumnWidth adds and this takes off
// again: 64 set is a section of 65 and reads back as 64.
int SortGrid::columnWidth(int col) const
{
    return QTableView::columnWidth(col) - 1;
}

void SortGrid::setColumnWidth(int col, int width)
{
    QTableView::setColumnWidth(col, std::max(width, 0) + 1);
}

// Only listens: the event goes on to the base class and is not consumed.
bool SortGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        emit clientWidthChanged();
    return QTableView::eventFilter(watched, event);
}

int SortGrid::clientWidth() const
{
    // From the grid's own width, so it is right before the viewport is laid out
    // (a hidden window's resize reaches the viewport only when shown).
    const QScrollBar* bar = verticalScrollBar();
    // isVisibleTo asks whether the bar would show if the grid did, so the answer also holds while
    // the window is hidden.
    return contentsRect().width() - (bar->isVisibleTo(this) ? bar->sizeHint().width() : 0);
}

// In viewport coordinates; the header row and cells out of range give an empty rectangle.
QRect SortGrid::cellRect(int col, int row) const
{
    if (!isDataRow(row) || col < 0 || col >= columnCount())
        return {};
    return visualRect(m_model->index(row - 1, col));
}

void SortGrid::sortBy(int col, SortDirection direction)
{
    if (col < 0 || col >= columnCount())
        return;
    // The text being typed is committed first, so that it takes part in the sort.
    finishEditing();
    setSortState(col, direction);
    const bool ascending = direction == SortDirection::Ascending;
    if (m_rowSorter) {
        // The sorter gets a copy of the rows, the column and true for descending; the order it
        // returns is applied by the model.
        m_model->reorderRows(m_rowSorter(dataRows(), col, !ascending));
    } else {
        // Descending reverses each comparison instead of the sorted list, so ties keep their order.
        m_model->sortRows([&](const QStringList& a, const QStringList& b) {
            // Equal texts give 0 and so false in either direction, as a sort's less-than test
            // must.
            const int order = compareTexts(col, a[col], b[col]);
            return ascending ? order < 0 : order > 0;
        });
    }
    emit sorted();
}

// Records the state and repaints the header without sorting any rows; sortBy does that. A column
// out of range is stored as -1, for no sorted column.
void SortGrid::setSortState(int col, SortDirection direction)
{
    m_sortColumn = (col >= 0 && col < columnCount()) ? col : -1;
    m_sortDirection = direction;
    m_header->viewport()->update();
}

void SortGrid::setCellFormatHook(CellFormatHook hook)
{
    m_cellFormat = std::move(hook);
    viewport()->update();
    m_header->viewport()->update();
}

void SortGrid::setPopupMenu(QMenu* menu)
{
    m_popupMenu = menu;
}

QMenu* SortGrid::popupMenu() const
{
    return m_popupMenu;
}

void SortGrid::popupAtCurrentRow()
{
    int row = currentRow();
    if (!isDataRow(row))
        row = 1; // no row chosen yet: the first
    // Row 1 can be missing too, if the table shown has no rows at the moment.
    if (!m_popupMenu || !isDataRow(row))
        return;
    selectRow(row);
    const QRect cell = visualRect(m_model->index(row - 1, std::max(columnAt(0), 0)));
    m_popupMenu->popup(viewport()->mapToGlobal(cell.center()));
}

SortGrid::CellFormat SortGrid::cellFormat(int col, int row) const
{
    // The hook starts from a default format and changes what it wants to; without a hook the
    // default is the result.
    CellFormat format;
    if (m_cellFormat)
        m_cellFormat(col, row, format);
    return format;
}

bool SortGrid::acceptsKey(QChar ch) const
{
    return !m_acceptKey || m_acceptKey(ch);
}

int SortGrid::compareTexts(int col, const QString& a, const QString& b) const
{
    return m_compare ? m_compare(col, a, b) : QString::compare(a, b, Qt::CaseSensitive);
}

void SortGrid::headerClicked(int col, Qt::MouseButton button)
{
    if (!m_canSort)
        return;
    // The right button sorts descending. The left one sorts ascending, except on the column
    // already sorted ascending, which it turns round. With column 2 ascending, a left click on 2
    // gives descending; the next one, on 2 or on 3, gives ascending. Other buttons do nothing.
    SortDirection direction = SortDirection::Ascending;
    if (button == Qt::RightButton)
        direction = SortDirection::Descending;
    else if (button != Qt::LeftButton)
        return;
    else if (m_sortDirection == SortDirection::Descending)
        direction = SortDirection::Ascending;
    else if (col == m_sortColumn)
        direction = SortDirection::Descending;
    sortBy(col, direction);
}

// QTableView's own press handling is left out, as it would move the current cell without asking
// canSelectCell.
void SortGrid::mousePressEvent(QMouseEvent* event)
{
    pressCell(event);
}

void SortGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click selects like the first, then opens the editor.
    if (pressCell(event) && event->button() == Qt::LeftButton)
        edit(currentIndex(), QAbstractItemView::DoubleClicked, event);
}

// Returns whether the pressed cell became the current cell.
bool SortGrid::pressCell(QMouseEvent* event)
{
    event->accept();
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (!pressed.isValid())
        return false;
    const int row = pressed.row() + 1;
    // A right press selects the row without asking canSelectCell. It returns false even so, as
    // only a left press may lead to an editor.
    if (event->button() == Qt::RightButton) {
        selectRow(row);
        if (m_popupMenu)
            m_popupMenu->popup(event->globalPosition().toPoint());
        return false;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    // Committed before the question, so the callback sees the finished text.
    finishEditing();
    // The callback may insert or remove rows. A persistent index moves along with its cell and
    // turns invalid if the cell is removed, which is tested before it is used.
    const QPersistentModelIndex target(pressed);
    if (!askSelectCell(target.column(), row) || !target.isValid())
        return false;
    setCurrentIndex(target);
    return true;
}

void SortGrid::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging does not move the current cell; only hovering is left to the view.
    if (event->buttons() == Qt::NoButton)
        QTableView::mouseMoveEvent(event);
    else
        event->accept();
}

// The press has done all the work; as the view's handler does not run, its clicked() signal is not
// raised.
void SortGrid::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void SortGrid::keyPressEvent(QKeyEvent* event)
{
    std::optional<CursorAction> action;
    switch (event->key()) {
    case Qt::Key_Up:
        action = MoveUp;
        break;
    case Qt::Key_Down:
        action = MoveDown;
        break;
    case Qt::Key_Left:
        action = MoveLeft;
        break;
    case Qt::Key_Right:
        action = MoveRight;
        break;
    case Qt::Key_PageUp:
        action = MovePageUp;
        break;
    case Qt::Key_PageDown:
        action = MovePageDown;
        break;
    case Qt::Key_Home:
        action = MoveHome;
        break;
    case Qt::Key_End:
        action = MoveEnd;
        break;
    default:
        break;
    }
    if (action) {
        event->accept();
        navigate(*action, event->modifiers());
        return;
    }
    // Refused characters end here. Passed on, they could open an editor through the AnyKeyPressed
    // trigger. Keys without text, such as F2, pass the test and reach the view.
    if (!acceptsText(event->text())) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SortGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the editor leaves the grid like Tab anywhere else in it; moving on to the next cell
    // here would bypass canSelectCell.
    const bool tabbed
        = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, tabbed ? QAbstractItemDelegate::NoHint : hint);
    if (tabbed)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void SortGrid::keyboardSearch(const QString&)
{
    // Typing never jumps to a row by its text.
}

// Returns whether the current cell moved. moveCursor only works out the target, which leaves room
// to commit the editor and ask before anything changes.
bool SortGrid::navigate(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (m_rowSelect && (action == MoveLeft || action == MoveRight)) {
        // A whole row has no cell to move to sideways; scroll instead.
        QScrollBar* bar = horizontalScrollBar();
        // One default column width per key press; the scroll bar limits the value to its own
        // range.
        bar->setValue(bar->value() + (action == MoveLeft ? -1 : 1) * defaultColumnWidth);
        return false;
    }
    const QPersistentModelIndex target = moveCursor(action, modifiers);
    // At the edge of the grid there is nowhere to go, so an open editor is left open.
    if (!target.isValid() || target == currentIndex())
        return false;
    finishEditing();
    if (!askSelectCell(target.column(), target.row() + 1) || !target.isValid())
        return false;
    setCurrentIndex(target);
    return true;
}

// Without a callback every cell may be selected.
bool SortGrid::askSelectCell(int col, int row)
{
    return !m_canSelectCell || m_canSelectCell(col, row);
}

// Control characters such as Return or Backspace are not put to the key filter; a text is refused
// as soon as one printable character is.
bool SortGrid::acceptsText(const QString& text) const
{
    return std::all_of(
        text.cbegin(), text.cend(), [this](QChar ch) { return !ch.isPrint() || acceptsKey(ch); });
}

void SortGrid::finishEditing()
{
    if (!isEditorOpen())
        return;
    QWidget* editor = m_delegate->editor();
    // Commit comes first, since closing gives the editor up without saving its text. NoHint keeps
    // the view from opening another editor. With no editor open the method does nothing, so
    // callers need not check.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Depends on both m_editing and m_rowSelect, so it must run after either changes. The double-click
// handler relies on it too: edit() opens nothing if its trigger is not set here.
void SortGrid::updateEditTriggers()
{
    if (m_editing && !m_rowSelect)
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
            | QAbstractItemView::AnyKeyPressed);
    else
        setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void SortGrid::ensureCurrentCell()
{
    if (currentIndex().isValid())
        return;
    // NoUpdate makes the first cell current, giving the cursor keys a starting point, but selects
    // nothing, so no row looks chosen by the operator.
    selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
}

bool SortGrid::isDataRow(int row) const
{
    // Row 0 is the header and rowCount() counts it, so with a rowCount() of 2 only row 1
    // qualifies.
    return row >= 1 && row < rowCount();
}

} // namespace kelvaro
