// The clock on the real main window and on an attached second set of digits:
// what the digits, the comma and the unit labels show, in which colours, and the
// sounds and commands of the countdown.
#include "../MainWindowFixture.h"

#include "SevenSegmentDigit.h"
#include "main/ClickPanel.h"
#include "monitor/SecondScreen.h"
#include "settings/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using namespace kelvaro;

namespace {

// The default display colours as the digits carry them.
const QColor Passive(0x40, 0x40, 0x40);
const QColor Yellow(0xFF, 0xFF, 0);
const QColor Green(0, 0xFF, 0);
const QColor Red(0xFF, 0, 0);

// A bare second window: five digits, the comma and the two unit labels, and
// what the main window pushed into its bands.
class MirrorScreen : public QWidget, public SecondScreen {
public:
    MirrorScreen()
    {
        resize(960, 400);
        for (int i = 0; i < 5; ++i) {
            auto* digit = new SevenSegmentDigit(this);
            digit->setObjectName(QStringLiteral("Digit%1").arg(i + 4));
            digit->setGeometry(10 + i * 190, 10, 180, 300);
            m_display.digits[std::size_t(i)] = digit;
        }
        m_display.LabSec = new QLabel(QStringLiteral(","), this);
        m_display.Lab_sek = new QLabel(QStringLiteral("Sek."), this);
        m_display.Lab_100 = new QLabel(QStringLiteral("1/100"), this);
    }

    TimeDisplay& timeDisplay() override { return m_display; }
    void setCompetitor(const QString& place, const QString& numberAndTeam, const QString& title1,
        const QString& title2, const QString& leader) override
    {
        competitor = { place, numberAndTeam, title1, title2, leader };
        ++pushes;
    }
    void setBottomBand(const QString& text) override { bottomBand = text; }

    QStringList competitor;
    int pushes = 0;
    QString bottomBand;

private:
    TimeDisplay m_display;
};

// Stores the default settings with a few changed, as the settings file would hold them.
template <typename Change> void presetSettings(MainWindowFixture& f, Change change)
{
    Settings s = Settings::defaults(f.paths.mediaFolder());
    change(s);
    QVERIFY(WriteSettings(f.fake.settings, s));
}

// The reading as "hhh,hh"; a digit value outside 0..9 in brackets.
QString reading(const TimeDisplay& d)
{
    QString text;
    for (std::size_t i = 0; i < 5; ++i) {
        if (i == 3)
            text += QLatin1Char(',');
        const int v = d.digits[i]->value();
        text += v >= 0 && v <= 9 ? QString::number(v) : QStringLiteral("(%1)").arg(v);
    }
    return text;
}

// The on-colour of each digit: "a" the active colour, "p" the passive one.
QString digitColours(const TimeDisplay& d, const QColor& active)
{
    QString text;
    for (const SevenSegmentDigit* digit : d.digits)
        text += digit->colorOn() == active ? QLatin1Char('a')
            : digit->colorOn() == Passive  ? QLatin1Char('p')
                                           : QLatin1Char('?');
    return text;
}

QColor labelColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// Both windows show the same reading in the same colours.
void verifyDisplays(const QList<TimeDisplay*>& displays, const QString& expected, const QString& colours,
    const QColor& active)
{
    for (const TimeDisplay* d : displays) {
        QCOMPARE(reading(*d), expected);
        QCOMPARE(digitColours(*d, active), colours);
        for (const QLabel* label : { d->LabSec, d->Lab_sek, d->Lab_100 })
            QCOMPARE(labelColour(label), active);
        for (const SevenSegmentDigit* digit : d->digits) {
            QCOMPARE(digit->colorOff(), QColor(Qt::black));
            QCOMPARE(digit->colorBackground(), QColor(Qt::black));
        }
    }
}

// Lets the clock timer tick every 10 ms up to `target` ms after `origin`.
void tickTo(MainWindowFixture& f, quint32 origin, quint32 target)
{
    while (f.fake.clock.now() - origin < target)
        f.advance(std::min<quint32>(10, target - (f.fake.clock.now() - origin)));
}

QStringList playedNames(const FakeSound& sound, qsizetype from = 0)
{
    QStringList names;
    for (qsizetype i = from; i < sound.played.size(); ++i)
        names << QFileInfo(sound.played[i]).fileName();
    return names;
}

} // namespace

class TestClockDisplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QDir::setCurrent(m_workDir.path()); }

    // A countdown of 60 s, ticking every 10 ms, on both windows.
    void countdown_data()
    {
        QTest::addColumn<bool>("eliminate");
        QTest::addColumn<int>("elapsed"); // ms since TIMER
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("colours");
        QTest::addColumn<QColor>("active");
        QTest::addColumn<QStringList>("sounds"); // played since TIMER
        QTest::addColumn<int>("phase");

        const QStringList none;
        const QStringList warned { QStringLiteral("10.wav") };
        const int countdown = int(RunPhase::Countdown);
        QTest::newRow("first tick") << false << 10 << "059,99"
                                    << "paaaa" << Yellow << none << countdown;
        QTest::newRow("10,01 s remain") << false << 49990 << "010,01"
                                        << "paaaa" << Yellow << none << countdown;
        QTest::newRow("10,00 s remain: warning") << false << 50000 << "010,00"
                                                 << "paaaa" << Red << warned << countdown;
        QTest::newRow("9,99 s remain") << false << 50010 << "009,99"
                                       << "ppaaa" << Red << warned << countdown;
        QTest::newRow("run out: START")
            << false << 60000 << "000,00"
            << "ppaaa" << Green << QStringList { QStringLiteral("10.wav"), QStringLiteral("start.wav") }
            << int(RunPhase::Running);
        QTest::newRow("counts up from the start")
            << false << 72340 << "012,34"
            << "paaaa" << Green << QStringList { QStringLiteral("10.wav"), QStringLiteral("start.wav") }
            << int(RunPhase::Running);
        QTest::newRow("Eliminieren: warning") << true << 50000 << "010,00"
                                              << "paaaa" << Red << warned << countdown;
        QTest::newRow("Eliminieren: run out")
            << true << 60000 << "000,00"
            << "ppaaa" << Red << QStringList { QStringLiteral("10.wav"), QStringLiteral("chord.wav") }
            << int(RunPhase::Entered);
        QTest::newRow("Eliminieren: the reading stands")
            << true << 65000 << "000,00"
            << "ppaaa" << Red << QStringList { QStringLiteral("10.wav"), QStringLiteral("chord.wav") }
            << int(RunPhase::Entered);
    }
    void countdown()
    {
        QFETCH(bool, eliminate);
        QFETCH(int, elapsed);
        QFETCH(QString, reading);
        QFETCH(QString, colours);
        QFETCH(QColor, active);
        QFETCH(QStringList, sounds);
        QFETCH(int, phase);

        MainWindowFixture f;
        presetSettings(f, [eliminate](Settings& s) { s.Eli = eliminate; });
        f.open();
        MirrorScreen second;
        f.window->clock().attachSecondScreen(&second);
        QCOMPARE(f.find<QCheckBox>("cbEliminieren")->isChecked(), eliminate);

        f.key(Qt::Key_F4);
        QCOMPARE(f.phase(), RunPhase::Countdown);
        const qsizetype soundsBefore = f.fake.sound.played.size();
        const quint32 origin = f.fake.clock.now();
        tickTo(f, origin, quint32(elapsed));

        QCOMPARE(int(f.phase()), phase);
        verifyDisplays({ &f.window->controls().display, &second.timeDisplay() }, reading, colours, active);
        QCOMPARE(playedNames(f.fake.sound, soundsBefore), sounds);
        if (sounds.contains(QStringLiteral("10.wav")))
            QVERIFY(f.fake.sound.played.contains(f.paths.programFolder + QStringLiteral("/10.wav")));
        if (eliminate && phase == int(RunPhase::Entered))
            QCOMPARE(f.window->runState().ResultMessage, QStringLiteral("ELIMINIERT"));
    }

    // The reading of a run counting up, on both windows.
    void countingUp_data()
    {
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("colours");
        QTest::addColumn<QColor>("active");

        QTest::newRow("9,99 s: two dim zeros") << 9999 << "009,99"
                                               << "ppaaa" << Green;
        QTest::newRow("10,00 s lights the tens") << 10000 << "010,00"
                                                 << "paaaa" << Green;
        QTest::newRow("100,00 s lights the hundreds") << 100000 << "100,00"
                                                      << "aaaaa" << Green;
        QTest::newRow("the allowed time exactly") << 120000 << "120,00"
                                                  << "aaaaa" << Green;
        QTest::newRow("9 ms beyond is no hundredth") << 120009 << "120,00"
                                                     << "aaaaa" << Green;
        QTest::newRow("one hundredth beyond") << 120010 << "120,01"
                                              << "aaaaa" << Red;
        // The hundreds digit holds 12 and shows 0: the reading is 034,56.
        QTest::newRow("1234,56 s") << 1234567 << "(12)34,56"
                                   << "aaaaa" << Red;
    }
    void countingUp()
    {
        QFETCH(int, elapsed);
        QFETCH(QString, reading);
        QFETCH(QString, colours);
        QFETCH(QColor, active);

        MainWindowFixture f;
        f.open();
        MirrorScreen second;
        f.window->clock().attachSecondScreen(&second);
        f.key(Qt::Key_F5);
        f.advance(quint32(elapsed));
        verifyDisplays({ &f.window->controls().display, &second.timeDisplay() }, reading, colours, active);
        // The clock goes on beyond the allowed time.
        QVERIFY(f.window->controls().Clock->isActive());
    }

    // The halt freezes the reading at its moment; STOPP shows the final time.
    void readingStandsWhileTheClockIsOff()
    {
        MainWindowFixture f;
        f.open();
        MirrorScreen second;
        f.window->clock().attachSecondScreen(&second);
        const QList<TimeDisplay*> both { &f.window->controls().display, &second.timeDisplay() };
        f.key(Qt::Key_F5);
        f.advance(29995);
        f.fake.clock.advance(5); // the halt comes between two ticks
        f.key(Qt::Key_F7);
        verifyDisplays(both, QStringLiteral("030,00"), QStringLiteral("paaaa"), Green);
        f.advance(10000);
        verifyDisplays(both, QStringLiteral("030,00"), QStringLiteral("paaaa"), Green);
        f.key(Qt::Key_F7);
        f.advance(4567);
        f.fake.clock.advance(3);
        f.key(Qt::Key_F9);
        verifyDisplays(both, QStringLiteral("034,57"), QStringLiteral("paaaa"), Green);
    }

    // The 10-second warning belongs to a running countdown: not to the idle reading
    // of a short countdown, and every TIMER starts in the timer colour.
    void warningBelongsToTheRunningCountdown()
    {
        MainWindowFixture f;
        presetSettings(f, [](Settings& s) {
            s.Timer = 5;
            s.ELZ = 1;
        });
        f.open();
        const QList<TimeDisplay*> main { &f.window->controls().display };
        const auto warnings = [&f] { return playedNames(f.fake.sound).count(QStringLiteral("10.wav")); };

        verifyDisplays(main, QStringLiteral("005,00"), QStringLiteral("ppaaa"), Yellow);
        QCOMPARE(warnings(), 0);

        f.key(Qt::Key_F4);
        quint32 origin = f.fake.clock.now();
        tickTo(f, origin, 10);
        verifyDisplays(main, QStringLiteral("004,99"), QStringLiteral("ppaaa"), Red);
        QCOMPARE(warnings(), 1);
        tickTo(f, origin, 3000);
        QCOMPARE(warnings(), 1);

        // Run out, beyond the allowed time, stopped and entered: the reading ends red.
        tickTo(f, origin, 5000);
        QCOMPARE(f.phase(), RunPhase::Running);
        f.advance(2000);
        f.key(Qt::Key_F9);
        f.key(Qt::Key_F12);
        QCOMPARE(f.phase(), RunPhase::Entered);
        verifyDisplays(main, QStringLiteral("002,00"), QStringLiteral("ppaaa"), Red);

        // TIMER straight after the entry: yellow again, and the warning comes again.
        f.key(Qt::Key_F4);
        origin = f.fake.clock.now();
        QCOMPARE(labelColour(f.window->controls().display.Lab_sek), Yellow);
        tickTo(f, origin, 10);
        QCOMPARE(warnings(), 2);
        verifyDisplays(main, QStringLiteral("004,99"), QStringLiteral("ppaaa"), Red);

        // The reset shows the countdown's length in the timer colour, without a warning.
        f.key(Qt::Key_F11);
        QCOMPARE(f.phase(), RunPhase::Entered);
        QTest::mouseClick(f.find<QWidget>("bRESET"), Qt::LeftButton);
        QCOMPARE(f.phase(), RunPhase::Idle);
        verifyDisplays(main, QStringLiteral("005,00"), QStringLiteral("ppaaa"), Yellow);
        QCOMPARE(warnings(), 2);
    }

    // The resolution from the settings at start-up, and set again with a second window attached.
    void resolution_data()
    {
        QTest::addColumn<int>("acc");
        QTest::addColumn<bool>("tenths");
        QTest::addColumn<bool>("hundredths");
        QTest::addColumn<QString>("unit"); // Lab_100, shown with the comma; empty: both hidden
        QTest::addColumn<int>("unitLeft");

        // Left edge of Lab_100: width of PanelLeft (432) + acc × 37 − 184.
        QTest::newRow("1/100 s") << 2 << true << true << "1/100" << 322;
        QTest::newRow("1/10 s") << 1 << true << false << "1/10" << 285;
        QTest::newRow("whole seconds") << 0 << false << false << QString() << 248;
        // A stored value beyond the list shows the nearest resolution.
        QTest::newRow("stored 7") << 7 << true << true << "1/100" << 322;
    }
    void resolution()
    {
        QFETCH(int, acc);
        QFETCH(bool, tenths);
        QFETCH(bool, hundredths);
        QFETCH(QString, unit);
        QFETCH(int, unitLeft);

        MainWindowFixture f;
        presetSettings(f, [acc](Settings& s) { s.Acc = acc; });
        f.open();
        MainControls& ui = f.window->controls();
        const QSize panel = ui.PanelTimer->size();
        const auto verify = [&](const TimeDisplay& d) {
            QCOMPARE(!d.digits[3]->isHidden(), tenths);
            QCOMPARE(!d.digits[4]->isHidden(), hundredths);
            QCOMPARE(!d.Lab_100->isHidden(), !unit.isEmpty());
            QCOMPARE(!d.LabSec->isHidden(), !unit.isEmpty());
            if (!unit.isEmpty())
                QCOMPARE(d.Lab_100->text(), unit);
            for (std::size_t i = 0; i < 3; ++i)
                QVERIFY(!d.digits[i]->isHidden());
            QVERIFY(!d.Lab_sek->isHidden());
        };
        verify(ui.display);
        QCOMPARE(ui.display.Lab_100->x(), unitLeft);
        QCOMPARE(ui.PanelTimer->size(), panel);

        // The settings dialog sets the resolution again: on both windows, from any other one.
        MirrorScreen second;
        f.window->clock().attachSecondScreen(&second);
        f.window->clock().SetResolution(2 - acc);
        f.window->clock().SetResolution(acc);
        verify(ui.display);
        verify(second.timeDisplay());
        QCOMPARE(ui.display.Lab_100->x(), unitLeft);
        QCOMPARE(ui.PanelTimer->size(), panel);

        // The clock still counts in hundredths behind what is shown.
        f.key(Qt::Key_F5);
        f.advance(12345);
        QCOMPARE(reading(second.timeDisplay()), QStringLiteral("012,34"));
    }

    // A click anywhere on the clock, its digits, its comma or its unit labels asks for TV mode.
    void clickOnTheClock_data()
    {
        QTest::addColumn<QString>("control");
        for (const char* name : { "PanelTimer", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "LabSec",
                 "Lab_sek", "Lab_100" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void clickOnTheClock()
    {
        QFETCH(QString, control);
        MainWindowFixture f;
        f.open();
        QWidget* target = f.find<QWidget>(control.toLatin1().constData());
        QSignalSpy clicks(&f.window->clock(), &ClockDisplay::PanelTimerClick);
        // Through the window, as the mouse reaches it.
        const QPoint at = target->mapTo(f.window.get(), target->rect().center());
        QTest::mouseClick(f.window->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(clicks.count(), 1);
    }

    // The competitor goes to the second window with the run commands, not while typing.
    void competitorGoesToTheSecondScreen()
    {
        MainWindowFixture f;
        f.open();
        MirrorScreen second;
        f.window->clock().attachSecondScreen(&second);
        const MainControls& ui = f.window->controls();
        QTest::keyClicks(ui.cbStartN->lineEdit(), QStringLiteral("7"));
        QTest::keyClicks(ui.ePferd, QStringLiteral("Blitz"));
        QTest::keyClicks(ui.editStartN, QStringLiteral("Au"));
        QTest::keyClicks(ui.eVerein, QStringLiteral("Anna"));
        QTest::keyClicks(ui.eFText1, QStringLiteral("Pokal"));
        QTest::keyClicks(ui.eFText2, QStringLiteral("Lauf 2"));
        QCOMPARE(second.pushes, 0);

        f.key(Qt::Key_F4);
        QCOMPARE(second.pushes, 1);
        QCOMPARE(second.competitor,
            QStringList({ QStringLiteral("Au"), QStringLiteral("7. Blitz"), QStringLiteral("Pokal"),
                QStringLiteral("Lauf 2"), QStringLiteral("Anna") }));
    }

private:
    QTemporaryDir m_workDir;
};

QTEST_MAIN(TestClockDisplay)
#include "TestClockDisplay.moc"
