// The results table on the real main window: entries and eliminations ranked by time, header sorts,
// the popup delete, corrections in place, the protocol buttons and the results web page.
#include "../MainWindowFixture.h"

#include "ColorButton.h"
#include "OvalButton.h"
#include "SortGrid.h"
#include "results/ResultsProtocol.h"
#include "text/TextCodec.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace kelvaro;

namespace {

// A run to enter: its start number and running time in ms; a negative time is an elimination.
struct Run {
    QString nr;
    int ms;
    // May be left out of an initialiser, as in { "7", 65230 }. enter() still writes the empty
    // text, so a team from the run before doesn't carry over.
    QString team = {};
};
using Runs = QList<Run>;

// enter() only asks whether ms is below zero, so 0 is still a normal run and not an elimination.
constexpr int Eliminated = -1;

// Enters one run as the operator does: start number, START, the clock moves on, then STOPP and
// EINTRAGEN by key or by a mouse press on the button, or ELIMINIEREN by F11.
void enter(MainWindowFixture& f, const Run& run, bool byMouse = false)
{
    MainControls& ui = f.window->controls();
    // The number and the team are put in their fields before F5 starts the run. The remaining
    // competitor fields are left alone, so a test sets or clears them before calling this.
    ui.cbStartN->setEditText(run.nr);
    ui.ePferd->setText(run.team);
    f.key(Qt::Key_F5);
    // An elimination still needs some time on the clock, so it gets a fixed 2000 ms. Casting -1 to
    // quint32 instead would move the clock on by 4294967295 ms.
    f.advance(run.ms < 0 ? 2000 : quint32(run.ms));
    if (run.ms < 0) {
        f.key(Qt::Key_F11);
        // F11 ends the run and enters its row in one step, so neither F9 nor F12 follows.
        return;
    }
    f.key(Qt::Key_F9);
    // Only the press is sent, without a release, so the mouse rows pass only if the press alone
    // enters the run.
    if (byMouse)
        QTest::mousePress(ui.bEINTRAGEN, Qt::LeftButton, {}, ui.bEINTRAGEN->rect().center());
    else
        f.key(Qt::Key_F12);
}

// The order of the list is the order of entry, which decides how equal times and eliminations lie
// in the table.
void enterAll(MainWindowFixture& f, const Runs& runs, bool byMouse = false)
{
    for (const Run& run : runs)
        enter(f, run, byMouse);
}

// One column of the data rows, top to bottom, joined by "|".
QString column(const SortGrid* grid, int col)
{
    // Row 0 is the header, so the loop starts at 1. An empty cell still takes its place between
    // the bars: cells "", "2" and "10" give "|2|10". Note that cell() takes the column first, then
    // the row.
    QStringList texts;
    for (int row = 1; row < grid->rowCount(); ++row)
        texts << grid->cell(col, row);
    return texts.join(QLatin1Char('|'));
}

void clickHeader(SortGrid* grid, int col, Qt::MouseButton button)
{
    QHeaderView* header = grid->horizontalHeader();
    // The middle of the section keeps the click away from the section borders, where a header may
    // take it as the start of a resize. The position is relative to the viewport, which is also
    // the widget that receives the click.
    const QPoint at(
        header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), button, {}, at);
}

void typeText(const QString& text)
{
    // The focus widget is asked for again before each key, because a key may move the focus to
    // another widget. toLatin1() gives 0 for a character outside Latin-1, so the text must stay
    // within that set.
    for (const QChar ch : text)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

} // namespace

// Lets a list of runs be stored in a QVariant, which the "runs" test column and its QFETCH rely
// on. The macro specialises a Qt template, so it has to stand at global scope and before the class
// that uses it.
Q_DECLARE_METATYPE(Runs)

class TestResultsProtocol : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. If the check
    // fails, that test isn't run, so no test works in a stale folder.
    void init()
    {
        // The web page lands in the working folder, a fresh one for every test.
        QVERIFY(m_workDir.renew());
    }

    // "numbers", "times" and "places" are the expected columns 0, 8 and 9 from top to bottom.
    // selectedRow counts the header as row 0, so the first run is row 1.
    void rankingThroughTheWindow_data()
    {
        QTest::addColumn<Runs>("runs");
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("times");
        QTest::addColumn<QString>("places");
        QTest::addColumn<int>("selectedRow");
        QTest::addColumn<QString>("message");

        // Runs 7 and 5 both take 65230 ms and share place 2, with 7 above because it was entered
        // first; 9 then gets place 4, as three runs are faster. Times show as seconds with a
        // decimal comma and are not split into minutes, so 101050 ms reads "101,05".
        const Runs example { { "7", 65230 }, { "3", Eliminated }, { "12", 58100 }, { "5", 65230 },
            { "9", 101050 } };
        QTest::newRow("ties 1 2 2 4, by F12") << example << false << "12|7|5|9|3"
                                              << "58,10|65,23|65,23|101,05|EL"
                                              << "1|2|2|4|EL" << 4 << "Strafpunkte:0   Rang:4";
        QTest::newRow("ties 1 2 2 4, by mouse") << example << true << "12|7|5|9|3"
                                                << "58,10|65,23|65,23|101,05|EL"
                                                << "1|2|2|4|EL" << 4 << "Strafpunkte:0   Rang:4";
        // Row and rank differ here: run 3 ties with run 1 and goes below it into row 3, while the
        // message gives the shared place 2.
        QTest::newRow("tie entered last takes the group's place")
            << Runs { { "1", 60000 }, { "2", 50000 }, { "3", 60000 } } << false << "2|1|3"
            << "50,00|60,00|60,00"
            << "1|2|2" << 3 << "Strafpunkte:0   Rang:2";
        // Run 3 is entered between two eliminations and run 5 after all of them, yet both rise
        // above the EL rows, which keep the order 1, 2, 4.
        QTest::newRow("EL rows stay below in their order") << Runs { { "1", Eliminated }, { "2", Eliminated },
            { "3", 70000 }, { "4", Eliminated }, { "5", 60000 } }
                                                           << false << "5|3|1|2|4"
                                                           << "60,00|70,00|EL|EL|EL"
                                                           << "1|2|EL|EL|EL" << 1 << "Strafpunkte:0   Rang:1";
        // The message of an eliminated run is the bare word, with neither points nor rank, and its
        // row is the selected one.
        QTest::newRow("elimination last") << Runs { { "1", 70000 }, { "2", Eliminated } } << false << "1|2"
                                          << "70,00|EL"
                                          << "1|EL" << 2 << "ELIMINIERT";
        // Both rows read "8", so the start number can't tell which run was entered last. Only the
        // selected row and the rank show it: the slower second run lies in row 2, and in the next
        // case the faster second run lies in row 1.
        QTest::newRow("same start number twice: the run just entered, below")
            << Runs { { "8", 60000 }, { "8", 70000 } } << false << "8|8"
            << "60,00|70,00"
            << "1|2" << 2 << "Strafpunkte:0   Rang:2";
        QTest::newRow("same start number twice: the run just entered, above")
            << Runs { { "8", 70000 }, { "8", 60000 } } << false << "8|8"
            << "60,00|70,00"
            << "1|2" << 1 << "Strafpunkte:0   Rang:1";
    }
    void rankingThroughTheWindow()
    {
        QFETCH(Runs, runs);
        QFETCH(bool, byMouse);
        QFETCH(QString, numbers);
        QFETCH(QString, times);
        QFETCH(QString, places);
        QFETCH(int, selectedRow);
        QFETCH(QString, message);
        MainWindowFixture f;
        f.open();
        enterAll(f, runs, byMouse);
        const SortGrid* grid = f.window->controls().SortGrid1;
        // Holds for both ways of ending a run: after F12 or the button, and after F11 in the row
        // whose last run is an elimination.
        QCOMPARE(f.phase(), RunPhase::Entered);
        QCOMPARE(column(grid, 0), numbers);
        QCOMPARE(column(grid, 8), times);
        QCOMPARE(column(grid, 9), places);
        QCOMPARE(grid->selectionTopRow(), selectedRow);
        QCOMPARE(f.window->runState().ResultMessage, message);
        // The entry itself sets the sort to "Zeit", ascending; no header was clicked in this test.
        QCOMPARE(grid->sortColumn(), 8);
        QCOMPARE(grid->sortDirection(), SortGrid::SortDirection::Ascending);
    }

    // Every cell of an entered row, from the competitor and penalty fields.
    // When enough runs make the vertical scroll bar appear, the columns shrink: "Platz" stays in
    // view and no horizontal scroll bar comes.
    void placeStaysInViewWithTheScrollBar()
    {
        MainWindowFixture f;
        f.open();
        SortGrid* grid = f.window->controls().SortGrid1;
        // Makes sure the bar isn't there from the start, since otherwise the later checks wouldn't
        // show that the columns react to its appearance.
        QVERIFY(!grid->verticalScrollBar()->isVisible());
        // The times rise from 1 to 30 seconds, so each run lands at the bottom and the table grows
        // by one row at a time.
        for (int i = 1; i <= 30; ++i)
            enter(f, { QString::number(i), 1000 * i });
        // Pending layout and resize events must be handled before the geometry is read, or the
        // checks could see the old column widths.
        QApplication::processEvents();
        QVERIFY(grid->verticalScrollBar()->isVisible());
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        // Right edge of "Platz" in viewport coordinates. The viewport doesn't include the vertical
        // scroll bar, so this edge has to fit in the width that is left beside it.
        const int right = grid->columnViewportPosition(9) + grid->columnWidth(9);
        QVERIFY2(right <= grid->viewport()->width(),
            qPrintable(QStringLiteral("%1 > %2").arg(right).arg(grid->viewport()->width())));
    }

    void rowFromTheFields()
    {
        MainWindowFixture f;
        f.open();
        MainControls& ui = f.window->controls();
        ui.cbStartN->setEditText(QStringLiteral("12"));
        ui.ePferd->setText(QStringLiteral("Rot"));
        ui.editStartN->setText(QStringLiteral("Nord"));
        ui.eVerein->setText(QStringLiteral("Gruppe 1"));
        f.key(Qt::Key_F5);
        // Ctrl+4 while the run is going supplies the "4" in column 6.
        f.key(Qt::Key_4, Qt::ControlModifier);
        f.advance(65480);
        // F7 halts the run and the second F7 lets it go on. The test clock isn't advanced in
        // between, so the running time stays at 65480 ms and only the penalty is added.
        f.key(Qt::Key_F7);
        f.key(Qt::Key_F6); // +6 penalty seconds while halted
        f.key(Qt::Key_F7);
        f.key(Qt::Key_F9);
        // Set after the run was stopped and before it is entered, so the entry must still pick up
        // the value.
        ui.ePktSek->setText(QStringLiteral("2"));
        f.key(Qt::Key_F12);
        // Column 7 is the sum of the points, 2 from the field and 4 from Ctrl+4, and is the 6 in
        // the message. The penalty seconds in column 5 go into the time instead: 65,48 + 6 gives
        // 71,48.
        QCOMPARE(f.window->controls().SortGrid1->dataRows().value(0),
            QStringList({ "12", "Rot", "Nord", "Gruppe 1", "2", "6", "4", "6", "71,48", "1" }));
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:6   Rang:1"));
        QVERIFY(!ui.bHF->isEnabled());
        QVERIFY(!ui.bAbbruch->isEnabled());
        QVERIFY(!ui.mAbbruch->isEnabled());
    }

    // A run counts only when its time without the penalty seconds is positive.
    void penaltySecondsAgainstRunningTime_data()
    {
        QTest::addColumn<int>("runningMs");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("place");
        // The clock doesn't move at all, so the total of 6 seconds consists of the penalty alone.
        // Points, time and place then all read "EL", although the run was stopped and entered in
        // the normal way.
        QTest::newRow("within the penalty seconds") << 0 << "EL"
                                                    << "EL"
                                                    << "EL";
        // One hundredth of running time is enough: 0,01 + 6 gives "6,01" and the run is ranked.
        QTest::newRow("10 ms beyond them") << 10 << "0"
                                           << "6,01"
                                           << "1";
    }
    void penaltySecondsAgainstRunningTime()
    {
        QFETCH(int, runningMs);
        QFETCH(QString, points);
        QFETCH(QString, time);
        QFETCH(QString, place);
        MainWindowFixture f;
        f.open();
        f.key(Qt::Key_F5);
        f.advance(quint32(runningMs));
        f.key(Qt::Key_F7);
        f.key(Qt::Key_F6);
        f.key(Qt::Key_F7);
        f.key(Qt::Key_F9);
        f.key(Qt::Key_F12);
        const SortGrid* grid = f.window->controls().SortGrid1;
        // The penalty seconds stay in their own column in both cases, even when the run becomes
        // "EL".
        QCOMPARE(grid->cell(5, 1), QStringLiteral("6"));
        QCOMPARE(grid->cell(7, 1), points);
        QCOMPARE(grid->cell(8, 1), time);
        QCOMPARE(grid->cell(9, 1), place);
    }

    // A header click sorts whole rows and leaves their places; the next entry ranks by time again.
    void headerClickThenEntry_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("places");
        QTest::addColumn<SortGrid::SortDirection>("direction");
        // Blau, Gelb, Rot is also the order of the times 60000, 70000, 80000, so the places happen
        // to read 1|2|3.
        QTest::newRow("Team, left") << 1 << int(Qt::LeftButton) << "2|1|3"
                                    << "1|2|3" << SortGrid::SortDirection::Ascending;
        // The table is already sorted by "Zeit" ascending after the entries, so a left click on
        // that column turns the direction round.
        QTest::newRow("Zeit, left on the sort column") << 8 << int(Qt::LeftButton) << "3|1|2"
                                                       << "3|2|1" << SortGrid::SortDirection::Descending;
        // A right click sorts descending at once, even on a column that wasn't the sort column.
        QTest::newRow("Team, right") << 1 << int(Qt::RightButton) << "3|1|2"
                                     << "3|2|1" << SortGrid::SortDirection::Descending;
        // The places show that whole rows move: run 3 keeps place 3, run 2 place 1 and run 1 place
        // 2.
        QTest::newRow("Nr., right") << 0 << int(Qt::RightButton) << "3|2|1"
                                    << "3|1|2" << SortGrid::SortDirection::Descending;
    }
    void headerClickThenEntry()
    {
        QFETCH(int, col);
        QFETCH(int, button);
        QFETCH(SortGrid::SortDirection, direction);
        QFETCH(QString, numbers);
        QFETCH(QString, places);
        MainWindowFixture f;
        f.open();
        enterAll(f, { { "1", 70000, "Gelb" }, { "2", 60000, "Blau" }, { "3", 80000, "Rot" } });
        SortGrid* grid = f.window->controls().SortGrid1;
        // Remembers the selected run by its number, because its row index may change with the
        // sort. It is run 3, the last one entered.
        const QString selectedNr = grid->cell(0, grid->selectionTopRow());

        clickHeader(grid, col, Qt::MouseButton(button));
        QCOMPARE(column(grid, 0), numbers);
        QCOMPARE(column(grid, 9), places);
        QCOMPARE(grid->sortColumn(), col);
        QCOMPARE(grid->sortDirection(), direction);
        // The selection moves with its row.
        QCOMPARE(grid->cell(0, grid->selectionTopRow()), selectedNr);

        // 65000 ms falls between run 2 and run 1, which gives 2|4|1|3 whichever header was clicked
        // before.
        enter(f, { "4", 65000, "Grün" });
        QCOMPARE(column(grid, 0), QStringLiteral("2|4|1|3"));
        QCOMPARE(column(grid, 9), QStringLiteral("1|2|3|4"));
        QCOMPARE(grid->sortColumn(), 8);
        QCOMPARE(grid->sortDirection(), SortGrid::SortDirection::Ascending);
    }

    // A header click sorts by the column's rules: numbers by value, texts after them ordinally
    // ("EL" as "el"), equal rows in their order.
    void headerClickSortsByTheColumnRules()
    {
        MainWindowFixture f;
        f.open();
        SortGrid* grid = f.window->controls().SortGrid1;
        // Filled directly, without the entry and its ranking. The second "2" carries "zwei" in the
        // next column, so the two equal rows can be told apart after sorting.
        grid->setDataRows({ { "10" }, { "EL" }, { "2" }, { "b" }, { "" }, { "2", "zwei" } });
        clickHeader(grid, 0, Qt::LeftButton);
        // The empty cell comes first, then 2 before 10 by value, where a text comparison would put
        // "10" first. "EL" follows "b" because it counts as "el"; a capital E would sort before b.
        QCOMPARE(column(grid, 0), QStringLiteral("|2|2|10|b|EL"));
        QCOMPARE(grid->cell(1, 3), QStringLiteral("zwei"));
        clickHeader(grid, 0, Qt::LeftButton);
        QCOMPARE(column(grid, 0), QStringLiteral("EL|b|10|2|2|"));
        // Descending isn't simply the list turned upside down: the two equal rows keep their
        // order, so "zwei" is still the lower of them, now in row 5.
        QCOMPARE(grid->cell(1, 5), QStringLiteral("zwei"));
    }

    // "Zeile entfernen" from the popup menu of a data row, after the question.
    void popupDelete_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("places");
        // With the 60000 run gone, the two runs at 65000 ms move up to a shared place 1, and the
        // run at 70000 ms gets place 3.
        QTest::newRow("yes, top row: equal times share their place") << 1 << true << "2|3|5|4"
                                                                     << "1|1|3|EL";
        QTest::newRow("yes, EL row") << 5 << true << "1|2|3|5"
                                     << "1|2|2|4";
        QTest::newRow("no") << 2 << false << "1|2|3|5|4"
                            << "1|2|2|4|EL";
    }
    void popupDelete()
    {
        QFETCH(int, row);
        QFETCH(bool, answer);
        QFETCH(QString, numbers);
        QFETCH(QString, places);
        MainWindowFixture f;
        f.open();
        // Run 4 is eliminated before run 5 is entered, yet it ends up below it. The table to
        // delete from is therefore 1, 2, 3, 5, 4, with the EL run in row 5.
        enterAll(f, { { "1", 60000 }, { "2", 65000 }, { "3", 65000 }, { "4", Eliminated }, { "5", 70000 } });
        MainControls& ui = f.window->controls();
        SortGrid* grid = ui.SortGrid1;

        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->cellRect(6, row).center());
        QVERIFY(ui.PopupMenu1->isVisible());
        QCOMPARE(grid->selectionTopRow(), row);
        // The answer must be queued before the menu entry is clicked, because the question is
        // asked while that click is being handled.
        f.fake.prompts.answers.push_back(answer);
        QTest::mouseClick(
            ui.PopupMenu1, Qt::LeftButton, {}, ui.PopupMenu1->actionGeometry(ui.Strokadelete).center());

        // The question comes exactly once, whether it is answered with yes or no.
        QCOMPARE(f.fake.prompts.questions, QStringList { QStringLiteral("Zeile löschen ?") });
        QCOMPARE(column(grid, 0), numbers);
        QCOMPARE(column(grid, 9), places);
    }

    // Deleting the only run leaves an empty row without a place, which the next entry fills.
    void deletingTheOnlyRowLeavesARowToReuse()
    {
        MainWindowFixture f;
        f.open();
        enter(f, { "1", 60000 });
        SortGrid* grid = f.window->controls().SortGrid1;
        f.fake.prompts.answers.push_back(true);
        // The handler is called directly and gets no row; the run just entered is the selected one
        // and the only one there.
        f.window->results().StrokadeleteClick();
        // The header plus one empty row. The table doesn't shrink to its header alone, and the row
        // that stays has ten empty cells, so no old place is left in it.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->dataRows().value(0), QStringList(10, QString()));

        enter(f, { "2", 50000 });
        // Still two rows: the new run went into the empty row. Had it been appended, there would
        // be three, with a blank one among the results.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(column(grid, 0), QStringLiteral("2"));
        QCOMPARE(column(grid, 9), QStringLiteral("1"));
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:0   Rang:1"));
    }

    // Columns "Nr." to "Teamer" are corrected in place; from "Z.-Pkt" on a click selects the row.
    void cellEditingAndRowSelection()
    {
        MainWindowFixture f;
        f.open();
        enterAll(f, { { "1", 60000, "Rot" }, { "2", 65000, "Gelb" }, { "3", 70000, "Grün" } });
        SortGrid* grid = f.window->controls().SortGrid1;

        // A single click into "Team" opens the cell for editing and turns row selection off.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 2).center());
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->currentColumn(), 1);
        QVERIFY(grid->editing());
        QVERIFY(!grid->rowSelect());
        typeText(QStringLiteral("Blau"));
        // The typed text replaces "Gelb" instead of being added to it, and the grid already
        // returns it while the cell is still being edited.
        QCOMPARE(grid->cell(1, 2), QStringLiteral("Blau"));

        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(6, 3).center());
        QVERIFY(!grid->editing());
        QVERIFY(grid->rowSelect());
        QCOMPARE(grid->selectionTopRow(), 3);
        // The selection model doesn't count the header, so grid row 3 is model row 2.
        QVERIFY(grid->selectionModel()->isRowSelected(2, {}));
        QVERIFY(grid->currentColumn() != 6);
        // The correction is kept as typed, without ranking again.
        QCOMPARE(column(grid, 1), QStringLiteral("Rot|Blau|Grün"));
        QCOMPARE(column(grid, 9), QStringLiteral("1|2|3"));
    }

    void cellFormats_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<bool>("smallFont");
        // Column 8 shows that the header is left-aligned even where the row below may be formatted
        // differently, and that it has its own font size.
        QTest::newRow("header") << 8 << 0 << int(Qt::AlignLeft) << true;
        QTest::newRow("Nr.") << 0 << 1 << int(Qt::AlignRight) << false;
        QTest::newRow("Team") << 1 << 1 << int(Qt::AlignLeft) << false;
        QTest::newRow("Teamer") << 3 << 1 << int(Qt::AlignLeft) << false;
        QTest::newRow("Z.-Pkt") << 4 << 1 << int(Qt::AlignRight) << false;
        QTest::newRow("Platz") << 9 << 1 << int(Qt::AlignRight) << false;
    }
    void cellFormats()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, horizontal);
        QFETCH(bool, smallFont);
        MainWindowFixture f;
        f.open();
        // No run has been entered, so the format is asked for by position alone, whatever the cell
        // holds.
        const SortGrid::CellFormat format = f.window->controls().SortGrid1->cellFormat(col, row);
        QCOMPARE(int(format.horizontal), horizontal);
        QCOMPARE(format.vertical, Qt::AlignVCenter);
        // The size is optional: the header sets one, data cells leave it unset. It may therefore
        // only be dereferenced in the smallFont case.
        QCOMPARE(format.pointSize.has_value(), smallFont);
        if (smallFont)
            QCOMPARE(*format.pointSize, 10.0);
    }

    // The protocol buttons follow the table's results; "MS Word" also needs the template file.
    void protocolButtons_data()
    {
        QTest::addColumn<bool>("withTemplate");
        QTest::addColumn<int>("firstRun");
        QTest::newRow("no template") << false << 60000;
        QTest::newRow("withTemplate") << true << 60000;
        QTest::newRow("template, first run eliminated") << true << Eliminated;
    }
    void protocolButtons()
    {
        QFETCH(bool, withTemplate);
        QFETCH(int, firstRun);
        MainWindowFixture f;
        QVERIFY(QDir().mkpath(f.paths.programFolder));
        if (withTemplate) {
            // Opening for writing creates an empty file, and its presence is all the button needs.
            // This happens before the window is opened, so the template is already there at
            // start-up.
            QFile doc(f.paths.wordTemplate());
            QVERIFY(doc.open(QIODevice::WriteOnly));
        }
        QCOMPARE(QFileInfo(f.paths.wordTemplate()).fileName(), QStringLiteral("kelvaro.doc"));
        f.open();
        const char* const buttons[] = { "sbCLS", "sbExcel", "sbSave", "sbPrint", "sbHTML", "sbWord" };
        // All the buttons are off while the table has no result, "MS Word" too, even when its
        // template exists.
        for (const char* name : buttons)
            QVERIFY2(!f.find<QToolButton>(name)->isEnabled(), name);

        enter(f, { "1", firstRun });
        for (const char* name : buttons) {
            // An eliminated run counts as a result just like a timed one. Only sbWord depends on
            // the template as well: without it false || false keeps it off, while the other names
            // make the first part true.
            const bool expected = qstrcmp(name, "sbWord") != 0 || withTemplate;
            QVERIFY2(f.find<QToolButton>(name)->isEnabled() == expected, name);
        }
    }

    // "Als Webseite" and "Protokoll drucken" write kelvaro.html in the working folder with the
    // table's rows and hand it to the shell.
    void webPageButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("sbHTML opens") << "sbHTML";
        QTest::newRow("sbPrint prints") << "sbPrint";
    }
    void webPageButtons()
    {
        QFETCH(QString, button);
        MainWindowFixture f;
        f.open();
        MainControls& ui = f.window->controls();
        ui.eFText1->setText(QStringLiteral("Stadtmeisterschaft"));
        // The second title line is left empty to show that it adds no line of its own to the page.
        ui.eFText2->clear();
        ui.editStartN->setText(QStringLiteral("Nord, Süd"));
        enter(f, { "12", 58100, "Rot & Weiß" });
        ui.editStartN->setText(QStringLiteral("Kiel"));
        ui.eVerein->setText(QStringLiteral("Gruppe <A>"));
        enter(f, { "7", Eliminated, "Blau" });
        // These two fields keep their text from one run to the next, so they are cleared to give
        // the last run empty cells.
        ui.editStartN->clear();
        ui.eVerein->clear();
        enter(f, { "5", 101050, "Gelb" });

        QTest::mouseClick(f.find<QToolButton>(button.toLatin1().constData()), Qt::LeftButton);
        // The shell must be handed the full path, not just the file name, for the comparison below
        // to hold.
        const QString page = QDir(m_workDir.path()).absoluteFilePath(QStringLiteral("kelvaro.html"));
        const bool print = button == QLatin1String("sbPrint");
        QCOMPARE(f.fake.shell.opened, print ? QStringList() : QStringList { page });
        QCOMPARE(f.fake.shell.printed, print ? QStringList { page } : QStringList());
        QVERIFY(f.fake.prompts.errors.isEmpty());
        // Printing names the printer the protocol went to.
        QCOMPARE(f.fake.prompts.infos,
            print ? QStringList { "Drucken|Das Protokoll wurde an den Drucker „Testdrucker“ geschickt." }
                  : QStringList());

        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The page is written in Windows-1252 with CRLF line ends. Decoding it this way is what
        // makes the umlauts and the line-by-line comparison match.
        const QStringList lines = fromWindows1252(file.readAll()).split(QStringLiteral("\r\n"));
        const qsizetype title = lines.indexOf(QStringLiteral("</div><b>"));
        // indexOf() gives -1 when the line is missing, so this check comes before the lines after
        // it are read.
        QVERIFY(title > 0);
        QCOMPARE(lines.value(title + 1), QStringLiteral("Stadtmeisterschaft<br>"));
        QVERIFY(lines.value(title + 2).startsWith(QStringLiteral("</b><br><table")));
        const qsizetype head = lines.indexOf(QStringLiteral("</tr></thead>"));
        QVERIFY(head > 0);
        // The rows follow the table, not the entry order: run 7 was entered second but is
        // eliminated and comes last. The start number isn't written. Commas become points, in
        // times and in text alike, so "58,10" gives "58.10" and "Nord, Süd" gives "Nord. Süd".
        // Markup characters are escaped, and an empty cell becomes "&nbsp;".
        QCOMPARE(lines.mid(head + 1, 3),
            QStringList({ "<tr><td>1<td>Rot &amp; Weiß<td>Nord. Süd<td>&nbsp;<td>0<td>58.10</tr>",
                "<tr><td>2<td>Gelb<td>&nbsp;<td>&nbsp;<td>0<td>101.05</tr>",
                "<tr><td>EL<td>Blau<td>Kiel<td>Gruppe &lt;A&gt;<td>EL<td>EL</tr>" }));
        QVERIFY(lines.value(head + 4).startsWith(QStringLiteral("</table>")));
    }

    // Without a printer or a browser the operator is told; nothing fails in silence.
    void noPrinterOrBrowserIsTold_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("told");
        QTest::newRow("print without a printer") << "sbPrint"
                                                 << "Das Protokoll wurde nicht gedruckt: kein Drucker";
        QTest::newRow("web page without a browser") << "sbHTML"
                                                    << "konnte kein Browser gestartet werden";
    }
    void noPrinterOrBrowserIsTold()
    {
        QFETCH(QString, button);
        QFETCH(QString, told);
        MainWindowFixture f;
        f.open();
        enter(f, { "1", 60000 });
        // Both obstacles are set up for both buttons, so each one has to report its own: printing
        // names the printer, the web page names the browser.
        f.fake.shell.printerName.clear();
        f.fake.shell.handlerThere = false;
        QTest::mouseClick(f.find<QToolButton>(button.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QVERIFY2(f.fake.prompts.errors[0].contains(told), qPrintable(f.fake.prompts.errors[0]));
        // A failed print must not also bring the message that the protocol was sent.
        QVERIFY(f.fake.prompts.infos.isEmpty());
    }

    // A page that cannot be written is reported, and nothing that is not a page is opened.
    void webPageThatCannotBeWritten()
    {
        MainWindowFixture f;
        f.open();
        enter(f, { "1", 60000 });
        // A folder that already has the page's name keeps the file from being created, without
        // changing any access rights.
        QVERIFY(QDir(m_workDir.path()).mkpath(QStringLiteral("kelvaro.html")));
        QTest::mouseClick(f.find<QToolButton>("sbHTML"), Qt::LeftButton);
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QVERIFY(f.fake.prompts.errors[0].startsWith(QStringLiteral(
            "Löschen Sie die alte Webseite oder speichern Sie diese unter einem anderen Namen: ")));
        QVERIFY(f.fake.prompts.errors[0].endsWith(QStringLiteral("kelvaro.html")));
        QVERIFY(f.fake.shell.opened.isEmpty());
        // rmdir() only removes an empty folder, so this also shows that nothing was put inside it.
        QVERIFY(QDir(m_workDir.path()).rmdir(QStringLiteral("kelvaro.html")));
    }

private:
    // Belongs to the test object and outlives each window; init() renews it, and the web page
    // tests look for kelvaro.html under its path.
    FreshWorkingFolder m_workDir;
};

// Supplies main() with the application object the widgets need. The .moc include after it is
// needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestResultsProtocol)
#include "TestResultsProtocol.moc"
