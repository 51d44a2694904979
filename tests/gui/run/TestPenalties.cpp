// The penalties on the real main window: obstacle faults by keys and the list,
// penalty seconds while halted, time points beyond the allowed time, and the
// penalty sum for the second monitor.
#include "../MainWindowFixture.h"
#include "SevenSegmentDigit.h"
#include "run/ShortcutPrecedence.h"
#include "settings/Settings.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

using namespace kelvaro;

namespace {

const QColor Green(0, 0xFF, 0);
const QColor Red(0xFF, 0, 0);

enum class Phase { Idle, Countdown, Running, Halted, Stopped, Entered };

// Walks a run into a phase by the operator's keys; the clock stands at 30,00 s
// in Halted and Stopped.
void enter(MainWindowFixture& f, Phase phase)
{
    switch (phase) {
    case Phase::Idle:
        return;
    case Phase::Countdown:
        f.key(Qt::Key_F4);
        f.advance(1000);
        return;
    case Phase::Running:
    case Phase::Halted:
    case Phase::Stopped:
    case Phase::Entered:
        f.key(Qt::Key_F5);
        f.advance(30000);
        break;
    }
    if (phase == Phase::Halted)
        f.key(Qt::Key_F7);
    if (phase == Phase::Stopped || phase == Phase::Entered)
        f.key(Qt::Key_F9);
    if (phase == Phase::Entered)
        f.key(Qt::Key_F12);
}

// The reading of the main window's clock as "hhh,hh".
QString reading(MainWindowFixture& f)
{
    QString text;
    const TimeDisplay& d = f.window->controls().display;
    for (std::size_t i = 0; i < 5; ++i) {
        if (i == 3)
            text += QLatin1Char(',');
        text += QString::number(d.digits[i]->value());
    }
    return text;
}

template <typename Change> void presetSettings(MainWindowFixture& f, Change change)
{
    Settings s = Settings::defaults(f.paths.mediaFolder());
    change(s);
    QVERIFY(WriteSettings(f.fake.settings, s));
}

// A key press that the keyboard repeats while the key is held.
void repeatedPress(QWidget* target, Qt::Key key)
{
    QTest::simulateEvent(target, false, key, Qt::NoModifier, QString(), true);
    QTest::simulateEvent(target, true, key, Qt::NoModifier, QString(), true);
}

QWidget* keyTarget(MainWindowFixture& f)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : f.window.get();
}

} // namespace

namespace {
// The window open with a run started (F5): its obstacle-fault field "Hind.:".
QLineEdit* obstacleFaultsOfARun(kelvaro::MainWindowFixture& f)
{
    f.open();
    f.key(Qt::Key_F5);
    return f.window->controls().eHindPkt;
}
} // namespace

class TestPenalties : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir::setCurrent(m_workDir.path()); }

    // +1 to +9 by Ctrl and a digit and by the numeric keypad with NumLock off,
    // from START until EINTRAGEN only.
    void obstacleFaultKeys_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("adds");
        QTest::newRow("Idle") << Phase::Idle << false;
        QTest::newRow("Countdown") << Phase::Countdown << false;
        QTest::newRow("Running") << Phase::Running << true;
        QTest::newRow("Halted") << Phase::Halted << true;
        QTest::newRow("Stopped") << Phase::Stopped << true;
        QTest::newRow("Entered") << Phase::Entered << false;
    }
    void obstacleFaultKeys()
    {
        QFETCH(Phase, phase);
        QFETCH(bool, adds);
        MainWindowFixture f;
        f.open();
        enter(f, phase);
        QLineEdit* field = f.window->controls().eHindPkt;
        const QString before = field->text();

        const Qt::Key digits[] = { Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6,
            Qt::Key_7, Qt::Key_8, Qt::Key_9 };
        // With NumLock off; the keypad's 5 is then KP_Begin, which Qt reports as Clear.
        const Qt::Key keypad[] = { Qt::Key_End, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Clear,
            Qt::Key_Right, Qt::Key_Home, Qt::Key_Up, Qt::Key_PageUp };
        int total = 0;
        for (int amount = 1; amount <= 9; ++amount) {
            using Press = std::pair<Qt::Key, Qt::KeyboardModifiers>;
            for (const auto& [key, modifiers] : { Press { digits[amount - 1], Qt::ControlModifier },
                     Press { keypad[amount - 1], Qt::ControlModifier | Qt::KeypadModifier } }) {
                f.key(key, modifiers);
                if (adds)
                    total += amount;
                const QString expected = adds ? QString::number(total) : before;
                if (field->text() != expected)
                    QFAIL(qPrintable(QStringLiteral("+%1 (key %2): field %3, expected %4")
                                         .arg(amount)
                                         .arg(QKeySequence(QKeyCombination(modifiers, key)).toString())
                                         .arg(field->text(), expected)));
            }
        }
        if (adds)
            QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:90"));
        QCOMPARE(f.fake.prompts.errors, QStringList());
    }

    // The keys take precedence over a text field that has the focus.
    void obstacleFaultKeyInATextField()
    {
        MainWindowFixture f;
        f.open();
        QLineEdit* team = f.window->controls().ePferd;
        QTest::keyClicks(team, QStringLiteral("Blitz"));
        f.key(Qt::Key_F5);
        team->setFocus();
        team->setCursorPosition(3);
        f.key(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(f.window->controls().eHindPkt->text(), QStringLiteral("4"));
        QCOMPARE(team->cursorPosition(), 3);
        QCOMPARE(team->text(), QStringLiteral("Blitz"));
    }

    // The list beside the field adds its item's amount and keeps showing it.
    void obstacleFaultList_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("faults");
        QTest::newRow("+1") << 0 << "1";
        QTest::newRow("+3") << 2 << "3";
        QTest::newRow("+5") << 4 << "5";
    }
    void obstacleFaultList()
    {
        QFETCH(int, item);
        QFETCH(QString, faults);
        MainWindowFixture f;
        f.open();
        f.key(Qt::Key_F5);
        QComboBox* list = f.window->controls().cbPlus;
        list->showPopup();
        QAbstractItemView* view = list->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // The operator highlights the item in the open list and takes it.
        view->setCurrentIndex(view->model()->index(item, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(!view->isVisible());
        QCOMPARE(f.window->controls().eHindPkt->text(), faults);
        QCOMPARE(list->currentText(), list->itemText(item));
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:") + faults);
    }

    // A field that does not hold a whole number: a clear message, the field as it was.
    void notAWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byList");
        QTest::addColumn<QString>("message"); // the sum after typing
        QTest::newRow("1,5 and Ctrl+3") << "1,5" << false << "Strafpunkte:1,5";
        QTest::newRow("1,5 and the list") << "1,5" << true << "Strafpunkte:1,5";
        // An emptied field has no sum: the message keeps what it had.
        QTest::newRow("emptied and Ctrl+3") << "" << false << "Strafpunkte:2";
    }
    void notAWholeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byList);
        QFETCH(QString, message);
        MainWindowFixture f;
        f.open();
        f.key(Qt::Key_F5);
        f.key(Qt::Key_2, Qt::ControlModifier);
        QLineEdit* field = f.window->controls().eHindPkt;
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), typed);
        QCOMPARE(f.window->runState().ResultMessage, message);

        if (byList)
            QTest::keyClick(f.window->controls().cbPlus, Qt::Key_Down);
        else
            f.key(Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(field->text(), typed);
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        const QString error = f.fake.prompts.errors.first();
        QVERIFY2(error.contains(QStringLiteral("Hind.:")) && error.contains(QStringLiteral("ganze Zahl")),
            qPrintable(error));
        if (!typed.isEmpty())
            QVERIFY2(error.contains(typed), qPrintable(error));
        QCOMPARE(f.window->runState().ResultMessage, message);
    }

    // The penalty fields take digits, the decimal comma or point, and editing keys.
    void typingIntoPenaltyFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "12"
                                << "12";
        QTest::newRow("letters and signs dropped") << "1a-2 b+"
                                                   << "12";
        QTest::newRow("comma and point") << "1,5.2"
                                         << "1,5.2";
    }
    void typingIntoPenaltyFields()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        MainWindowFixture f;
        QLineEdit* field = obstacleFaultsOfARun(f);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), kept);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), kept.chopped(1));
    }

    // Text pasted or dropped into "Hind.:" is filtered like typed text.
    void pastedTextIsFiltered()
    {
        MainWindowFixture f;
        QLineEdit* field = obstacleFaultsOfARun(f);
        field->setFocus();
        field->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("1a-2 b+"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QStringLiteral("12"));
        field->setCursorPosition(1);
        field->insert(QStringLiteral("x3,y")); // what a drop inserts
        QCOMPARE(field->text(), QStringLiteral("13,2"));
    }

    // A number beyond the field's range says so, and no sum grows beyond what the next command
    // reads; the field keeps its text.
    void tooLarge_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::newRow("beyond 32 bits") << "99999999999" << int(Qt::Key_1);
        QTest::newRow("sum beyond 32 bits") << "2147483647" << int(Qt::Key_1);
        QTest::newRow("sum beyond 32 bits by 9") << "2147483640" << int(Qt::Key_9);
    }
    void tooLarge()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        MainWindowFixture f;
        QLineEdit* field = obstacleFaultsOfARun(f);
        field->setText(text);
        f.key(Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(field->text(), text);
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QVERIFY2(f.fake.prompts.errors.first().contains(QStringLiteral("zu groß")),
            qPrintable(f.fake.prompts.errors.first()));
    }

    // The narrow time-points field shows the start of its value.
    void timePointsShowTheirStart()
    {
        MainWindowFixture f;
        f.open();
        QLineEdit* field = f.window->controls().ePktSek;
        field->setText(QStringLiteral("55,25"));
        QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(field->font().capitalization(), QFont::AllUppercase);
    }

    // +6, +8, +10 by key and by button: nothing while the clock runs; while halted
    // the field, the halted reading, and the clock after continue.
    void penaltySeconds_data()
    {
        QTest::addColumn<bool>("halted");
        QTest::addColumn<int>("key"); // Qt::Key_unknown: by the button
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("seconds");

        QTest::newRow("F6 running") << false << int(Qt::Key_F6) << QString() << 6;
        QTest::newRow("F8 running") << false << int(Qt::Key_F8) << QString() << 8;
        QTest::newRow("F10 running") << false << int(Qt::Key_F10) << QString() << 10;
        QTest::newRow("+6 button running") << false << int(Qt::Key_unknown) << "bStrafsek6" << 6;
        QTest::newRow("F6 halted") << true << int(Qt::Key_F6) << QString() << 6;
        QTest::newRow("F8 halted") << true << int(Qt::Key_F8) << QString() << 8;
        QTest::newRow("F10 halted") << true << int(Qt::Key_F10) << QString() << 10;
        QTest::newRow("+6 button halted") << true << int(Qt::Key_unknown) << "bStrafsek6" << 6;
        QTest::newRow("+8 button halted") << true << int(Qt::Key_unknown) << "bStrafsek8" << 8;
        QTest::newRow("+10 button halted") << true << int(Qt::Key_unknown) << "bStrafsek10" << 10;
    }
    void penaltySeconds()
    {
        QFETCH(bool, halted);
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(int, seconds);
        MainWindowFixture f;
        f.open();
        enter(f, halted ? Phase::Halted : Phase::Running);
        QCOMPARE(reading(f), QStringLiteral("030,00"));

        if (key == Qt::Key_unknown)
            QTest::mouseClick(f.find<QPushButton>(button.toLatin1().constData()), Qt::LeftButton);
        else
            f.key(Qt::Key(key));

        const int added = halted ? seconds : 0;
        const MainControls& ui = f.window->controls();
        QCOMPARE(ui.eStrafPkt->text(), QString::number(added));
        QCOMPARE(reading(f), QStringLiteral("%1,00").arg(30 + added, 3, 10, QLatin1Char('0')));
        // Penalty seconds are in the time, not in the points.
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:0"));

        if (halted)
            f.key(Qt::Key_F7);
        f.advance(1000);
        QCOMPARE(reading(f), QStringLiteral("%1,00").arg(31 + added, 3, 10, QLatin1Char('0')));
        f.key(Qt::Key_F9);
        const RunState& state = f.window->runState();
        QCOMPARE(tickDifference(state.StopTick, state.StartTick), (31 + added) * 1000);
    }

    // A held F8 gives its penalty once; a second press gives it again.
    void heldKeyGivesItsPenaltyOnce()
    {
        MainWindowFixture f;
        f.open();
        enter(f, Phase::Halted);
        QWidget* target = keyTarget(f);
        QTest::keyPress(target, Qt::Key_F8);
        for (int i = 0; i < 30; ++i)
            repeatedPress(target, Qt::Key_F8);
        QTest::keyRelease(target, Qt::Key_F8);
        QCOMPARE(f.window->controls().eStrafPkt->text(), QStringLiteral("8"));
        QCOMPARE(reading(f), QStringLiteral("038,00"));

        f.key(Qt::Key_F8);
        QCOMPARE(f.window->controls().eStrafPkt->text(), QStringLiteral("16"));
        QCOMPARE(reading(f), QStringLiteral("046,00"));
    }

    // Under X11 a repeat can arrive as a release and a new press at the same moment, not flagged
    // as a repeat. Such a press gives nothing; a press after a real pause gives the penalty again.
    void unflaggedRepeatGivesNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("amount");
        QTest::newRow("F6") << int(Qt::Key_F6) << 6;
        QTest::newRow("F8") << int(Qt::Key_F8) << 8;
        QTest::newRow("F10") << int(Qt::Key_F10) << 10;
    }
    void unflaggedRepeatGivesNothing()
    {
        QFETCH(int, key);
        QFETCH(int, amount);
        MainWindowFixture f;
        f.open();
        enter(f, Phase::Halted);
        // Key events through the window, as the window system delivers them, with their times.
        QWindow* window = f.window->windowHandle();
        const auto k = Qt::Key(key);
        QTest::keyPress(window, k);
        for (int i = 0; i < 20; ++i) {
            QTest::keyRelease(window, k);
            QTest::keyPress(window, k);
        }
        QTest::keyRelease(window, k);
        QCOMPARE(f.window->controls().eStrafPkt->text(), QString::number(amount));
        QTest::qWait(2 * ShortcutPrecedence::RepeatGapMs + 10);
        QTest::keyPress(window, k);
        QTest::keyRelease(window, k);
        QCOMPARE(f.window->controls().eStrafPkt->text(), QString::number(2 * amount));
    }

    // Penalty seconds that push the halted reading beyond the allowed time turn it
    // red and give time points at once.
    void penaltySecondsBeyondTheAllowedTime()
    {
        MainWindowFixture f;
        f.open();
        f.key(Qt::Key_F5);
        f.advance(115000);
        f.key(Qt::Key_F7);
        const TimeDisplay& d = f.window->controls().display;
        QCOMPARE(d.digits[2]->colorOn(), Green);
        f.key(Qt::Key_F10);
        QCOMPARE(reading(f), QStringLiteral("125,00"));
        for (const SevenSegmentDigit* digit : d.digits)
            QCOMPARE(digit->colorOn(), Red);
        for (const QLabel* label : { d.LabSec, d.Lab_sek, d.Lab_100 })
            QCOMPARE(label->palette().color(QPalette::WindowText), Red);
        QCOMPARE(f.window->controls().ePktSek->text(), QStringLiteral("1,25"));
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:1,25"));
    }

    // Time points in the field while the clock runs beyond the allowed time.
    void timePointsDuringARun_data()
    {
        QTest::addColumn<int>("elz");
        QTest::addColumn<int>("sekPachka");
        QTest::addColumn<int>("pktSek");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<QString>("points");

        QTest::newRow("120,00 s") << 120 << 100 << 25 << 120000 << "0";
        QTest::newRow("120,01 s") << 120 << 100 << 25 << 120010 << "0,25";
        QTest::newRow("121,00 s") << 120 << 100 << 25 << 121000 << "0,25";
        QTest::newRow("121,01 s") << 120 << 100 << 25 << 121010 << "0,5";
        QTest::newRow("125,50 s") << 120 << 100 << 25 << 125500 << "1,5";
        QTest::newRow("1,5 s blocks, 120,50 s") << 120 << 150 << 25 << 120500 << "0";
        QTest::newRow("1,5 s blocks, 120,51 s") << 120 << 150 << 25 << 120510 << "0,25";
        QTest::newRow("1,5 s blocks, 122,51 s") << 120 << 150 << 25 << 122510 << "0,5";
        QTest::newRow("no allowed time, 0,01 s") << 0 << 100 << 25 << 10 << "0,25";
        QTest::newRow("a point per block, 130,00 s") << 120 << 100 << 100 << 130000 << "10";
        // Blocks of 0,5 s or less are that many hundredths long; without a length there are no points.
        QTest::newRow("0,5 s blocks, 120,51 s") << 120 << 50 << 25 << 120510 << "0,5";
        QTest::newRow("0,01 s blocks, 120,05 s") << 120 << 1 << 25 << 120050 << "1,25";
        QTest::newRow("no block length") << 120 << 0 << 25 << 125000 << "0";
        QTest::newRow("negative block length") << 120 << -100 << 25 << 125000 << "0";
    }
    void timePointsDuringARun()
    {
        QFETCH(int, elz);
        QFETCH(int, sekPachka);
        QFETCH(int, pktSek);
        QFETCH(int, elapsed);
        QFETCH(QString, points);
        MainWindowFixture f;
        presetSettings(f, [&](Settings& s) {
            s.ELZ = elz;
            s.SekPachka = sekPachka;
            s.PktSek = pktSek;
        });
        f.open();
        f.key(Qt::Key_F5);
        f.advance(quint32(elapsed));
        QCOMPARE(f.window->controls().ePktSek->text(), points);
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:") + points);
        // Whatever the setting, the clock goes on.
        f.advance(1000);
        QVERIFY(f.window->controls().Clock->isActive());
        QCOMPARE(reading(f).left(3).toInt(), elapsed / 1000 + 1);
    }

    // 4 obstacle faults and 0,25 time points.
    void penaltySum()
    {
        MainWindowFixture f;
        f.open();
        f.key(Qt::Key_F5);
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:0"));
        f.advance(120010);
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:0,25"));
        f.key(Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:4,25"));
        // The points stay with the stopped reading; faults can still be added.
        f.advance(990);
        f.key(Qt::Key_F9);
        QCOMPARE(f.window->controls().ePktSek->text(), QStringLiteral("0,25"));
        f.key(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("Strafpunkte:5,25"));
    }

private:
    QTemporaryDir m_workDir;
};

QTEST_MAIN(TestPenalties)
#include "TestPenalties.moc"
