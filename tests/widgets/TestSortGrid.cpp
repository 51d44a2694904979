/*
 * Drives a ten-column SortGrid through Qt Test: sorting by call and by header click, selecting and
 * editing, row commands, painting, and a table shared with its owner. The init and cleanup slots
 * give each data row of each test a fresh grid, so no state carries over, and a `_data` slot feeds
 * the test of the same name. A test fills rows, shows the grid where real mouse or key events or
 * painted pixels matter, acts, and reads the result back through the grid, its selection model or
 * signal spies. Grid rows count from 0 with the captions in row 0 and data from row 1, while the
 * item model and TextTable count data rows from 0, so grid row 3 is model row 2.
 */
#include "SortGrid.h"
#include "table/TextTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace kelvaro;

namespace {

using Rows = QVector<QStringList>;
using Direction = SortGrid::SortDirection;

// Column 0 of every test row carries an id, so the tests see where whole rows went.
QStringList column(const SortGrid& grid, int col)
{
    QStringList texts;
    // Starts at 1 to leave out the caption row, so a grid with three data rows gives three texts.
    for (int row = 1; row < grid.rowCount(); ++row)
        texts.append(grid.cell(col, row));
    return texts;
}

// The operator's rule of the results table: the first columns are edited in place, a click
// anywhere else selects the whole row and refuses the cell.
void useEditableFirstColumns(SortGrid& grid, int editableColumns)
{
    // The hook answers whether the asked cell may become current. It holds the grid by reference,
    // so it must not outlive it. When it refuses, it has already selected the row itself, which is
    // why the current row still follows the click although the answer is false.
    grid.setCanSelectCell([&grid, editableColumns](int col, int row) {
        if (col < editableColumns) {
            grid.setEditing(true);
            grid.setRowSelect(false);
            return true;
        }
        grid.selectRow(row);
        grid.setEditing(false);
        grid.setRowSelect(true);
        return false;
    });
}

// Sends the text key by key to whichever widget has the focus. Characters have to fit Latin-1,
// since toLatin1 gives 0 for others; that is why the tests type "Grun" and the like.
void typeText(const QString& text)
{
    // The focus widget is looked up again for each character: the first key goes to the grid and
    // opens the editor, and the rest must reach that editor.
    for (const QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

// Gives a point at mid-height of a caption, in the coordinates of the header's viewport, which is
// the widget the clicks are sent to. Callers pass an offset of 20 to stay clear of the zone around
// a border where a press resizes instead of sorting.
QPoint headerPoint(const SortGrid& grid, int col, int offsetFromLeft)
{
    const QHeaderView* header = grid.horizontalHeader();
    return { header->sectionViewportPosition(col) + offsetFromLeft, header->height() / 2 };
}

} // namespace

// Qt Test runs the private slots it finds through the meta-object, in the order declared, so a new
// test has to be declared among them. Helpers such as fill and show stand in the plain private
// section so that they do not run as tests.
class TestSortGrid : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stableSort_data();
    void stableSort();
    void headerClickRule_data();
    void headerClickRule();
    void headerClickSequence();
    void headerPressNearBorderResizes_data();
    void headerPressNearBorderResizes();
    void headerPressAndReleaseInDifferentCells();
    void headerClickWithSortingDisallowed();

    void clickOnRowColumnSelectsWholeRow();
    void clickOnEditableColumnEditsCell();
    void escapeRestoresCell();
    void gridGoesWhileACellIsEdited();
    void keyboardMoveAsksBeforeMoving();
    void acceptKeyDropsCharacters();
    void tabLeavesEditorAndGrid();
    void modeSwitchRemarksSelection();

    void addRow_data();
    void addRow();
    void deleteRow_data();
    void deleteRow();
    void setRowCountKeepsOneDataRow();
    void findRow_data();
    void findRow();
    void setDataRowsReplacesAllAtOnce();
    void rightClickShowsPopupMenu();
    void columnWidthsFillClientWidth();
    void cellFormatAlignsText();
    void rowSorterDecidesTheOrder();
    void showsATableOwnedElsewhere();

private:
    void fill(const Rows& rows) { m_grid->setDataRows(rows); }
    void show();

    // Owned here and replaced by init for each run. A test that gives the grid a parent must take
    // it away again, or two owners would delete it.
    std::unique_ptr<SortGrid> m_grid;
};

void TestSortGrid::init()
{
    // Ten columns, matching the ten captions below; the expected rows in the tests are padded to
    // ten texts for the same reason.
    m_grid = std::make_unique<SortGrid>(10);
    m_grid->resize(700, 300);
    m_grid->setRowTexts(
        0, { "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte", "Zeit", "Platz" });
}

void TestSortGrid::cleanup()
{
    m_grid.reset();
}

// Shows the grid and waits until its window is active. Without an active window
// QApplication::focusWidget() is null, and the typed keys would have no target.
void TestSortGrid::show()
{
    m_grid->show();
    m_grid->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_grid.get()));
    m_grid->setFocus();
}

// ----------------------------------------------------------------------------------------------
// Sorting

void TestSortGrid::stableSort_data()
{
    QTest::addColumn<QStringList>("keys"); // column 1 of rows with ids 1, 2, ...
    QTest::addColumn<bool>("byLength"); // compare by length instead of ordinally
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<QStringList>("ids"); // ids from the top after the sort

    const QStringList mixed { "b", "a", "b", "a", "c" };
    QTest::newRow("ascending, ties keep order")
        << mixed << false << Direction::Ascending << QStringList { "2", "4", "1", "3", "5" };
    QTest::newRow("descending, ties keep order")
        << mixed << false << Direction::Descending << QStringList { "5", "1", "3", "2", "4" };
    QTest::newRow("all equal, descending")
        << QStringList { "x", "x", "x" } << false << Direction::Descending << QStringList { "1", "2", "3" };
    QTest::newRow("empty text on top")
        << QStringList { "b", "", "a" } << false << Direction::Ascending << QStringList { "2", "3", "1" };
    // The lengths are 3, 1, 2, 1, 3, so ascending gives 2, 4, 3, 1, 5. An ordinal comparison would
    // put "aaa" before "z" and "ccc" last, which tells the two comparisons apart.
    QTest::newRow("program comparison, ascending") << QStringList { "ccc", "a", "bb", "z",
        "aaa" } << true << Direction::Ascending << QStringList { "2", "4", "3", "1", "5" };
    QTest::newRow("program comparison, descending") << QStringList { "ccc", "a", "bb", "z",
        "aaa" } << true << Direction::Descending << QStringList { "1", "5", "3", "2", "4" };
}

void TestSortGrid::stableSort()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, byLength);
    QFETCH(Direction, direction);
    QFETCH(QStringList, ids);

    Rows rows;
    // The third text repeats the id, so that the check after the sort can tell whether whole rows
    // moved or just the sorted column.
    for (int i = 0; i < keys.size(); ++i)
        rows.append({ QString::number(i + 1), keys[i], "row" + QString::number(i + 1) });
    fill(rows);
    if (byLength) {
        // The comparison returns a negative, zero or positive number for ascending order. The grid
        // turns it round itself for descending, since the same function serves both directions
        // here.
        m_grid->setCompare([](int col, const QString& a, const QString& b) {
            Q_ASSERT(col == 1);
            return int(a.size()) - int(b.size());
        });
    }
    QSignalSpy sorted(m_grid.get(), &SortGrid::sorted);

    m_grid->sortBy(1, direction);

    QCOMPARE(column(*m_grid, 0), ids);
    // Each row must still hold its own partner text: id 4 goes with "row4" wherever it lands.
    for (int row = 1; row < m_grid->rowCount(); ++row)
        QCOMPARE(m_grid->cell(2, row), "row" + m_grid->cell(0, row));
    QCOMPARE(m_grid->cell(0, 0), QStringLiteral("Nr."));
    QCOMPARE(m_grid->sortColumn(), 1);
    QCOMPARE(m_grid->sortDirection(), direction);
    // One call gives one signal, even where equal keys leave the rows in place.
    QCOMPARE(sorted.count(), 1);
}

void TestSortGrid::headerClickRule_data()
{
    QTest::addColumn<int>("sortColumn"); // before the click, -1 none
    QTest::addColumn<Direction>("before");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<Direction>("after");

    // A left click sorts a new column ascending and turns the direction on the current one. A
    // right click gives descending whatever was there before, so a second right click changes
    // nothing.
    QTest::newRow("first click") << -1 << Direction::Ascending << Qt::LeftButton << 2 << Direction::Ascending;
    QTest::newRow("same column ascending")
        << 2 << Direction::Ascending << Qt::LeftButton << 2 << Direction::Descending;
    QTest::newRow("same column descending")
        << 2 << Direction::Descending << Qt::LeftButton << 2 << Direction::Ascending;
    QTest::newRow("new column after ascending")
        << 2 << Direction::Ascending << Qt::LeftButton << 3 << Direction::Ascending;
    QTest::newRow("new column after descending")
        << 2 << Direction::Descending << Qt::LeftButton << 3 << Direction::Ascending;
    QTest::newRow("right, same column")
        << 2 << Direction::Ascending << Qt::RightButton << 2 << Direction::Descending;
    QTest::newRow("right, already descending")
        << 2 << Direction::Descending << Qt::RightButton << 2 << Direction::Descending;
    QTest::newRow("right, new column")
        << 2 << Direction::Ascending << Qt::RightButton << 5 << Direction::Descending;
}

void TestSortGrid::headerClickRule()
{
    QFETCH(int, sortColumn);
    QFETCH(Direction, before);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, clicked);
    QFETCH(Direction, after);

    // Columns 2, 3 and 5, the ones clicked, hold the same keys b, a, c, so one pair of expected
    // orders serves each data row: 2, 1, 3 ascending and 3, 1, 2 descending.
    fill({ { "1", "", "b", "b", "", "b" }, { "2", "", "a", "a", "", "a" }, { "3", "", "c", "c", "", "c" } });
    show();
    // Sets up the state before the click without relying on an earlier click. The spy is created
    // after it, so that it counts just what the click causes.
    m_grid->setSortState(sortColumn, before);
    QSignalSpy sorted(m_grid.get(), &SortGrid::sorted);

    QTest::mouseClick(m_grid->horizontalHeader()->viewport(), button, {}, headerPoint(*m_grid, clicked, 20));

    QCOMPARE(sorted.count(), 1);
    QCOMPARE(m_grid->sortColumn(), clicked);
    QCOMPARE(m_grid->sortDirection(), after);
    const QStringList expected
        = after == Direction::Ascending ? QStringList { "2", "1", "3" } : QStringList { "3", "1", "2" };
    QCOMPARE(column(*m_grid, 0), expected);
}

// Repeats clicks on one caption without resetting the state in between, so each step starts from
// what the step before left. The last left click follows a right click's descending and therefore
// turns to ascending.
void TestSortGrid::headerClickSequence()
{
    fill({ { "1", "b" }, { "2", "a" } });
    show();
    QWidget* header = m_grid->horizontalHeader()->viewport();
    const QPoint team = headerPoint(*m_grid, 1, 20);
    const QList<std::pair<Qt::MouseButton, Direction>> steps { { Qt::LeftButton, Direction::Ascending },
        { Qt::LeftButton, Direction::Descending }, { Qt::LeftButton, Direction::Ascending },
        { Qt::RightButton, Direction::Descending }, { Qt::LeftButton, Direction::Ascending } };
    for (const auto& [button, expected] : steps) {
        QTest::mouseClick(header, button, {}, team);
        QCOMPARE(m_grid->sortColumn(), 1);
        QCOMPARE(m_grid->sortDirection(), expected);
        QCOMPARE(
            m_grid->cell(1, 1), expected == Direction::Ascending ? QStringLiteral("a") : QStringLiteral("b"));
    }
}

// Three pixels to either side of the border still count as the border, eight pixels count as the
// caption itself.
void TestSortGrid::headerPressNearBorderResizes_data()
{
    QTest::addColumn<int>("offset"); // from the border between columns 1 and 2, in pixels
    QTest::addColumn<bool>("sorts");

    QTest::newRow("on the border") << 0 << false;
    QTest::newRow("3 left of it") << -3 << false;
    QTest::newRow("3 right of it") << 3 << false;
    QTest::newRow("8 left of it") << -8 << true;
    QTest::newRow("8 right of it") << 8 << true;
}

void TestSortGrid::headerPressNearBorderResizes()
{
    QFETCH(int, offset);
    QFETCH(bool, sorts);

    fill({ { "1", "b", "x" }, { "2", "a", "y" } });
    // The widths are fixed so that the result of the drag can be given as a number, and so that 8
    // pixels from this border stays well away from the next one.
    m_grid->setColumnWidth(1, 80);
    m_grid->setColumnWidth(2, 80);
    show();
    QWidget* header = m_grid->horizontalHeader()->viewport();
    const int border = m_grid->horizontalHeader()->sectionViewportPosition(2);
    const QPoint press(border + offset, m_grid->horizontalHeader()->height() / 2);
    QSignalSpy sorted(m_grid.get(), &SortGrid::sorted);

    QTest::mouseClick(header, Qt::LeftButton, {}, press);
    QCOMPARE(sorted.count(), sorts ? 1 : 0);
    // With the offset -8 the click belongs to column 1, with 8 to column 2, so the header is asked
    // which column lies there. Near the border the sort column stays at -1, meaning none.
    QCOMPARE(m_grid->sortColumn(), sorts ? m_grid->horizontalHeader()->logicalIndexAt(press.x()) : -1);
    if (sorts)
        return;

    // The press drags the border instead: column 1 grows, and nothing sorts.
    const QPoint to = press + QPoint(30, 0);
    QTest::mousePress(header, Qt::LeftButton, {}, press);
    // The move event is built by hand so that it carries the left button as held down, which a
    // drag needs. Its own button is NoButton, as a move is not caused by a press.
    QMouseEvent drag(
        QEvent::MouseMove, to, header->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &drag);
    QTest::mouseRelease(header, Qt::LeftButton, {}, to);
    // 80 plus the 30 pixels dragged. Column 2 keeps its 80, so the border moves the columns after
    // it along instead of taking width from the neighbour. The drag starts up to 3 pixels off the
    // border and still adds exactly 30, as the distance counts and not the end point.
    QCOMPARE(m_grid->columnWidth(1), 110);
    QCOMPARE(m_grid->columnWidth(2), 80);
    QCOMPARE(sorted.count(), 0);
}

// A sort needs press and release on the same caption. Sliding from column 1 to column 2 sorts
// neither.
void TestSortGrid::headerPressAndReleaseInDifferentCells()
{
    fill({ { "1", "b" }, { "2", "a" } });
    show();
    QWidget* header = m_grid->horizontalHeader()->viewport();
    QSignalSpy sorted(m_grid.get(), &SortGrid::sorted);

    QTest::mousePress(header, Qt::LeftButton, {}, headerPoint(*m_grid, 1, 20));
    QTest::mouseRelease(header, Qt::LeftButton, {}, headerPoint(*m_grid, 2, 20));

    QCOMPARE(sorted.count(), 0);
    QCOMPARE(column(*m_grid, 0), (QStringList { "1", "2" }));
}

// With sorting switched off the click must leave both the rows and the sort state alone; a changed
// state with unsorted rows would make the next click turn the wrong way.
void TestSortGrid::headerClickWithSortingDisallowed()
{
    fill({ { "1", "b" }, { "2", "a" } });
    show();
    m_grid->setCanSort(false);
    QTest::mouseClick(
        m_grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, headerPoint(*m_grid, 1, 20));
    QCOMPARE(column(*m_grid, 0), (QStringList { "1", "2" }));
    QCOMPARE(m_grid->sortColumn(), -1);
}

// ----------------------------------------------------------------------------------------------
// Selecting and editing

void TestSortGrid::clickOnRowColumnSelectsWholeRow()
{
    fill({ { "1" }, { "2" }, { "3" } });
    useEditableFirstColumns(*m_grid, 4);
    show();
    // Start in cell mode with an editor open elsewhere, as after correcting a name.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->cellRect(1, 1).center());
    typeText("Rot");
    QVERIFY(m_grid->isEditorOpen());

    // Column 6 is outside the four editable ones, so the hook refuses the cell. The open editor
    // must close on the way and keep its text.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->cellRect(6, 3).center());

    QVERIFY(!m_grid->isEditorOpen());
    QCOMPARE(m_grid->cell(1, 1), QStringLiteral("Rot"));
    QVERIFY(m_grid->rowSelect());
    QVERIFY(!m_grid->editing());
    QCOMPARE(m_grid->currentRow(), 3);
    QCOMPARE(m_grid->selectionTopRow(), 3);
    // Ten selected cells are one whole row. The next check asks for model row 2, which is grid row
    // 3.
    QCOMPARE(m_grid->selectionModel()->selectedIndexes().size(), 10);
    QVERIFY(m_grid->selectionModel()->isRowSelected(2, {}));

    // Typing in row mode edits nothing.
    typeText("9");
    QVERIFY(!m_grid->isEditorOpen());
    QCOMPARE(column(*m_grid, 6), (QStringList { "", "", "" }));
}

void TestSortGrid::clickOnEditableColumnEditsCell()
{
    fill({ { "1", "Rot" }, { "2", "Blau" }, { "3", "Gelb" } });
    useEditableFirstColumns(*m_grid, 4);
    show();
    // Puts the grid into row mode first, so that the next click has to bring it back to cell mode
    // and not just find it there.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->cellRect(6, 3).center());

    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->cellRect(1, 2).center());

    QCOMPARE(m_grid->currentRow(), 2);
    QCOMPARE(m_grid->currentColumn(), 1);
    QVERIFY(!m_grid->rowSelect());
    QVERIFY(m_grid->editing());
    // One selected index shows that the row marking of the click before is gone.
    QCOMPARE(m_grid->selectionModel()->selectedIndexes().size(), 1);

    // The first typed key replaces the old text: the cell goes from "Blau" to "Gr", not to
    // "BlauGr".
    typeText("Gr");
    QVERIFY(m_grid->isEditorOpen());
    QCOMPARE(m_grid->cell(1, 2), QStringLiteral("Gr")); // in the cell while typing
    typeText("un");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!m_grid->isEditorOpen()); // the editor closes from the event loop
    QCOMPARE(column(*m_grid, 1), (QStringList { "Rot", "Grun", "Gelb" }));

    // F2 and a double click open the editor on the text as it stands.
    QTest::keyClick(m_grid.get(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Grun"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!m_grid->isEditorOpen());
    // The current cell is still column 1 of row 2, so the double click has to move to column 2 of
    // row 3 and open the editor there in one go.
    QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->cellRect(2, 3).center());
    QVERIFY(m_grid->isEditorOpen());
    QCOMPARE(m_grid->currentColumn(), 2);
    QCOMPARE(m_grid->currentRow(), 3);
}

// Typed text goes into the cell at once, so Escape cannot just drop the editor; the text from
// before the edit has to be written back.
void TestSortGrid::escapeRestoresCell()
{
    fill({ { "1", "Rot" } });
    useEditableFirstColumns(*m_grid, 4);
    show();
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->cellRect(1, 1).center());
    typeText("Blau");
    QCOMPARE(m_grid->cell(1, 1), QStringLiteral("Blau"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // Checked without waiting, unlike after Return: Escape has closed the editor by the time the
    // key call comes back.
    QVERIFY(!m_grid->isEditorOpen());
    QCOMPARE(m_grid->cell(1, 1), QStringLiteral("Rot"));
}

// The window closing during a cell edit: the grid and its open editor go together, and the editor's
// last events do not meet it as a line edit any more (the sanitizer build checks that).
void TestSortGrid::gridGoesWhileACellIsEdited()
{
    fill({ { "1", "Rot" } });
    useEditableFirstColumns(*m_grid, 4);
    show();
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->cellRect(1, 1).center());
    typeText("Blau");
    // QPointer turns null when its widget is destroyed, which lets the test see the end of the
    // editor without touching a dead pointer.
    const QPointer<QWidget> editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor.data()));

    // Destroys the grid in the middle of the edit. The reset in cleanup then finds an empty
    // pointer and does nothing.
    m_grid.reset();

    QVERIFY(editor.isNull());
}

void TestSortGrid::keyboardMoveAsksBeforeMoving()
{
    fill({ { "1" }, { "2" }, { "3" } });
    QList<QPoint> asked;
    // The same rule as in useEditableFirstColumns, written out here to note down each question.
    // Its own call of selectRow must not lead to another question, or the list compared below
    // would be longer than three.
    m_grid->setCanSelectCell([this, &asked](int col, int row) {
        asked.append({ col, row });
        if (col < 4) {
            m_grid->setEditing(true);
            m_grid->setRowSelect(false);
            return true;
        }
        m_grid->selectRow(row);
        m_grid->setEditing(false);
        m_grid->setRowSelect(true);
        return false;
    });
    show();
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->cellRect(3, 2).center());

    QTest::keyClick(m_grid.get(), Qt::Key_Down);
    QCOMPARE(m_grid->currentRow(), 3);
    QCOMPARE(m_grid->currentColumn(), 3);
    QTest::keyClick(m_grid.get(), Qt::Key_Right);

    // One question for the click, one for Down and one for Right, each naming the target cell
    // before the move. Column 4 is refused, so Right ends in row mode on row 3.
    QCOMPARE(asked, (QList<QPoint> { { 3, 2 }, { 3, 3 }, { 4, 3 } }));
    QVERIFY(m_grid->rowSelect());
    QCOMPARE(m_grid->currentRow(), 3);
    QVERIFY(m_grid->selectionModel()->isRowSelected(2, {}));
}

void TestSortGrid::acceptKeyDropsCharacters()
{
    fill({ { "1", "" } });
    useEditableFirstColumns(*m_grid, 4);
    QList<int> askedInColumn;
    // Notes the current column at each question, since the filter is given the character alone and
    // a program has to look up the column itself.
    m_grid->setAcceptKey([this, &askedInColumn](QChar ch) {
        askedInColumn.append(m_grid->currentColumn());
        return ch.isDigit() || ch == ',';
    });
    show();
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->cellRect(1, 1).center());

    typeText("x"); // refused before any editor opens
    QVERIFY(!m_grid->isEditorOpen());
    // The letters are dropped one by one while the rest goes on: "1a2,b5" leaves "12,5". The
    // filter therefore applies inside the open editor as well as to the key that opens it.
    typeText("1a2,b5");
    QVERIFY(m_grid->isEditorOpen());

    QCOMPARE(m_grid->cell(1, 1), QStringLiteral("12,5"));
    // std::all_of is true for an empty list, so the list must first be shown to hold something.
    QVERIFY(!askedInColumn.isEmpty());
    QVERIFY(std::all_of(askedInColumn.cbegin(), askedInColumn.cend(), [](int col) { return col == 1; }));
}

void TestSortGrid::tabLeavesEditorAndGrid()
{
    QWidget window;
    // The tab order needs both widgets in one window, so the grid becomes a child here. The parent
    // now counts as an owner too, until the last line of the test.
    m_grid->setParent(&window);
    auto* after = new QLineEdit(&window);
    QWidget::setTabOrder(m_grid.get(), after);
    fill({ { "1", "", "", "Gruppe" } });
    int asked = 0;
    m_grid->setCanSelectCell([this, &asked](int col, int) {
        ++asked;
        m_grid->setEditing(col < 4);
        m_grid->setRowSelect(col >= 4);
        return col < 4;
    });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Column 3 is the last editable one. If Tab went on to the next cell, the hook would be asked
    // about column 4 and the count would rise to 2.
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->cellRect(3, 1).center());
    typeText("Blau");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    QTRY_VERIFY(!m_grid->isEditorOpen());
    QCOMPARE(m_grid->cell(3, 1), QStringLiteral("Blau"));
    // The one question comes from the click; Tab itself asks nothing and leaves the current cell
    // where it was.
    QCOMPARE(asked, 1);
    QCOMPARE(m_grid->currentColumn(), 3);
    QCOMPARE(QApplication::focusWidget(), after);
    // The window is destroyed at the end of this function and deletes its children. Without this
    // line the grid would go with it, and cleanup would delete it a second time.
    m_grid->setParent(nullptr);
}

void TestSortGrid::modeSwitchRemarksSelection()
{
    fill({ { "1" }, { "2" } });
    m_grid->setRowSelect(false);
    // Model row 1 and column 2, which is grid row 2.
    m_grid->setCurrentIndex(m_grid->model()->index(1, 2));
    QCOMPARE(m_grid->selectionModel()->selectedIndexes().size(), 1);

    // The switch marks anew around the current cell: the whole row in row mode, that one cell
    // again in cell mode. The current cell itself must survive both switches for the last check to
    // hold.
    m_grid->setRowSelect(true);
    QVERIFY(m_grid->selectionModel()->isRowSelected(1, {}));

    m_grid->setRowSelect(false);
    QCOMPARE(m_grid->selectionModel()->selectedIndexes(), QModelIndexList { m_grid->model()->index(1, 2) });
}

// ----------------------------------------------------------------------------------------------
// Rows

void TestSortGrid::addRow_data()
{
    QTest::addColumn<Rows>("before");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("usedRow");
    QTest::addColumn<Rows>("after");

    // Ten empty texts, the shape of an unused row.
    const QStringList empty(10);
    const QStringList full { "7", "Rot", "Nord", "Gruppe 1", "0", "0", "0", "0", "61,20", "1" };
    const QStringList twelve { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12" };
    QStringList ten = twelve.mid(0, 10);
    QStringList two { "12", "Blau" };
    QStringList twoPadded = two + QStringList(8);

    // The texts go into the last row if it is empty, otherwise into a new one below. The expected
    // number is a grid row, so the first data row is 1. Short input is padded to ten columns,
    // longer input is cut.
    QTest::newRow("fresh table fills row 1") << Rows { empty } << full << 1 << Rows { full };
    QTest::newRow("full last row appends") << Rows { full } << full << 2 << Rows { full, full };
    QTest::newRow("empty last row below runs")
        << Rows { full, empty } << two << 2 << Rows { full, twoPadded };
    QTest::newRow("beyond ten dropped") << Rows { empty } << twelve << 1 << Rows { ten };
    QStringList blank = empty;
    // One space in one cell is enough to make the row count as used, so the new texts go to row 2.
    blank[3] = " ";
    QTest::newRow("a blank is not empty") << Rows { blank } << two << 2 << Rows { blank, twoPadded };
}

void TestSortGrid::addRow()
{
    QFETCH(Rows, before);
    QFETCH(QStringList, texts);
    QFETCH(int, usedRow);
    QFETCH(Rows, after);

    fill(before);
    QCOMPARE(m_grid->addRow(texts), usedRow);
    QCOMPARE(m_grid->dataRows(), after);
    // One more than the data rows, for the captions.
    QCOMPARE(m_grid->rowCount(), after.size() + 1);
}

void TestSortGrid::deleteRow_data()
{
    QTest::addColumn<Rows>("before");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("ids"); // column 0 afterwards

    // The grid keeps at least one data row, so deleting the last remaining one empties it instead.
    // Row 0 and rows past the end are ignored without an error.
    QTest::newRow("only data row is emptied") << Rows { { "1", "Rot", "x" } } << 1 << QStringList { "" };
    QTest::newRow("middle row") << Rows { { "1" }, { "2" }, { "3" } } << 2 << QStringList { "1", "3" };
    QTest::newRow("last row") << Rows { { "1" }, { "2" } } << 2 << QStringList { "1" };
    QTest::newRow("header row is kept") << Rows { { "1" }, { "2" } } << 0 << QStringList { "1", "2" };
    QTest::newRow("beyond the rows") << Rows { { "1" }, { "2" } } << 3 << QStringList { "1", "2" };
}

void TestSortGrid::deleteRow()
{
    QFETCH(Rows, before);
    QFETCH(int, row);
    QFETCH(QStringList, ids);

    fill(before);
    // Selects the last data row. In the case that deletes row 2 of 2, the current row goes away
    // and has to move to a row that still exists.
    m_grid->selectRow(before.size());
    m_grid->deleteRow(row);

    QCOMPARE(column(*m_grid, 0), ids);
    QCOMPARE(m_grid->cell(0, 0), QStringLiteral("Nr."));
    QVERIFY(std::all_of(m_grid->dataRows().cbegin(), m_grid->dataRows().cend(),
        [](const QStringList& texts) { return texts.size() == 10; }));
    // Column 0 alone would not show whether the other cells were emptied; the row also held "Rot"
    // and "x".
    if (ids == QStringList { "" })
        QCOMPARE(m_grid->dataRows().first(), QStringList(10));
    QVERIFY(m_grid->currentRow() >= 1 && m_grid->currentRow() < m_grid->rowCount());
}

void TestSortGrid::setRowCountKeepsOneDataRow()
{
    // The count includes the caption row, so 4 means three data rows.
    m_grid->setRowCount(4);
    QCOMPARE(m_grid->rowCount(), 4);
    QCOMPARE(m_grid->dataRows(), Rows(3, QStringList(10)));
    m_grid->setCell(0, 3, "3");
    // A count of 1 would leave the captions alone, so the grid stops at 2.
    m_grid->setRowCount(1);
    QCOMPARE(m_grid->rowCount(), 2);
    m_grid->setCell(4, 1, "z");
    // Clears the data down to one empty row and leaves the captions, as the check on "Platz"
    // shows.
    m_grid->clearData();
    QCOMPARE(m_grid->dataRows(), Rows { QStringList(10) });
    QCOMPARE(m_grid->cell(9, 0), QStringLiteral("Platz"));
}

void TestSortGrid::findRow_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");

    // The result is the grid row of the first match from the top, or -1. Searching "1" in column 0
    // passes "12" in row 1 and finds row 4; an empty text matches the empty cell in row 3; a
    // column past the end gives -1.
    QTest::newRow("first of two") << 0 << "5" << 2;
    QTest::newRow("case counts") << 1 << "rot" << -1;
    QTest::newRow("exact, not a prefix") << 0 << "1" << 4;
    QTest::newRow("header is not searched") << 0 << "Nr." << -1;
    QTest::newRow("empty cell") << 2 << "" << 3;
    QTest::newRow("no such column") << 12 << "5" << -1;
}

void TestSortGrid::findRow()
{
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(int, row);

    fill({ { "12", "Rot", "a" }, { "5", "Blau", "b" }, { "5", "Rot", "" }, { "1", "Gelb", "d" } });
    QCOMPARE(m_grid->findRow(col, text), row);
}

void TestSortGrid::setDataRowsReplacesAllAtOnce()
{
    fill({ { "1" }, { "2" } });
    m_grid->setColumnWidth(2, 150);
    m_grid->selectRow(2);
    // One reset and no dataChanged show that 5000 rows arrive in a single step. Filling cell by
    // cell would bring the views up to date thousands of times.
    QSignalSpy resets(m_grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(m_grid->model(), &QAbstractItemModel::dataChanged);

    Rows rows;
    for (int i = 0; i < 5000; ++i)
        rows.append({ QString::number(i), "Team", "Ort" });
    m_grid->setDataRows(rows);

    QCOMPARE(resets.count(), 1);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_grid->rowCount(), 5001);
    // Ids start at 0 here, so the last of the 5000 rows has the id "4999". Its three texts are
    // padded with seven empty ones.
    QCOMPARE(m_grid->dataRows()[4999], (QStringList { "4999", "Team", "Ort" } + QStringList(7)));
    QCOMPARE(m_grid->cell(0, 0), QStringLiteral("Nr."));
    // The old selection belongs to rows that are gone, so nothing stays selected and the current
    // row starts again at 1. The column width belongs to the grid and stays.
    QVERIFY(m_grid->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(m_grid->currentRow(), 1);
    QCOMPARE(m_grid->columnWidth(2), 150);

    // No rows at all still leaves one empty data row.
    m_grid->setDataRows({});
    QCOMPARE(m_grid->dataRows(), Rows { QStringList(10) });
}

void TestSortGrid::rightClickShowsPopupMenu()
{
    fill({ { "1" }, { "2" }, { "3" } });
    int asked = 0;
    m_grid->setCanSelectCell([&asked](int, int) {
        ++asked;
        return true;
    });
    QMenu menu;
    menu.addAction("Zeile entfernen");
    menu.addAction("Alles kopieren");
    m_grid->setPopupMenu(&menu);
    QSignalSpy shown(&menu, &QMenu::aboutToShow);
    show();

    const QPoint at = m_grid->cellRect(5, 3).center();
    QTest::mouseClick(m_grid->viewport(), Qt::RightButton, {}, at);

    QCOMPARE(shown.count(), 1);
    QVERIFY(menu.isVisible());
    // The menu opens at the mouse position in screen coordinates; one pixel of difference is
    // allowed.
    QVERIFY((menu.geometry().topLeft() - m_grid->viewport()->mapToGlobal(at)).manhattanLength() <= 1);
    QCOMPARE(m_grid->selectionTopRow(), 3);
    QVERIFY(m_grid->selectionModel()->isRowSelected(2, {}));
    // A right click marks the row without asking the hook, so a rule that switches to editing does
    // not run when the menu is wanted.
    QCOMPARE(asked, 0);
    menu.close();

    // Below the last row there is no data row to act on.
    QTest::mouseClick(m_grid->viewport(), Qt::RightButton, {}, { 50, m_grid->viewport()->height() - 5 });
    QCOMPARE(shown.count(), 1);
}

// ----------------------------------------------------------------------------------------------
// Look

void TestSortGrid::columnWidthsFillClientWidth()
{
    show();
    const int client = m_grid->clientWidth();
    int used = 0;
    for (int col = 0; col < 10; ++col) {
        // Column 2 gets no width for now: it takes the rest below, once the other nine have used
        // 450 pixels.
        const int width = col == 2 ? 0 : 50;
        m_grid->setColumnWidth(col, width);
        used += width;
    }
    // The rest goes to one column, one pixel of grid line per column counted apart.
    m_grid->setColumnWidth(2, client - used - 10);
    QCOMPARE(m_grid->columnWidth(2), client - used - 10);
    // The scroll range is updated from the event loop, so the check waits for it. A maximum of 0
    // means the columns fill the width exactly.
    QTRY_COMPARE(m_grid->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(m_grid->clientWidth(), client);

    // One pixel wider than fits, so the scroll range must be exactly 1. This pins down that a
    // column takes its width plus one pixel of grid line.
    m_grid->setColumnWidth(2, client - used - 9);
    QTRY_COMPARE(m_grid->horizontalScrollBar()->maximum(), 1);
}

void TestSortGrid::cellFormatAlignsText()
{
    fill({ { "", "WWWW" } });
    // The caption gets the same text as the cell, so both can be measured against the same limits.
    m_grid->setCell(1, 0, "WWWW");
    m_grid->setColumnWidth(1, 300);
    show();

    // Where the dark text pixels of the cell (row 1) and of its header (row 0) lie across the width.
    const auto inkSpan = [this](int row) {
        QRect area;
        QImage image;
        if (row == 0) {
            QHeaderView* header = m_grid->horizontalHeader();
            area = QRect(header->sectionViewportPosition(1), 0, header->sectionSize(1), header->height());
            image = header->viewport()->grab().toImage();
        } else {
            area = m_grid->cellRect(1, row);
            image = m_grid->viewport()->grab().toImage();
        }
        int first = -1;
        int last = -1;
        // Keeps a small distance from the edges so that grid lines and borders are not taken for
        // text. Positions are counted from the cell's left edge, and a cell without dark pixels
        // gives -1 for both.
        for (int x = area.left() + 1; x < area.right() - 1; ++x) {
            for (int y = area.top() + 2; y < area.bottom() - 2; ++y) {
                if (qGray(image.pixel(x, y)) < 100) {
                    if (first < 0)
                        first = x - area.left();
                    last = x - area.left();
                }
            }
        }
        return std::pair { first, last };
    };

    const auto [defaultFirst, defaultLast] = inkSpan(1);
    // In a cell 300 pixels wide, 150 is the middle: text that starts beyond it and ends beyond 285
    // sits at the right edge.
    QVERIFY(defaultFirst > 150); // right-aligned by default
    QVERIFY(defaultLast > 285);

    QList<QPoint> asked;
    m_grid->setCellFormatHook([&asked](int col, int row, SortGrid::CellFormat& format) {
        asked.append({ col, row });
        if (col == 1)
            format.horizontal = Qt::AlignLeft;
    });
    // Measuring grabs the widget, which paints it anew, so the hook is called during this step and
    // no waiting is needed.
    const auto [leftFirst, leftLast] = inkSpan(1);
    QVERIFY(leftFirst >= 0 && leftFirst < 10);
    QVERIFY(leftLast < 150);
    const auto [headerFirst, headerLast] = inkSpan(0);
    QVERIFY(headerFirst >= 0 && headerFirst < 10);
    QVERIFY(headerLast < 150);
    // The hook is asked for the caption as row 0, so one hook can align a column together with its
    // heading.
    QVERIFY(asked.contains(QPoint(1, 0)));
    QVERIFY(asked.contains(QPoint(1, 1)));
}

// A program's own sorter replaces the grid's sort; an order that is not a
// permutation of the rows leaves them as they are.
void TestSortGrid::rowSorterDecidesTheOrder()
{
    fill({ { "1", "a" }, { "2", "b" }, { "3", "c" } });
    QList<int> asked;
    // Each entry names the old row, counted from 0, that goes to that place: 2, 0, 1 turns a, b, c
    // into c, a, b.
    QVector<int> answer { 2, 0, 1 };
    // Holds the answer by reference, so that the loop below can change it without setting a new
    // sorter.
    m_grid->setRowSorter([&](const Rows& rows, int col, bool descending) {
        asked = { int(rows.size()), col, descending ? 1 : 0 };
        return answer;
    });
    m_grid->sortBy(1, SortGrid::SortDirection::Descending);
    QCOMPARE(asked, (QList<int> { 3, 1, 1 }));
    QCOMPARE(m_grid->cell(1, 1), QStringLiteral("c"));
    QCOMPARE(m_grid->cell(1, 2), QStringLiteral("a"));
    QCOMPARE(m_grid->cell(1, 3), QStringLiteral("b"));
    // A row named twice, a list too short, and a row number past the end. The rows must stay c, a,
    // b; falling back to the grid's own ascending sort would put "a" on top and fail as well.
    for (const QVector<int>& broken :
        { QVector<int> { 0, 0, 1 }, QVector<int> { 0, 1 }, QVector<int> { 0, 1, 3 } }) {
        answer = broken;
        m_grid->sortBy(1, SortGrid::SortDirection::Ascending);
        QCOMPARE(m_grid->cell(1, 1), QStringLiteral("c"));
        QCOMPARE(m_grid->cell(1, 3), QStringLiteral("b"));
    }
}

// The results grid shows the rows its owner keeps: changes from either side meet in one table.
void TestSortGrid::showsATableOwnedElsewhere()
{
    TextTable table(10);
    QCOMPARE(table.rowCount(), 0);
    // The grid works on the caller's table and does not copy it. The table lives in this function
    // while the grid lives until cleanup, so the grid has to let go of it before the end.
    m_grid->setTable(&table);
    QCOMPARE(table.rowCount(), 1); // the grid's one empty data row, in the table
    table.replaceRows({ { "1", "Rot" }, { "2", "Blau" }, { "3", "Gelb" } });
    QCOMPARE(column(*m_grid, 1), (QStringList { "Rot", "Blau", "Gelb" }));

    // The operator's correction goes into the table as it is typed.
    useEditableFirstColumns(*m_grid, 4);
    show();
    QTest::mouseClick(m_grid->viewport(), Qt::LeftButton, {}, m_grid->cellRect(1, 2).center());
    typeText("Gr");
    // Grid row 2 is row 1 of the table. The text is there while the editor is still open.
    QCOMPARE(table.text(1, 1), QStringLiteral("Gr"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!m_grid->isEditorOpen());

    // A sort by the header and the grid's row commands reorder and change the table; the
    // selection follows its row.
    m_grid->selectRow(3);
    m_grid->sortBy(1, Direction::Ascending);
    QCOMPARE(table.rows().value(0).value(1), QStringLiteral("Gelb"));
    QCOMPARE(m_grid->cell(0, m_grid->selectionTopRow()), QStringLiteral("3"));
    // Removes "Gelb", now on top, and leaves the ids 2 and 1 in the table.
    m_grid->deleteRow(1);
    QCOMPARE(table.rowCount(), 2);

    // Back to the grid's own rows: the table keeps its rows.
    m_grid->setTable(nullptr);
    QCOMPARE(m_grid->dataRows(), Rows { QStringList(10) });
    QCOMPARE(table.rowCount(), 2);
    m_grid->setCell(0, 1, "9");
    // The "9" went into the grid's own row. The table's first row still has the id 2, left by the
    // sort and the deletion.
    QCOMPARE(table.text(0, 0), QStringLiteral("2"));

    // A table of another width is refused.
    TextTable narrow(3);
    m_grid->setTable(&narrow);
    // The grid still has a table of ten columns, so the narrow one was not taken over.
    QCOMPARE(m_grid->table()->columnCount(), 10);
}

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestSortGrid)
#include "TestSortGrid.moc"
