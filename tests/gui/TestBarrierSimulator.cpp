// A rehearsal with simulated lines: the real main window on the real serial
// layer and tick clock, driven by the program kelvaro-barrier as an operator
// would drive it.
#include "MainWindowFixture.h"

#include "BarrierPorts.h"
#include "Led.h"
#include "SystemSerialService.h"
#include "SystemTickClock.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace kelvaro;

namespace {

// exitCode stays -1 when the program did not start within 5 s or ended by a crash, so a comparison
// with a real exit code fails.
struct Driven {
    int exitCode = -1;
    QString out;
    QString err;
    QList<quint32> ticks; // the program's stamps of the edges, as reported
};

// Runs kelvaro-barrier while the window keeps handling its events.
Driven drive(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(KELVARO_BARRIER_PROGRAM), arguments);
    Driven result;
    if (!process.waitForStarted(5000))
        return result;
    QElapsedTimer waited;
    waited.start();
    // Waiting in 5 ms slices keeps this thread's event loop turning. A blocking waitForFinished()
    // would hold up the window's timers and events until the program had ended.
    while (process.state() != QProcess::NotRunning && waited.elapsed() < 15000)
        QTest::qWait(5);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    // Each edge the program reports carries its tick in this phrase, and globalMatch keeps them in
    // output order: a pulse gives two, first its beginning, then its end.
    static const QRegularExpression tick(QStringLiteral("gestempelt mit Tick (\\d+)"));
    for (auto it = tick.globalMatch(result.out); it.hasNext();)
        result.ticks << it.next().captured(1).toUInt();
    return result;
}

} // namespace

class TestBarrierSimulator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        // Child processes inherit this environment, so kelvaro-barrier sees the same private
        // runtime folder as the window.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        QDir::setCurrent(m_workDir.path());
    }

    void rehearsal()
    {
        // Only the fakes and the program paths of the fixture are used. Its open() is not called,
        // as that would build the window on the fake clock and fake lines.
        MainWindowFixture f;
        f.fake.settings.setExists(true);
        // The values must be in the store before the window is built. Algorithm 0 takes DSR on as
        // the signal, and Timer 0 means that F2 alone arms the start.
        for (const auto& [name, value] :
            { std::pair { "Port1", 5 }, { "Alg1", 0 }, { "Port2", 6 }, { "Alg2", 0 }, { "Timer", 0 } })
            f.fake.settings.values.insert(QLatin1String(name), value);
        // Locals go in reverse order, so the window is destroyed while the clock and the serial
        // service still exist. Both get this one clock, which makes edge stamps and run times
        // comparable.
        SystemTickClock clock;
        SystemSerialService serial(
            PortMapping::fromEntries({ { "COM5", "sim:start" }, { "COM6", "sim:ziel" } }).withoutDefaults(),
            clock);
        Platform real { clock, f.fake.sound, f.fake.settings, f.fake.shell, f.fake.monitors, f.fake.prompts,
            &serial };
        TFormMain window(real, f.paths);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const RunState& state = window.runState();
        Led* led1 = window.findChild<Led*>(QStringLiteral("Led1"));
        auto* banner = window.findChild<QLabel*>(QStringLiteral("BarrierAlarm"));
        QCOMPARE(window.barriers().AvailablePorts(), 0x00060030u);
        QVERIFY(window.barriers().isPortOpen(Barrier::Start));
        QVERIFY(window.barriers().isPortOpen(Barrier::Stop));

        // Arming comes before the pulse, since an edge on an unarmed barrier starts nothing.
        window.controls().LockSTART1->trigger(); // F2
        const Driven start = drive({ "start", "pulse", "5" });
        QCOMPARE(start.exitCode, 0);
        QCOMPARE(start.ticks.size(), 2);
        // The program may end before the window has handled the edge, hence the retrying
        // comparison.
        QTRY_COMPARE(state.Phase, RunPhase::Running);
        QCOMPARE(state.StartTick, start.ticks[0]); // the edge's stamp is the run's start

        window.controls().LockSTOP1->trigger(); // F3
        // The start by barrier began the lock-out, during which a stop edge would be ignored even
        // though the barrier is armed.
        QTRY_VERIFY_WITH_TIMEOUT(
            !window.findChild<QTimer*>(QStringLiteral("TimerGesperrt"))->isActive(), 3000);
        const Driven stop = drive({ "ziel", "pulse", "5" });
        QCOMPARE(stop.exitCode, 0);
        QTRY_COMPARE(state.Phase, RunPhase::Stopped);
        QCOMPARE(state.StopTick, stop.ticks[0]);
        // Waiting out the lock-out puts at least 1000 ticks between the two edges.
        QVERIFY(tickDifference(state.StopTick, state.StartTick) >= 1000);

        // The device goes away: grey, told at once; it comes back by itself.
        const Driven unplug = drive({ "start", "unplug" });
        QCOMPARE(unplug.exitCode, 0);
        QTRY_COMPARE(led1->color(), QColor(0x80, 0x80, 0x80));
        QVERIFY(banner->isVisible());
        QVERIFY(banner->text().contains(QStringLiteral("sim:start")));
        const Driven plug = drive({ "start", "plug" });
        QCOMPARE(plug.exitCode, 0);
        // Red, not green: the start used up the arming, and reconnecting does not arm the barrier
        // again.
        QTRY_COMPARE(led1->color(), QColor(0xFF, 0, 0));
        QVERIFY(window.barriers().isPortOpen(Barrier::Start));

        // Wrong use gets a clear message and no success.
        const Driven nobody = drive({ "nirgends", "on" });
        // The exit code tells the cases apart: 3 for a line name nobody serves, 2 for a pulse
        // length that is no number.
        QCOMPARE(nobody.exitCode, 3);
        QVERIFY(nobody.err.contains(QStringLiteral("nirgends")));
        QCOMPARE(drive({ "start", "pulse", "x" }).exitCode, 2);
        window.barriers().shutDown();
    }

private:
    QTemporaryDir m_runtime;
    // Stays the current folder for the whole test, so it must live as long as the test object.
    QTemporaryDir m_workDir;
};

QTEST_MAIN(TestBarrierSimulator)
#include "TestBarrierSimulator.moc"
