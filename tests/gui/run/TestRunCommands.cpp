// A run walked through its phases on the real main window, by keys and by mouse.
#include "../MainWindowFixture.h"

#include "ColorButton.h"
#include "Led.h"
#include "OvalButton.h"
#include "SevenSegmentDigit.h"
#include "SortGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace kelvaro;

namespace {

// Walks runs through their phases on a real main window and checks what the operator would see. A
// route is a list of commands that give() replays in order; the data functions supply routes with
// the expected outcome, and the test function of the same name fetches them. Each test builds its
// own window and calls open() before the first command. advance() then moves the clock on, so
// expected times are exact numbers. Results are read back from the run state, the controls, the
// results grid and the recorded sounds and prompts. The tests share a temporary working directory.
enum class Command { Timer, Start, Halt, Stop, Eliminate, Enter, Reset };

// Gives a command as the operator does: by its key or by a mouse press on its button.
void give(MainWindowFixture& f, Command command, bool byMouse)
{
    // One row per command, holding its key and the object name of its button. Qt::Key_unknown
    // marks a command that is given by button alone, so a new command without a key needs that
    // value too.
    static const struct {
        Command command;
        Qt::Key key;
        const char* button;
    } table[] = { { Command::Timer, Qt::Key_F4, "bTimer" }, { Command::Start, Qt::Key_F5, "bSTART" },
        { Command::Halt, Qt::Key_F7, "bHF" }, { Command::Stop, Qt::Key_F9, "bSTOP" },
        { Command::Eliminate, Qt::Key_F11, "bAbbruch" }, { Command::Enter, Qt::Key_F12, "bEINTRAGEN" },
        { Command::Reset, Qt::Key_unknown, "bRESET" } };
    for (const auto& entry : table) {
        if (entry.command != command)
            continue;
        // The second condition sends the reset to its button even in a key pass. With byMouse
        // false, Halt becomes F7 while Reset becomes a click on bRESET.
        if (byMouse || entry.key == Qt::Key_unknown) {
            // Looked up as a plain QWidget because the buttons are of different classes and only
            // their rectangle is needed. START then gets the right mouse button and the other
            // press buttons the left.
            QWidget* button = f.find<QWidget>(entry.button);
            // The run buttons act on the press; ELIMINIEREN and the reset on a click.
            if (command == Command::Eliminate || command == Command::Reset)
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            else
                QTest::mousePress(button, command == Command::Start ? Qt::RightButton : Qt::LeftButton, {},
                    button->rect().center());
        } else {
            f.key(entry.key);
        }
        // Ends the lookup at the first match, so a command is given once per call.
        return;
    }
}

using Route = QList<Command>;

// Lists the enabled controls by object name, separated by spaces. The text follows the order of
// the array below, so an expected string must keep that order: "bSTART bAbbruch" can match,
// "bAbbruch bSTART" cannot.
QString enabledControls(MainWindowFixture& f)
{
    static const char* const names[] = { "bTimer", "bSTART", "bSTOP", "bHF", "bAbbruch", "bEINTRAGEN",
        "bRESET", "bStrafsek6", "eHindPkt", "bCFG" };
    QStringList on;
    for (const char* name : names) {
        // isEnabled() does not look at visibility, so a hidden but enabled button would be listed
        // as well.
        if (f.find<QWidget>(name)->isEnabled())
            on << QLatin1String(name);
    }
    // Comparing one joined string checks both directions at once: a control missing from the list
    // and one enabled too many both fail, and the failure message shows the whole set.
    return on.join(QLatin1Char(' '));
}

} // namespace

class TestRunCommands : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again for each data row, so relative paths
    // resolve inside the temporary folder even if an earlier test changed the current directory.
    void init() { QDir::setCurrent(m_workDir.path()); }

    void controlsInEachPhase_data()
    {
        // The values streamed into each row below must follow the order and exact types of these
        // columns, and the QFETCH names must equal the column names.
        QTest::addColumn<Route>("route");
        QTest::addColumn<RunPhase>("phase");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<bool>("clockRuns");
        QTest::addColumn<bool>("halted");
        // An empty focus text means that the focus is not checked for that row.
        QTest::addColumn<QString>("focus");

        // Shared by the Idle and reset rows, since a reset has to bring back the same set of
        // controls as a freshly opened window.
        const QString setupIdle = QStringLiteral("bTimer bSTART bCFG");
        QTest::newRow("Idle") << Route {} << RunPhase::Idle << setupIdle << false << false << QString();
        QTest::newRow("Countdown") << Route { Command::Timer } << RunPhase::Countdown
                                   << QStringLiteral("bSTART bAbbruch") << true << false
                                   << QStringLiteral("bSTART");
        QTest::newRow("Running") << Route { Command::Start } << RunPhase::Running
                                 << QStringLiteral("bSTOP bHF bAbbruch eHindPkt") << true << false
                                 << QStringLiteral("bSTOP");
        // Expects exactly what a direct START gives: going through the countdown must leave no
        // trace in the controls.
        QTest::newRow("Running after countdown")
            << Route { Command::Timer, Command::Start } << RunPhase::Running
            << QStringLiteral("bSTOP bHF bAbbruch eHindPkt") << true << false << QStringLiteral("bSTOP");
        // The halt button stays enabled because the same command continues the run, whereas STOP
        // is unavailable until then. Of the phases listed here, this is the one in which
        // bStrafsek6 is enabled.
        QTest::newRow("Halted") << Route { Command::Start, Command::Halt } << RunPhase::Halted
                                << QStringLiteral("bHF bAbbruch bStrafsek6 eHindPkt") << false << true
                                << QString();
        // The second Halt undoes the first: the phase is Running again, the clock is active, the
        // latch is released and the focus is back on bSTOP.
        QTest::newRow("continued") << Route { Command::Start, Command::Halt, Command::Halt }
                                   << RunPhase::Running << QStringLiteral("bSTOP bHF bAbbruch eHindPkt")
                                   << true << false << QStringLiteral("bSTOP");
        QTest::newRow("Stopped") << Route { Command::Start, Command::Stop } << RunPhase::Stopped
                                 << QStringLiteral("bAbbruch bEINTRAGEN eHindPkt") << false << false
                                 << QStringLiteral("bEINTRAGEN");
        QTest::newRow("Entered") << Route { Command::Start, Command::Stop, Command::Enter }
                                 << RunPhase::Entered << QStringLiteral("bTimer bSTART bRESET bCFG") << false
                                 << false << QStringLiteral("bTimer");
        // Elimination leads from Running straight to Entered, without a Stop or an Enter in the
        // route.
        QTest::newRow("Entered by elimination")
            << Route { Command::Start, Command::Eliminate } << RunPhase::Entered
            << QStringLiteral("bTimer bSTART bRESET bCFG") << false << false << QStringLiteral("bTimer");
        QTest::newRow("reset") << Route { Command::Start, Command::Stop, Command::Enter, Command::Reset }
                               << RunPhase::Idle << setupIdle << false << false << QStringLiteral("cbStartN");
    }
    void controlsInEachPhase()
    {
        QFETCH(Route, route);
        QFETCH(RunPhase, phase);
        QFETCH(QString, enabled);
        QFETCH(bool, clockRuns);
        QFETCH(bool, halted);
        QFETCH(QString, focus);

        // The whole route runs twice, first by keys and then by mouse, each time on a new window
        // so that nothing carries over. A failed QCOMPARE leaves the function, so a failure in the
        // key pass means the mouse pass is not run.
        for (const bool byMouse : { false, true }) {
            MainWindowFixture f;
            f.open();
            for (Command command : route) {
                give(f, command, byMouse);
                // Lets time pass after every command, so the checks see a phase that has been
                // running for a while and not just its first instant.
                f.advance(1500);
            }
            const MainControls& ui = f.window->controls();
            QCOMPARE(f.phase(), phase);
            QCOMPARE(enabledControls(f), enabled);
            QCOMPARE(ui.Clock->isActive(), clockRuns);
            QCOMPARE(ui.bHF->isLatched(), halted);
            // The partners of the enabled controls.
            QCOMPARE(ui.mTimer->isEnabled(), ui.bTimer->isEnabled());
            QCOMPARE(ui.mStart->isEnabled(), ui.bSTART->isEnabled());
            QCOMPARE(ui.mStop->isEnabled(), ui.bSTOP->isEnabled());
            QCOMPARE(ui.mAbbruch->isEnabled(), ui.bAbbruch->isEnabled());
            QCOMPARE(ui.mEintragen->isEnabled(), ui.bEINTRAGEN->isEnabled());
            QCOMPARE(ui.bStrafsek8->isEnabled(), ui.bStrafsek6->isEnabled());
            QCOMPARE(ui.bStrafsek10->isEnabled(), ui.bStrafsek6->isEnabled());
            QCOMPARE(ui.cbPlus->isEnabled(), ui.eHindPkt->isEnabled());
            QCOMPARE(ui.eStrafPkt->isEnabled(), ui.eHindPkt->isEnabled());
            QCOMPARE(ui.bDB->isEnabled(), ui.bCFG->isEnabled());
            // Face colours: yellow, green, red, orange and black when enabled, the button face when not.
            const QColor face = QApplication::palette().color(QPalette::Button);
            QCOMPARE(ui.bTimer->faceColor(), ui.bTimer->isEnabled() ? QColor(0xFF, 0xFF, 0) : face);
            QCOMPARE(ui.bSTART->faceColor(), ui.bSTART->isEnabled() ? QColor(0, 0x80, 0) : face);
            QCOMPARE(ui.bSTOP->faceColor(), ui.bSTOP->isEnabled() ? QColor(0xFF, 0, 0) : face);
            QCOMPARE(ui.bEINTRAGEN->faceColor(), ui.bEINTRAGEN->isEnabled() ? QColor(0, 0x80, 0xFF) : face);
            QCOMPARE(ui.bRESET->faceColor(), ui.bRESET->isEnabled() ? QColor(0, 0, 0) : face);
            // Unlike the other faces, this one is expected to keep the plain button colour whether
            // the button is enabled or not.
            QCOMPARE(ui.bAbbruch->faceColor(), face);
            if (!focus.isEmpty())
                QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        }
    }

    // Keys whose command is not available leave the run as it is.
    void unavailableKeysDoNothing_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<int>("key");

        // One route per phase, named after the phase it ends in. The rows below pair it with keys
        // that must have no effect there.
        const Route idle {};
        const Route countdown { Command::Timer };
        const Route running { Command::Start };
        const Route halted { Command::Start, Command::Halt };
        const Route stopped { Command::Start, Command::Stop };
        const Route entered { Command::Start, Command::Stop, Command::Enter };
        QTest::newRow("Idle F7") << idle << int(Qt::Key_F7);
        QTest::newRow("Idle F9") << idle << int(Qt::Key_F9);
        QTest::newRow("Idle F11") << idle << int(Qt::Key_F11);
        QTest::newRow("Idle F12") << idle << int(Qt::Key_F12);
        QTest::newRow("Countdown F4") << countdown << int(Qt::Key_F4);
        QTest::newRow("Countdown F7") << countdown << int(Qt::Key_F7);
        QTest::newRow("Countdown F9") << countdown << int(Qt::Key_F9);
        QTest::newRow("Countdown F12") << countdown << int(Qt::Key_F12);
        QTest::newRow("Running F4") << running << int(Qt::Key_F4);
        QTest::newRow("Running F5") << running << int(Qt::Key_F5);
        QTest::newRow("Running F12") << running << int(Qt::Key_F12);
        QTest::newRow("Halted F9") << halted << int(Qt::Key_F9);
        QTest::newRow("Halted F5") << halted << int(Qt::Key_F5);
        QTest::newRow("Stopped F4") << stopped << int(Qt::Key_F4);
        QTest::newRow("Stopped F5") << stopped << int(Qt::Key_F5);
        QTest::newRow("Stopped F7") << stopped << int(Qt::Key_F7);
        QTest::newRow("Stopped F9") << stopped << int(Qt::Key_F9);
        QTest::newRow("Entered F7") << entered << int(Qt::Key_F7);
        QTest::newRow("Entered F9") << entered << int(Qt::Key_F9);
        QTest::newRow("Entered F11") << entered << int(Qt::Key_F11);
        QTest::newRow("Entered F12") << entered << int(Qt::Key_F12);
    }
    void unavailableKeysDoNothing()
    {
        QFETCH(Route, route);
        QFETCH(int, key);
        MainWindowFixture f;
        f.open();
        for (Command command : route)
            give(f, command, false);
        // Moves the clock away from the moment of the last command. A key that wrongly started or
        // stopped the run again would then record a different tick and be caught below.
        f.advance(2000);
        // Has to be a copy. A reference would follow the live state, and the comparisons below
        // would compare it with itself. The state after the key can be a reference because nothing
        // changes it any more.
        const RunState before = f.window->runState();
        const int rows = f.window->controls().SortGrid1->rowCount();
        // The key must be silent too, so the number of sounds played so far is kept for
        // comparison.
        const int sounds = int(f.fake.sound.played.size());
        f.key(Qt::Key(key));
        const RunState& after = f.window->runState();
        QCOMPARE(after.Phase, before.Phase);
        QCOMPARE(after.StartTick, before.StartTick);
        QCOMPARE(after.StopTick, before.StopTick);
        QCOMPARE(f.window->controls().SortGrid1->rowCount(), rows);
        QCOMPARE(int(f.fake.sound.played.size()), sounds);
    }

    void soundsOfTheCommands()
    {
        MainWindowFixture f;
        f.open();
        const Settings& s = f.window->settings();
        // F7 appears twice, to halt and to continue. STOP needs a running clock, so leaving out
        // the second F7 would make F9 ineffective.
        for (Qt::Key key : { Qt::Key_F4, Qt::Key_F5, Qt::Key_F7, Qt::Key_F7, Qt::Key_F9, Qt::Key_F12 }) {
            f.key(key);
            f.advance(1000);
        }
        // Six keys leave five sounds. F7 gives Sound1 both times, and F9 and F12 together add just
        // Sound4.
        QCOMPARE(f.fake.sound.played, (QStringList { s.Sound0, s.Sound3, s.Sound1, s.Sound1, s.Sound4 }));
        QVERIFY(!f.fake.sound.waited.contains(true));
        // Empties the record so that the next comparison covers only the following two keys. The
        // first run has been entered by now, so F5 can start another without a reset.
        f.fake.sound.played.clear();
        f.key(Qt::Key_F5);
        f.key(Qt::Key_F11);
        QCOMPARE(f.fake.sound.played, (QStringList { s.Sound3, s.Sound2 }));
        // The default sounds are the generated media of the data folder.
        QCOMPARE(s.Sound0, f.paths.dataFolder + QStringLiteral("/media/chimes.wav"));
    }

    void soundsOffOrEmptyPlayNothing()
    {
        MainWindowFixture f;
        f.open();
        // Settings are changed after the window is open, so this also requires that they take
        // effect at once. First a single sound is emptied with sound still on; then sound is
        // switched off while Sound1 keeps its name.
        f.window->settings().Sound3.clear();
        f.key(Qt::Key_F5);
        QVERIFY(f.fake.sound.played.isEmpty());
        f.window->settings().Sound = false;
        f.key(Qt::Key_F7);
        QVERIFY(f.fake.sound.played.isEmpty());
    }

    // A halt freezes the reading and does not count; the clock goes on from where it stood.
    void haltAndContinue()
    {
        MainWindowFixture f;
        f.open();
        f.key(Qt::Key_F5);
        f.advance(30000);
        f.key(Qt::Key_F7);
        const auto& digits = f.window->controls().display.digits;
        // Joins the digit values from left to right without a decimal sign. The last two are
        // hundredths, so 30 seconds read "03000". The digits are read afresh at each call.
        const auto reading = [&] {
            QString text;
            for (const auto* d : digits)
                text += QString::number(d->property("value").toInt());
            return text;
        };
        QCOMPARE(reading(), QStringLiteral("03000"));
        f.advance(10000);
        QCOMPARE(reading(), QStringLiteral("03000"));
        f.key(Qt::Key_F7);
        // 30.00 s before the halt plus 1.23 s after it give 31.23 s; the ten seconds in between
        // are left out.
        f.advance(1230);
        QCOMPARE(reading(), QStringLiteral("03123"));
        f.key(Qt::Key_F7); // a second halt in the same run
        f.advance(5000);
        f.key(Qt::Key_F7);
        f.advance(1000);
        f.key(Qt::Key_F9);
        // The second halt of five seconds is left out too: 30,000 + 1,230 + 1,000 = 32,230 ms,
        // although 47,230 ms have passed since the START.
        QCOMPARE(reading(), QStringLiteral("03223"));
        f.key(Qt::Key_F12);
        // cell() takes the column first, then the row. Row 1 holds the first entry and column 8
        // its time, written with a decimal comma.
        QCOMPARE(f.window->controls().SortGrid1->cell(8, 1), QStringLiteral("32,23"));
    }

    void eliminationInEachPhase_data()
    {
        QTest::addColumn<Route>("route");
        QTest::newRow("running") << Route { Command::Start };
        QTest::newRow("halted") << Route { Command::Start, Command::Halt };
        QTest::newRow("stopped") << Route { Command::Start, Command::Stop };
        // Elimination is also possible before the START, while the countdown is still running.
        QTest::newRow("countdown") << Route { Command::Timer };
    }
    void eliminationInEachPhase()
    {
        QFETCH(Route, route);
        MainWindowFixture f;
        f.open();
        for (Command command : route) {
            give(f, command, false);
            f.advance(4000);
        }
        f.key(Qt::Key_F11);
        const SortGrid* grid = f.window->controls().SortGrid1;
        QCOMPARE(grid->cell(7, 1), QStringLiteral("EL"));
        QCOMPARE(grid->cell(8, 1), QStringLiteral("EL"));
        QCOMPARE(grid->cell(9, 1), QStringLiteral("EL"));
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("ELIMINIERT"));
        QCOMPARE(f.phase(), RunPhase::Entered);
        // A STOP after the elimination must change nothing. The row count of 2 shows that the run
        // was entered once and not a second time.
        f.key(Qt::Key_F9);
        QCOMPARE(f.phase(), RunPhase::Entered);
        QCOMPARE(grid->rowCount(), 2);
    }

    void entryGivesPointsAndPlace()
    {
        MainWindowFixture f;
        f.open();
        f.key(Qt::Key_F5);
        // Ctrl with a digit adds that many penalty points during a run. The expected total is 3,
        // so the time of 65.23 s adds none here.
        f.key(Qt::Key_3, Qt::ControlModifier);
        f.advance(65230);
        f.key(Qt::Key_F9);
        f.key(Qt::Key_F12);
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:3   Rang:1"));
    }

    // A failed entry reports, adds nothing, and leaves EINTRAGEN available.
    void entryWithNoNumberInAPenaltyField()
    {
        MainWindowFixture f;
        f.open();
        f.key(Qt::Key_F5);
        f.advance(5000);
        f.key(Qt::Key_F9);
        // Empties the field, which leaves text that cannot be read as a number, unlike "0".
        f.window->controls().eHindPkt->setText(QString());
        f.key(Qt::Key_F12);
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QCOMPARE(f.phase(), RunPhase::Stopped);
        QVERIFY(f.window->controls().mEintragen->isEnabled());
        QVERIFY(f.window->controls().SortGrid1->cell(8, 1).isEmpty());
        // With a number in the field the same run can be entered by pressing F12 again; neither a
        // new START nor a new STOP is needed.
        f.window->controls().eHindPkt->setText(QStringLiteral("2"));
        f.key(Qt::Key_F12);
        QCOMPARE(f.phase(), RunPhase::Entered);
        QCOMPARE(f.window->controls().SortGrid1->cell(7, 1), QStringLiteral("2"));
    }

    // TIMER straight after an entry keeps the competitor; the reset is no longer available.
    void timerAfterEntryWithoutReset()
    {
        MainWindowFixture f;
        f.open();
        MainControls& ui = f.window->controls();
        ui.ePferd->setText(QStringLiteral("Rot"));
        f.key(Qt::Key_F5);
        f.key(Qt::Key_F9);
        f.key(Qt::Key_F12);
        QVERIFY(ui.bRESET->isEnabled());
        f.key(Qt::Key_F4);
        QCOMPARE(f.phase(), RunPhase::Countdown);
        QCOMPARE(ui.ePferd->text(), QStringLiteral("Rot"));
        QVERIFY(!ui.bRESET->isEnabled());
    }

    void resetPreparesTheNextCompetitor()
    {
        MainWindowFixture f;
        f.open();
        MainControls& ui = f.window->controls();
        ui.cbStartN->setEditText(QStringLiteral("7"));
        ui.ePferd->setText(QStringLiteral("Rot"));
        f.key(Qt::Key_F5);
        f.key(Qt::Key_2, Qt::ControlModifier);
        f.advance(3000);
        f.key(Qt::Key_F9);
        f.key(Qt::Key_F12);
        // A real click on the button, since the reset has no key in the command table.
        QTest::mouseClick(ui.bRESET, Qt::LeftButton);
        QCOMPARE(f.phase(), RunPhase::Idle);
        QCOMPARE(ui.cbStartN->currentText(), QString());
        QCOMPARE(ui.ePferd->text(), QString());
        QCOMPARE(ui.eHindPkt->text(), QStringLiteral("0"));
        QVERIFY(f.window->runState().ResultMessage.isEmpty());
        // Besides the fields, the run state has to be cleared: no result text remains and the
        // active colour role is that of the timer again.
        QCOMPARE(f.window->runState().ActiveRole, ColourRole::RoleTimer);
        // The display shows the countdown length again.
        QCOMPARE(ui.display.digits[1]->property("value").toInt(), 6);
        QCOMPARE(ui.display.digits[2]->property("value").toInt(), 0);
    }

    // The barriers: TIMER arms the start barrier, START disarms it; F2 and F3 toggle.
    void barrierArming()
    {
        MainWindowFixture f;
        f.open();
        // A reference to the live state, so each check below sees the effect of the key just
        // before it.
        const RunState& state = f.window->runState();
        const MainControls& ui = f.window->controls();
        f.key(Qt::Key_F4);
        QVERIFY(state.StartBarrierArmed);
        QCOMPARE(ui.Led1->color(), QColor(0, 0xFF, 0));
        f.key(Qt::Key_F5);
        QVERIFY(!state.StartBarrierArmed);
        QCOMPARE(ui.Led1->color(), QColor(0xFF, 0, 0));
        // The stop barrier is armed by hand while the run is under way, and F9 must disarm it just
        // as F5 did with the start barrier.
        f.key(Qt::Key_F3);
        QVERIFY(state.StopBarrierArmed);
        f.key(Qt::Key_F9);
        QVERIFY(!state.StopBarrierArmed);
        f.key(Qt::Key_F2);
        QVERIFY(state.StartBarrierArmed);
    }

    // Without a countdown F4 does nothing; the TIMER button and "Eliminieren" are hidden.
    void noCountdown()
    {
        MainWindowFixture f;
        // The stored settings must be in place before open(), and setExists(true) marks them as
        // present. Timer set to 0 is what removes the countdown.
        f.fake.settings.setExists(true);
        for (const char* name : { "Port1", "Alg1", "Port2", "Alg2" })
            f.fake.settings.values.insert(QLatin1String(name), 0);
        f.fake.settings.values.insert(QStringLiteral("Timer"), 0);
        f.open();
        const MainControls& ui = f.window->controls();
        QVERIFY(ui.bTimer->isHidden());
        QVERIFY(ui.cbEliminieren->isHidden());
        for (const auto* d : ui.display.digits)
            QCOMPARE(d->property("value").toInt(), 0);
        f.key(Qt::Key_F4);
        QCOMPARE(f.phase(), RunPhase::Idle);
        f.key(Qt::Key_F5);
        f.key(Qt::Key_F9);
        f.key(Qt::Key_F12);
        // With a countdown the focus goes to bTimer after an entry; here that button is hidden, so
        // bSTART gets it. The cast gives both sides of QCOMPARE the same pointer type.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui.bSTART));
    }

    // Command keys take precedence over the focused field.
    void ctrlLeftInATextFieldGoesToTheCommand()
    {
        MainWindowFixture f;
        f.open();
        MainControls& ui = f.window->controls();
        ui.ePferd->setText(QStringLiteral("Team Rot"));
        ui.ePferd->setFocus();
        // Puts the caret at the end of the eight characters. If the field itself handled
        // Ctrl+Left, the caret would jump back a word to position 5, so a position of 8 proves
        // that the field did not get the key.
        ui.ePferd->setCursorPosition(8);
        // While no run is under way "+4" adds nothing, and the caret stays all the same.
        f.key(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(ui.ePferd->cursorPosition(), 8);
        QCOMPARE(ui.eHindPkt->text(), QStringLiteral("0"));
        QTest::keyClick(f.window.get(), Qt::Key_F5);
        // START moves the focus to bSTOP, so the field has to be focused again for the key to
        // reach the window through it.
        ui.ePferd->setFocus();
        ui.ePferd->setCursorPosition(8);
        f.key(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(ui.eHindPkt->text(), QStringLiteral("4"));
        QCOMPARE(ui.ePferd->cursorPosition(), 8);
        QCOMPARE(ui.ePferd->text(), QStringLiteral("Team Rot"));
        // The numeric keypad's 9 with NumLock off.
        QTest::keyClick(ui.ePferd, Qt::Key_PageUp, Qt::ControlModifier | Qt::KeypadModifier);
        // Adds 9 to the 4 already there. The key is recognised by its place on the keypad,
        // although with NumLock off it arrives as Page Up.
        QCOMPARE(ui.eHindPkt->text(), QStringLiteral("13"));
    }

private:
    // Lives as long as the test object and is deleted with it, along with whatever the tests wrote
    // there.
    QTemporaryDir m_workDir;
};

// Creates the QApplication that the widgets need and runs the tests. The class is declared in a
// source file, so the moc output has to be included after it.
QTEST_MAIN(TestRunCommands)
#include "TestRunCommands.moc"
