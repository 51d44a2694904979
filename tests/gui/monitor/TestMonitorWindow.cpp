// The public's window on the real main window: when it shows and where, its
// layout on a 1080 and a 768 monitor, what the main window pushes into it, TV
// mode from its three commands, and a monitor that goes away while it shows.
#include "../MainWindowFixture.h"

#include "SevenSegmentDigit.h"
#include "main/ClickPanel.h"
#include "monitor/TFormMonitor2.h"
#include "settings/Settings.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

using namespace kelvaro;

namespace {

const QRect Operator(0, 0, 1280, 800);
const QRect FullHd(1280, 0, 1920, 1080);
const QRect Xga(1280, 0, 1024, 768);

// In the current folder by a relative name: the platform's arguments are separated by colons, so a
// Windows path with its drive letter would end at the drive.
QString screensFile()
{
    return QStringLiteral("kelvaro-monitor2-%1.json").arg(QCoreApplication::applicationPid());
}

} // namespace

class TestMonitorWindow : public QObject {
    Q_OBJECT

public:
    // Two screens for the offscreen platform, as the fake monitor list gives them.
    static void initMain()
    {
        QFile file(screensFile());
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the screens file");
        file.write(R"({"screens":[
            {"name":"S0","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96,"dpr":1},
            {"name":"S1","x":1280,"y":0,"width":1920,"height":1080,"logicalDpi":96,"dpr":1}]})");
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(screensFile()));
    }

private:
    // The main window on fake services with the given monitors and setting, then
    // the public's window as the program creates it.
    struct Windows {
        MainWindowFixture f;
        std::unique_ptr<TFormMonitor2> monitor;

        Windows(const QList<QRect>& monitors, int setting, int acc = 2)
        {
            f.fake.monitors.screens = monitors;
            Settings stored = Settings::defaults(f.paths.mediaFolder());
            stored.Monitor = setting;
            stored.Acc = acc;
            WriteSettings(f.fake.settings, stored);
            f.open();
            f.window->setSuppressWriteBack(true);
            monitor = std::make_unique<TFormMonitor2>(*f.window);
        }
        ~Windows() { monitor.reset(); }
        template <typename T> T* child(const char* name) const
        {
            T* c = monitor->findChild<T*>(QLatin1String(name));
            if (!c)
                qFatal("no control named %s", name);
            return c;
        }
        SevenSegmentDigit* digit(int n) const
        {
            return child<SevenSegmentDigit>(qPrintable(QStringLiteral("Digit%1").arg(n)));
        }
        QString band(const char* name) const { return child<QLabel>(name)->text(); }
    };

private slots:
    void cleanupTestCase() { QFile::remove(screensFile()); }

    // When the window shows and which monitor it covers, TV mode off and on.
    void placementStates_data()
    {
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<int>("setting");
        QTest::addColumn<QRect>("off");
        QTest::addColumn<QRect>("on");
        const QRect hidden;
        QTest::newRow("two, Monitor 1") << QList<QRect> { Operator, FullHd } << 1 << FullHd << FullHd;
        QTest::newRow("two, Monitor 0") << QList<QRect> { Operator, FullHd } << 0 << hidden << Operator;
        QTest::newRow("one monitor") << QList<QRect> { Operator } << 0 << hidden << Operator;
        // A stored choice beyond the monitors present is reset at start-up.
        QTest::newRow("one, stale Monitor 1") << QList<QRect> { Operator } << 1 << hidden << Operator;
        QTest::newRow("two, negative Monitor")
            << QList<QRect> { Operator, FullHd } << -1 << hidden << Operator;
    }
    void placementStates()
    {
        QFETCH(QList<QRect>, monitors);
        QFETCH(int, setting);
        QFETCH(QRect, off);
        QFETCH(QRect, on);
        Windows w(monitors, setting);
        QCOMPARE(w.monitor->isVisible(), !off.isNull());
        if (!off.isNull())
            QCOMPARE(w.monitor->geometry(), off);
        w.f.key(Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(w.f.window->controls().Monitor11->isChecked());
        QVERIFY(w.monitor->isVisible());
        QCOMPARE(w.monitor->geometry(), on);
        // Esc in the window ends TV mode; a chosen second monitor keeps the window.
        QTest::keyClick(w.monitor.get(), Qt::Key_Escape);
        QVERIFY(!w.f.window->controls().Monitor11->isChecked());
        QCOMPARE(w.monitor->isVisible(), !off.isNull());
    }

    void layoutOnMonitor_data()
    {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("font");
        QTest::addColumn<QRect>("clockPanel");
        QTest::addColumn<QRect>("digit4");
        QTest::addColumn<int>("thickness");
        QTest::newRow("1080") << FullHd << 90 << 54 << QRect(318, 0, 1284, 540) << QRect(21, 21, 225, 445)
                              << 27;
        // sx = 384 / 182: 7 → 14,77 → 15; 83 → 175,12 → 175; 157 → 331,25 → 331.
        QTest::newRow("768") << Xga << 64 << 38 << QRect(55, 0, 913, 384) << QRect(15, 15, 160, 316) << 19;
    }
    void layoutOnMonitor()
    {
        QFETCH(QRect, bounds);
        QFETCH(int, band);
        Windows w({ Operator, bounds }, 1);
        QCOMPARE(w.monitor->geometry(), bounds);
        const char* bands[] = { "PanelText1", "PanelText2", "PanelPferd", "PanelName", "PanelVerein" };
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w.child<QLabel>(bands[i])->geometry(), QRect(0, i * band, bounds.width(), band));
        auto* area = w.child<QFrame>("Panel1");
        QCOMPARE(area->geometry(), QRect(0, 5 * band, bounds.width(), bounds.height() - 6 * band));
        QCOMPARE(
            w.child<QLabel>("PanelDate")->geometry(), QRect(0, bounds.height() - band, bounds.width(), band));
        for (const char* name :
            { "PanelText1", "PanelText2", "PanelName", "PanelDate", "PanelPferd", "PanelVerein" })
            QTEST(w.child<QLabel>(name)->font().pointSize(), "font");
        QTEST(w.child<QFrame>("PanelTimer")->geometry(), "clockPanel");
        QTEST(w.digit(4)->geometry(), "digit4");
        QTEST(w.digit(8)->segmentThickness(), "thickness");
        QCOMPARE(w.monitor->sx(), double(area->height()) / 182);
        // The wordmark fits the band's left slot with its aspect kept.
        auto* image = w.child<QLabel>("Image1");
        QCOMPARE(image->height(), band);
        QCOMPARE(image->pos(), QPoint(0, 0));
        QVERIFY(image->width() <= 305);
    }

    // What the main window pushes: the running digits, the resolution, the colours.
    void mirrorsTheClock()
    {
        Windows w({ Operator, FullHd }, 1);
        MainControls& ui = w.f.window->controls();
        ui.mStart->trigger();
        w.f.advance(12345);
        for (int n = 4; n <= 8; ++n)
            QTRY_COMPARE(w.digit(n)->value(), ui.display.digits[std::size_t(n - 4)]->value());
        QCOMPARE(w.digit(5)->value(), 1);
        QCOMPARE(w.digit(6)->value(), 2);
        QCOMPARE(w.digit(6)->colorOn(), QColor(0, 0xFF, 0)); // the running colour C3
        QCOMPARE(w.digit(4)->colorOn(), QColor(0x40, 0x40, 0x40)); // leading zero dim
    }

    // The running clock reaches the public's monitor no more often than it shows
    // pictures (60 Hz here), yet the monitor never stays behind: a held-back tick
    // follows by itself, and the stopped time is there at once.
    void pacedToTheMonitor()
    {
        Windows w({ Operator, FullHd }, 1);
        QCOMPARE(w.monitor->refreshRate(), 60.0);
        MainControls& ui = w.f.window->controls();
        const auto hundredths = [&] { return w.digit(8)->value(); };
        ui.mStart->trigger();
        ui.Clock->stop(); // the ticks come from the test alone, 10 ms of the run each
        const auto tick = [&] {
            w.f.fake.clock.advance(10);
            w.f.window->clock().ClockTimer();
        };
        tick();
        QCOMPARE(ui.display.digits[4]->value(), 1);
        QCOMPARE(hundredths(), 0); // a tick within the monitor's picture time is held back
        QTRY_COMPARE(hundredths(), 1); // and follows without another tick

        // From here on no event is handled: only the ticks decide what reaches the monitor.
        tick();
        QCOMPARE(ui.display.digits[4]->value(), 2);
        QCOMPARE(hundredths(), 1); // 10 ms after the last picture: held back
        tick();
        QCOMPARE(hundredths(), 3); // 20 ms after it: through at once
        tick();
        QCOMPARE(hundredths(), 3);
        w.f.fake.clock.advance(5);
        ui.mStop->trigger();
        QCOMPARE(ui.display.digits[4]->value(), 4);
        QCOMPARE(hundredths(), 4); // the final time at once
    }

    void resolution_data()
    {
        QTest::addColumn<int>("acc");
        QTest::addColumn<bool>("tenths");
        QTest::addColumn<bool>("hundredths");
        QTest::addColumn<QString>("unit");
        QTest::newRow("whole seconds") << 0 << false << false << QString();
        QTest::newRow("1/10") << 1 << true << false << QStringLiteral("1/10");
        QTest::newRow("1/100") << 2 << true << true << QStringLiteral("1/100");
    }
    void resolution()
    {
        QFETCH(int, acc);
        QFETCH(bool, tenths);
        QFETCH(QString, unit);
        Windows w({ Operator, FullHd }, 1, acc);
        QCOMPARE(w.digit(7)->isVisible(), tenths);
        QTEST(w.digit(8)->isVisible(), "hundredths");
        QCOMPARE(w.child<QLabel>("LabSec")->isVisible(), tenths);
        auto* unitLabel = w.child<QLabel>("Lab_100");
        QCOMPARE(unitLabel->isVisible(), tenths);
        if (tenths)
            QCOMPARE(unitLabel->text(), unit);
        QVERIFY(w.digit(6)->isVisible());
    }

    void bottomBandShowsResultMessageElseDate()
    {
        Windows w({ Operator, FullHd }, 1);
        TFormMain& main = *w.f.window;
        QCOMPARE(w.band("PanelDate"), main.controls().PanelDate->text());
        main.runState().ResultMessage = QStringLiteral("ELIMINIERT");
        main.TimerDateTimer();
        QCOMPARE(w.band("PanelDate"), QStringLiteral("ELIMINIERT"));
        main.runState().ResultMessage.clear();
        main.TimerDateTimer();
        QCOMPARE(w.band("PanelDate"), main.controls().PanelDate->text());
        // A placement takes the message too.
        main.runState().ResultMessage = QStringLiteral("Strafpunkte:3   Rang:1");
        w.monitor->UpdatePlacement();
        QCOMPARE(w.band("PanelDate"), QStringLiteral("Strafpunkte:3   Rang:1"));
    }

    // TV mode from the clock panel and from bMon2, with the competitor pushed in.
    void tvModeCommandsOnOneMonitor()
    {
        Windows w({ Operator }, 0);
        MainControls& ui = w.f.window->controls();
        QVERIFY(!w.monitor->isVisible());
        for (const char* name : { "PanelText1", "PanelPferd", "PanelVerein" })
            QVERIFY(w.band(name).isEmpty());
        ui.cbStartN->setCurrentText(QStringLiteral("7"));
        ui.ePferd->setText(QStringLiteral("Rote Pfeile"));
        ui.editStartN->setText(QStringLiteral("Ulm"));
        ui.eVerein->setText(QStringLiteral("Maria"));
        ui.eFText1->setText(QStringLiteral("Kreismeisterschaft"));

        QTest::mouseClick(ui.PanelTimer, Qt::LeftButton);
        QVERIFY(w.monitor->isVisible());
        QCOMPARE(w.monitor->geometry(), Operator);
        QCOMPARE(w.band("PanelPferd"), QStringLiteral("7. Rote Pfeile"));
        QCOMPARE(w.band("PanelName"), QStringLiteral("Ulm"));
        QCOMPARE(w.band("PanelVerein"), QStringLiteral("Maria"));
        QCOMPARE(w.band("PanelText1"), QStringLiteral("Kreismeisterschaft"));
        QTest::mouseClick(ui.PanelTimer, Qt::LeftButton);
        QVERIFY(!w.monitor->isVisible());

        QVERIFY(ui.bMon2->isEnabled());
        ui.bMon2->click();
        QVERIFY(w.monitor->isVisible());
        ui.bMon2->click();
        QVERIFY(!w.monitor->isVisible());
    }

    // Over the operator's screen the window takes the keys, and the run keys
    // still reach the main window's commands.
    void runKeysWorkOverTheOperatorsScreen()
    {
        Windows w({ Operator }, 0);
        MainControls& ui = w.f.window->controls();
        ui.Monitor11->trigger();
        QVERIFY(QTest::qWaitForWindowActive(w.monitor.get()));
        QTest::keyClick(w.monitor.get(), Qt::Key_F5);
        QCOMPARE(w.f.phase(), RunPhase::Running);
        QTest::keyClick(w.monitor.get(), Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(ui.eHindPkt->text(), QStringLiteral("3"));
        QTest::keyClick(w.monitor.get(), Qt::Key_F9);
        QCOMPARE(w.f.phase(), RunPhase::Stopped);
        QTest::keyClick(w.monitor.get(), Qt::Key_Escape);
        QVERIFY(!w.monitor->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(w.f.window.get()));
    }

    // On a second monitor the window is shown without taking the keyboard.
    void secondMonitorLeavesTheKeysToTheMainWindow()
    {
        Windows w({ Operator, FullHd }, 1);
        QVERIFY(w.monitor->isVisible());
        QVERIFY(w.monitor->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(QApplication::activeWindow() == w.f.window.get());
        w.f.key(Qt::Key_F5);
        QCOMPARE(w.f.phase(), RunPhase::Running);
        // Ctrl+Alt+M only flips the flag: the window stays on its monitor.
        w.f.key(Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(w.monitor->geometry(), FullHd);
        QVERIFY(QApplication::activeWindow() == w.f.window.get());
    }

    // A public window left showing would keep the program running after the main window closed.
    void closingTheMainWindowHidesIt()
    {
        Windows w({ Operator, FullHd }, 1);
        QVERIFY(w.monitor->isVisible());
        QVERIFY(w.f.window->close());
        QVERIFY(!w.monitor->isVisible());
    }

    // Moved between the monitors (the platform's own screens) by the setting and TV mode, shown
    // or hidden, in every order: it ends shown where it belongs, and the screens' signals keep it so.
    void movesBetweenMonitors()
    {
        Windows w({ Operator, FullHd }, 1);
        w.f.fake.monitors.platformScreens = true;
        w.monitor->UpdatePlacement();
        MainControls& ui = w.f.window->controls();
        Settings& s = w.f.window->settings();
        const QRect hidden;
        const struct {
            int monitor;
            bool tv;
            QRect where;
        } steps[] = { { 0, false, hidden }, { 0, true, Operator }, { 1, true, FullHd }, { 0, true, Operator },
            { 1, false, FullHd }, { 0, false, hidden }, { 1, false, FullHd }, { 1, true, FullHd },
            { 0, false, hidden }, { 1, true, FullHd }, { 0, true, Operator }, { 0, false, hidden } };
        const auto check = [&](const QRect& where, int step) {
            const QString at = QStringLiteral("step %1").arg(step);
            QVERIFY2(w.monitor->isVisible() == !where.isNull(), qPrintable(at));
            QVERIFY2(!w.monitor->windowHandle() || w.monitor->windowHandle()->isVisible() == !where.isNull(),
                qPrintable(at));
            if (!where.isNull()) {
                QVERIFY2(w.monitor->geometry() == where, qPrintable(at));
                QVERIFY2(w.monitor->screen() == QGuiApplication::screens().value(where == Operator ? 0 : 1),
                    qPrintable(at));
            }
        };
        for (int i = 0; i < int(std::size(steps)); ++i) {
            s.Monitor = steps[i].monitor;
            if (ui.Monitor11->isChecked() != steps[i].tv)
                ui.Monitor11->trigger(); // Ctrl+Alt+M
            else
                w.monitor->UpdatePlacement(); // OK in the settings dialog
            check(steps[i].where, i);
            emit qApp->primaryScreenChanged(QGuiApplication::primaryScreen());
            emit QGuiApplication::screens().last()->geometryChanged(FullHd);
            QTest::qWait(20);
            check(steps[i].where, i);
        }
    }

    // A monitor unplugged while the window covers it, and plugged in again.
    void monitorRemovedWhileShown()
    {
        Windows w({ Operator, FullHd }, 1);
        QCOMPARE(w.monitor->geometry(), FullHd);
        w.f.fake.monitors.screens = { Operator };
        emit qApp->screenRemoved(QGuiApplication::screens().last());
        QTRY_VERIFY(!w.monitor->isVisible());
        QCOMPARE(w.f.window->settings().Monitor, 1); // kept for the monitor's return
        // In TV mode meanwhile it covers the operator's screen.
        w.f.window->controls().Monitor11->trigger();
        QCOMPARE(w.monitor->geometry(), Operator);
        QTest::keyClick(w.monitor.get(), Qt::Key_Escape);
        w.f.fake.monitors.screens = { Operator, Xga };
        emit qApp->screenAdded(QGuiApplication::screens().last());
        QTRY_VERIFY(w.monitor->isVisible());
        QCOMPARE(w.monitor->geometry(), Xga);
        QCOMPARE(w.child<QLabel>("PanelText1")->height(), 64);
    }
};

QTEST_MAIN(TestMonitorWindow)
#include "TestMonitorWindow.moc"
