// The light barriers on the real main window, over fake serial lines: the
// filter, polarity, the start/stop decision, the lock-out, the edge's tick as
// the run's time, missed pulses, and the health of the ports on the LEDs.
#include "../MainWindowFixture.h"

#include "Led.h"
#include "SortGrid.h"
#include "barriers/BarrierPorts.h"

#include <QAction>
#include <QLabel>

using namespace kelvaro;

namespace {

const QColor Green(0, 0xFF, 0);
const QColor Red(0xFF, 0, 0);
const QColor Grey(0x80, 0x80, 0x80);

struct Setup {
    int port1 = 5;
    int alg1 = 0;
    int port2 = 0;
    int alg2 = 0;
    int timer = 0;
};

void configure(MainWindowFixture& f, const Setup& s)
{
    f.fake.settings.setExists(true);
    auto& v = f.fake.settings.values;
    v.insert(QStringLiteral("Port1"), s.port1);
    v.insert(QStringLiteral("Alg1"), s.alg1);
    v.insert(QStringLiteral("Port2"), s.port2);
    v.insert(QStringLiteral("Alg2"), s.alg2);
    v.insert(QStringLiteral("Timer"), s.timer);
}

QTimer* lockOut(MainWindowFixture& f)
{
    return f.find<QTimer>("TimerGesperrt");
}

// Ends the lock-out as its timer would.
void endLockOut(MainWindowFixture& f)
{
    QVERIFY(lockOut(f)->isActive());
    f.window->barriers().TimerGesperrtTimer();
}

} // namespace

class TestBarrierInput : public QObject {
    Q_OBJECT
private slots:
    void init() { QDir::setCurrent(m_workDir.path()); }

    // One signal in the idle window, judged through filter, polarity and rules.
    void firstSignal_data()
    {
        QTest::addColumn<int>("alg1");
        QTest::addColumn<int>("port2");
        QTest::addColumn<int>("timer");
        QTest::addColumn<QString>("keys"); // given before the signal
        QTest::addColumn<int>("fromPort");
        QTest::addColumn<quint32>("word");
        QTest::addColumn<quint32>("transitions");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<RunPhase>("phase");
        const auto idle = RunPhase::Idle;
        const auto running = RunPhase::Running;
        QTest::newRow("Ein, DSR on starts") << 0 << 0 << 0 << "F2" << 5 << 0x20u << 1u << true << running;
        QTest::newRow("Ein, DSR off does not") << 0 << 0 << 0 << "F2" << 5 << 0x00u << 1u << true << idle;
        QTest::newRow("Aus, DSR off starts") << 1 << 0 << 0 << "F2" << 5 << 0x00u << 1u << true << running;
        QTest::newRow("Aus, DSR on does not") << 1 << 0 << 0 << "F2" << 5 << 0x20u << 1u << true << idle;
        QTest::newRow("algorithm 2 never") << 2 << 0 << 0 << "F2" << 5 << 0x20u << 1u << true << idle;
        QTest::newRow("not armed") << 0 << 0 << 0 << "" << 5 << 0x20u << 1u << true << idle;
        QTest::newRow("armed twice is disarmed")
            << 0 << 0 << 0 << "F2 F2" << 5 << 0x20u << 1u << true << idle;
        QTest::newRow("countdown set, TIMER not given")
            << 0 << 0 << 60 << "F2" << 5 << 0x20u << 1u << true << idle;
        QTest::newRow("countdown given") << 0 << 0 << 60 << "F4" << 5 << 0x20u << 1u << true << running;
        QTest::newRow("stop port never starts") << 0 << 6 << 0 << "F2 F3" << 6 << 0x20u << 1u << true << idle;
        QTest::newRow("start port with two barriers")
            << 0 << 6 << 0 << "F2" << 5 << 0x20u << 1u << true << running;
        QTest::newRow("pulse over before the read, counted")
            << 0 << 0 << 0 << "F2" << 5 << 0x00u << 2u << true << running;
        QTest::newRow("pulse over before the read, no counter")
            << 0 << 0 << 0 << "F2" << 5 << 0x00u << 0u << false << idle;
        QTest::newRow("Aus: pulse counted") << 1 << 0 << 0 << "F2" << 5 << 0x20u << 2u << true << running;
    }
    void firstSignal()
    {
        QFETCH(int, alg1);
        QFETCH(int, port2);
        QFETCH(int, timer);
        QFETCH(QString, keys);
        QFETCH(int, fromPort);
        QFETCH(quint32, word);
        QFETCH(quint32, transitions);
        QFETCH(bool, counted);
        QFETCH(RunPhase, phase);
        MainWindowFixture f;
        configure(f, { 5, alg1, port2, 0, timer });
        f.open();
        // A resting line reads its level at the open; the pulse starts there.
        FakeSerialLine* line = f.fake.serial.line(fromPort);
        QVERIFY(line && line->isOpen());
        line->status = alg1 == 1 ? 0x20 : 0x00;
        line->counter = counted;
        for (const QString& k : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            f.key(k == QLatin1String("F2") ? Qt::Key_F2 : k == QLatin1String("F3") ? Qt::Key_F3 : Qt::Key_F4);
        line->change(f.fake.clock.now(), word, transitions);
        QCOMPARE(f.phase(), phase);
        QCOMPARE(lockOut(f)->isActive(), phase == RunPhase::Running);
    }

    // A run by the barrier alone: the edges' ticks are the run's time however
    // late the window judges them; the lock-out keeps a second edge from acting.
    void oneBarrierRun()
    {
        MainWindowFixture f;
        configure(f, { 5, 0, 0, 0, 0 });
        f.open();
        const RunState& state = f.window->runState();
        FakeSerialLine* line = f.fake.serial.line(5);
        f.key(Qt::Key_F2);
        const quint32 startEdge = f.fake.clock.now();
        f.fake.clock.advance(37); // the window was busy
        line->change(startEdge, 0x20);
        QCOMPARE(f.phase(), RunPhase::Running);
        QCOMPARE(state.StartTick, startEdge);
        QVERIFY(!state.StartBarrierArmed);
        QCOMPARE(f.find<Led>("Led1")->color(), Red);

        // Within the lock-out nothing acts, even armed; the words still count.
        f.key(Qt::Key_F3);
        f.advance(400);
        line->change(f.fake.clock.now(), 0x00);
        line->change(f.fake.clock.now(), 0x20);
        QCOMPARE(f.phase(), RunPhase::Running);
        QCOMPARE(f.window->barriers().LastModemStatus(Barrier::Start), 0x20u);
        endLockOut(f);
        // The same word again is a duplicate; the next edge on stops.
        line->change(f.fake.clock.now(), 0x20);
        QCOMPARE(f.phase(), RunPhase::Running);
        line->change(f.fake.clock.now(), 0x00);
        f.advance(61234);
        const quint32 stopEdge = f.fake.clock.now();
        f.fake.clock.advance(52);
        line->change(stopEdge, 0x20);
        QCOMPARE(f.phase(), RunPhase::Stopped);
        QCOMPARE(state.StopTick, stopEdge);
        QCOMPARE(tickDifference(state.StopTick, state.StartTick), qint32(37 + 400 + 61234));
        QVERIFY(!state.StopBarrierArmed);
        f.key(Qt::Key_F12);
        QCOMPARE(f.find<SortGrid>("SortGrid1")->cell(8, 1), QStringLiteral("61,67"));
    }

    // A rejected notification still updates the stored word.
    void duplicateOfARejectedWord()
    {
        MainWindowFixture f;
        configure(f, { 5, 0, 0, 0, 0 });
        f.open();
        FakeSerialLine* line = f.fake.serial.line(5);
        line->change(f.fake.clock.now(), 0x20); // not armed: rejected by the rules
        QCOMPARE(f.window->barriers().LastModemStatus(Barrier::Start), 0x20u);
        f.key(Qt::Key_F2);
        line->change(f.fake.clock.now(), 0x20, 0); // same word: dropped
        QCOMPARE(f.phase(), RunPhase::Idle);
        line->change(f.fake.clock.now(), 0x30, 0); // CTS changed the word: judged, DSR on
        QCOMPARE(f.phase(), RunPhase::Running);
    }

    // START and STOPP by the operator start no lock-out: a signal right after is judged.
    void operatorCommandsStartNoLockOut()
    {
        MainWindowFixture f;
        configure(f, { 5, 0, 0, 0, 0 });
        f.open();
        f.key(Qt::Key_F5);
        QVERIFY(!lockOut(f)->isActive());
        f.key(Qt::Key_F3);
        const quint32 edge = f.fake.clock.now();
        f.fake.serial.line(5)->change(edge, 0x20);
        QCOMPARE(f.phase(), RunPhase::Stopped);
        QCOMPARE(f.window->runState().StopTick, edge);
    }

    // With two barriers the start port never stops a run, not even when the stop
    // port failed to open; the stop port stops it once armed.
    void twoBarriers_data()
    {
        QTest::addColumn<bool>("stopPortFails");
        QTest::newRow("both open") << false;
        QTest::newRow("stop port failed") << true;
    }
    void twoBarriers()
    {
        QFETCH(bool, stopPortFails);
        MainWindowFixture f;
        configure(f, { 5, 0, 6, 1, 0 });
        if (stopPortFails)
            f.fake.serial.openErrors[6] = QStringLiteral("Unable to open com port: 2");
        f.open();
        FakeSerialLine* start = f.fake.serial.line(5);
        f.key(Qt::Key_F2);
        start->change(f.fake.clock.now(), 0x20);
        QCOMPARE(f.phase(), RunPhase::Running);
        endLockOut(f);
        f.key(Qt::Key_F3);
        start->change(f.fake.clock.now(), 0x00);
        start->change(f.fake.clock.now(), 0x20);
        QCOMPARE(f.phase(), RunPhase::Running);
        if (stopPortFails)
            return;
        FakeSerialLine* stop = f.fake.serial.line(6);
        stop->change(f.fake.clock.now(), 0x20); // algorithm "Aus": on does not stop
        QCOMPARE(f.phase(), RunPhase::Running);
        stop->change(f.fake.clock.now(), 0x00);
        QCOMPARE(f.phase(), RunPhase::Stopped);
    }

    // During a halt STOPP is disabled, so the stop barrier is ignored.
    void haltIgnoresTheStopBarrier()
    {
        MainWindowFixture f;
        configure(f, { 5, 0, 0, 0, 0 });
        f.open();
        f.key(Qt::Key_F5);
        f.key(Qt::Key_F3);
        f.key(Qt::Key_F7);
        f.fake.serial.line(5)->change(f.fake.clock.now(), 0x20);
        QCOMPARE(f.phase(), RunPhase::Halted);
        QVERIFY(!lockOut(f)->isActive());
    }

    // F2 and F3 work while the LEDs are hidden (no start port).
    void keysWithHiddenLeds()
    {
        MainWindowFixture f;
        configure(f, { 0, 0, 0, 0, 0 });
        f.open();
        QVERIFY(f.find<Led>("Led1")->isHidden());
        QVERIFY(f.find<Led>("Led2")->isHidden());
        f.key(Qt::Key_F2);
        f.key(Qt::Key_F3);
        QVERIFY(f.window->runState().StartBarrierArmed);
        QVERIFY(f.window->runState().StopBarrierArmed);
        QCOMPARE(f.find<Led>("Led1")->color(), Green);
    }

    // The probe runs once at start-up; its word is what the settings offer.
    void probeAtStartUp()
    {
        MainWindowFixture f;
        f.fake.serial.available = 0x00060022;
        f.open();
        QCOMPARE(f.fake.serial.scans, 1);
        QCOMPARE(f.window->barriers().AvailablePorts(), 0x00060022u);
        QCOMPARE(f.window->barriers().deviceName(6), QStringLiteral("/dev/fake6"));
    }

    // A port that fails at start-up: grey LED with the reason, a banner, no box;
    // it opens by itself once the device is there.
    void startUpFailureIsShownAndHealed()
    {
        MainWindowFixture f;
        configure(f, { 5, 0, 0, 0, 0 });
        f.fake.serial.openErrors[5] = QStringLiteral("Unable to open com port: 2");
        f.open();
        Led* led1 = f.find<Led>("Led1");
        QCOMPARE(led1->color(), Grey);
        QCOMPARE(f.find<Led>("Led2")->color(), Grey); // the start port serves the stop barrier too
        QVERIFY(led1->toolTip().startsWith(
            QStringLiteral("LS Start: /dev/fake5 – Gerät nicht vorhanden (Unable to open com port: 2)")));
        auto* banner = f.find<QLabel>("BarrierAlarm");
        QVERIFY(banner->isVisible());
        QVERIFY(banner->text().contains(QStringLiteral("/dev/fake5")));
        QVERIFY(f.fake.prompts.errors.isEmpty());
        f.key(Qt::Key_F2); // arming works while the port is down, and is kept
        QCOMPARE(led1->color(), Grey);

        f.fake.serial.openErrors.remove(5);
        QTRY_COMPARE_WITH_TIMEOUT(led1->color(), Green, 3000);
        QVERIFY(banner->text().contains(QStringLiteral("wieder verbunden")));
        f.fake.serial.line(5)->change(f.fake.clock.now(), 0x20);
        QCOMPARE(f.phase(), RunPhase::Running);
    }

    // A device lost during a run: grey LED, a sound and a banner at once, the
    // run goes on, and the port comes back with its armed flag and stored word.
    void lostDeviceDuringARun()
    {
        MainWindowFixture f;
        configure(f, { 5, 0, 0, 0, 0 });
        f.open();
        FakeSerialLine* line = f.fake.serial.line(5);
        f.key(Qt::Key_F5);
        f.key(Qt::Key_F3);
        line->change(f.fake.clock.now(), 0x20);
        QCOMPARE(f.phase(), RunPhase::Stopped);
        f.key(Qt::Key_F12);
        f.key(Qt::Key_F5);
        f.key(Qt::Key_F3);
        const int sounds = f.fake.sound.played.size();
        f.fake.serial.openErrors[5] = QStringLiteral("Unable to open com port: 2");
        line->loseDevice(QStringLiteral("Gerät getrennt (Fehler 5)"));
        Led* led2 = f.find<Led>("Led2");
        QCOMPARE(led2->color(), Grey);
        QVERIFY(
            led2->toolTip().startsWith(QStringLiteral("LS Stopp: /dev/fake5 – Gerät getrennt (Fehler 5)")));
        QCOMPARE(f.fake.sound.played.size(), sounds + 1);
        QVERIFY(f.find<QLabel>("BarrierAlarm")->isVisible());
        QVERIFY(f.fake.prompts.errors.isEmpty());
        f.advance(1000);
        QCOMPARE(f.phase(), RunPhase::Running);

        QTRY_VERIFY_WITH_TIMEOUT(line->opens >= 3, 3000); // it keeps trying
        QCOMPARE(led2->color(), Grey);
        f.fake.serial.openErrors.remove(5);
        QTRY_COMPARE_WITH_TIMEOUT(led2->color(), Green, 3000);
        QCOMPARE(f.window->barriers().LastModemStatus(Barrier::Start), 0x20u);
        if (lockOut(f)->isActive())
            f.window->barriers().TimerGesperrtTimer();
        line->change(f.fake.clock.now(), 0x20); // the word kept: a duplicate
        QCOMPARE(f.phase(), RunPhase::Running);
        line->change(f.fake.clock.now(), 0x00);
        line->change(f.fake.clock.now(), 0x20);
        QCOMPARE(f.phase(), RunPhase::Stopped);
    }

    // The LED shows a beam interrupted right now, and says when the driver
    // counts no transitions.
    void lineStateOnTheLed()
    {
        MainWindowFixture f;
        configure(f, { 5, 1, 0, 0, 60 });
        f.open();
        Led* led1 = f.find<Led>("Led1");
        FakeSerialLine* line = f.fake.serial.line(5);
        // "Aus": DSR off is the interrupted beam, already at the open.
        QVERIFY(led1->marked());
        QVERIFY(led1->toolTip().contains(QStringLiteral("COM5: /dev/fake5")));
        QVERIFY(led1->toolTip().contains(QStringLiteral("Leitung aktiv")));
        line->change(f.fake.clock.now(), 0x20);
        QVERIFY(!led1->marked());
        QVERIFY(!led1->toolTip().contains(QStringLiteral("Leitung aktiv")));
        QVERIFY(!led1->toolTip().contains(QStringLiteral("ohne Flankenzähler")));
        line->counter = false;
        line->change(f.fake.clock.now(), 0x00);
        QVERIFY(led1->marked());
        QVERIFY(led1->toolTip().contains(QStringLiteral("ohne Flankenzähler")));
    }

    // The settings dialog's seam: open and close by the current settings; a
    // refused line setting is reported and not retried.
    void openAndCloseFromTheSettings()
    {
        MainWindowFixture f;
        configure(f, { 0, 0, 0, 0, 0 });
        f.open();
        BarrierPorts& ports = f.window->barriers();
        f.window->settings().Port1 = 7;
        f.fake.serial.openErrors[7] = QStringLiteral("Unable to set com state: 25");
        QString error;
        QVERIFY(!ports.openPort(Barrier::Start, error));
        QCOMPARE(error, QStringLiteral("Unable to set com state: 25"));
        ports.updateLedVisibility();
        QVERIFY(f.find<Led>("Led1")->isVisible());
        QVERIFY(f.find<Led>("Led2")->isVisible());
        QCOMPARE(f.find<Led>("Led1")->color(), Grey);
        QTest::qWait(700);
        QCOMPARE(f.fake.serial.line(7)->opens, 1);

        f.fake.serial.openErrors.remove(7);
        QVERIFY(ports.openPort(Barrier::Start, error));
        QVERIFY(ports.isPortOpen(Barrier::Start));
        QCOMPARE(f.find<Led>("Led1")->color(), Red);
        ports.closePort(Barrier::Start);
        QVERIFY(!ports.isPortOpen(Barrier::Start));
        QVERIFY(f.fake.serial.line(7) == nullptr); // the line is released
    }

private:
    QTemporaryDir m_workDir;
};

QTEST_MAIN(TestBarrierInput)
#include "TestBarrierInput.moc"
