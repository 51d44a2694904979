// A rehearsal with simulated lines: the real main window on the real serial
// layer and tick clock, driven by the program kelvaro-barrier as an operator
// would drive it.
#include "../MainWindowFixture.h"

#include "Led.h"
#include "barriers/BarrierPorts.h"
#include "clock/SystemTickClock.h"
#include "serial/SystemSerialService.h"

#include "serial/barrierlink/BarrierLink.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>

#include <atomic>
#include <thread>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace kelvaro;

namespace {

#ifdef Q_OS_WIN
// Wine's COM31 is a link to /dev/null (tools/windows/wine-run makes it): no serial device.
const QString NotSerial = QStringLiteral("COM31");
const QString NotSerialRefusal = QStringLiteral("Unable to set com state: 6"); // ERROR_INVALID_HANDLE
#else
const QString NotSerial = QStringLiteral("/dev/null");
const QString NotSerialRefusal = QStringLiteral("Unable to set com state: 25"); // ENOTTY
#endif

struct Driven {
    int exitCode = -1;
    QString out;
    QString err;
    QList<quint32> ticks; // the program's stamps of the edges, as reported
};

// kelvaro-barrier of the build, made absolute before the tests change the working folder (on
// Windows the build's path has no drive letter).
QString barrierProgram()
{
    static const QString program = QFileInfo(QStringLiteral(KELVARO_BARRIER_PROGRAM)).absoluteFilePath();
    return program;
}

// Runs kelvaro-barrier while the window keeps handling its events.
Driven drive(const QStringList& arguments)
{
    QProcess process;
    process.start(barrierProgram(), arguments);
    Driven result;
    if (!process.waitForStarted(5000))
        return result;
    QElapsedTimer waited;
    waited.start();
    while (process.state() != QProcess::NotRunning && waited.elapsed() < 15000)
        QTest::qWait(5);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    if (result.exitCode == 1) // refused: the reason, for a failing comparison
        qWarning(
            "kelvaro-barrier %s: %s", qPrintable(arguments.join(QLatin1Char(' '))), qPrintable(result.err));
    static const QRegularExpression tick(QStringLiteral("gestempelt mit Tick (\\d+)"));
    for (auto it = tick.globalMatch(result.out); it.hasNext();)
        result.ticks << it.next().captured(1).toUInt();
    return result;
}

// The real main window on the real serial layer with the given port table and barrier settings.
struct RealLines {
    RealLines(const QMap<QString, QString>& ports, int port1, int port2)
        : serial(PortMapping::fromEntries(ports).withoutDefaults(), clock)
        , real { clock, f.fake.sound, f.fake.settings, f.fake.shell, f.fake.monitors, f.fake.prompts,
            f.fake.office, &serial }
    {
        f.fake.settings.setExists(true);
        for (const auto& [name, value] : { std::pair { "Port1", port1 }, { "Alg1", 0 }, { "Port2", port2 },
                 { "Alg2", 0 }, { "Timer", 0 } })
            f.fake.settings.values.insert(QLatin1String(name), value);
        window = std::make_unique<TFormMain>(real, f.paths);
        window->show();
    }
    ~RealLines() { window.reset(); }

    MainWindowFixture f;
    SystemTickClock clock;
    SystemSerialService serial;
    Platform real;
    std::unique_ptr<TFormMain> window;
};

// A client of a simulated line's endpoint that connects and then sends nothing
// or, every 300 ms, one byte of a command it never ends.
class LineClient {
public:
    LineClient(const QString& name, bool trickle)
    {
        QString endpoint;
        QString error;
        if (!barrierlink::endpoint(name, false, endpoint, error))
            return;
        std::atomic_int state { 0 }; // 1 connected, -1 not
        m_client = std::thread([this, endpoint, trickle, &state] {
            QLocalSocket socket;
            socket.connectToServer(endpoint);
            const bool ok = socket.waitForConnected(3000);
            state = ok ? 1 : -1;
            while (ok && !m_stop) {
                if (trickle) {
                    socket.write("o", 1);
                    socket.waitForBytesWritten(100);
                }
                for (int i = 0; i < 30 && !m_stop; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        while (state == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        connected = state == 1;
    }
    ~LineClient()
    {
        m_stop = true;
        if (m_client.joinable())
            m_client.join();
    }
    bool connected = false;

private:
    std::atomic_bool m_stop { false };
    std::thread m_client;
};

} // namespace

class TestBarrierSimulator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(QFileInfo(barrierProgram()).isExecutable());
#ifndef Q_OS_WIN
        QVERIFY(m_runtime.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
#endif
        QDir::setCurrent(m_workDir.path());
    }

    void rehearsal()
    {
        MainWindowFixture f;
        f.fake.settings.setExists(true);
        for (const auto& [name, value] :
            { std::pair { "Port1", 5 }, { "Alg1", 0 }, { "Port2", 6 }, { "Alg2", 0 }, { "Timer", 0 } })
            f.fake.settings.values.insert(QLatin1String(name), value);
        SystemTickClock clock;
        SystemSerialService serial(
            PortMapping::fromEntries({ { "COM5", "sim:start" }, { "COM6", "sim:ziel" } }).withoutDefaults(),
            clock);
        Platform real { clock, f.fake.sound, f.fake.settings, f.fake.shell, f.fake.monitors, f.fake.prompts,
            f.fake.office, &serial };
        TFormMain window(real, f.paths);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const RunState& state = window.runState();
        Led* led1 = window.findChild<Led*>(QStringLiteral("Led1"));
        auto* banner = window.findChild<QLabel*>(QStringLiteral("BarrierAlarm"));
        QCOMPARE(window.barriers().AvailablePorts(), 0x00060030u);
        QVERIFY(window.barriers().isPortOpen(Barrier::Start));
        QVERIFY(window.barriers().isPortOpen(Barrier::Stop));

        window.controls().LockSTART1->trigger(); // F2
        const Driven start = drive({ "start", "pulse", "5" });
        QCOMPARE(start.exitCode, 0);
        QCOMPARE(start.ticks.size(), 2);
        QTRY_COMPARE(state.Phase, RunPhase::Running);
        QCOMPARE(state.StartTick, start.ticks[0]); // the edge's stamp is the run's start

        window.controls().LockSTOP1->trigger(); // F3
        QTRY_VERIFY_WITH_TIMEOUT(
            !window.findChild<QTimer*>(QStringLiteral("TimerGesperrt"))->isActive(), 3000);
        const Driven stop = drive({ "ziel", "pulse", "5" });
        QCOMPARE(stop.exitCode, 0);
        QTRY_COMPARE(state.Phase, RunPhase::Stopped);
        QCOMPARE(state.StopTick, stop.ticks[0]);
        QVERIFY(tickDifference(state.StopTick, state.StartTick) >= 1000);

        // The device goes away: grey, told at once; it comes back by itself.
        const Driven unplug = drive({ "start", "unplug" });
        QCOMPARE(unplug.exitCode, 0);
        QTRY_COMPARE(led1->color(), QColor(0x80, 0x80, 0x80));
        QVERIFY(banner->isVisible());
        QVERIFY(banner->text().contains(QStringLiteral("sim:start")));
        const Driven plug = drive({ "start", "plug" });
        QCOMPARE(plug.exitCode, 0);
        QTRY_COMPARE(led1->color(), QColor(0xFF, 0, 0));
        QVERIFY(window.barriers().isPortOpen(Barrier::Start));

        // Wrong use gets a clear message and no success.
        const Driven nobody = drive({ "nirgends", "on" });
        QCOMPARE(nobody.exitCode, 3);
        QVERIFY(nobody.err.contains(QStringLiteral("nirgends")));
        QCOMPARE(drive({ "start", "pulse", "x" }).exitCode, 2);
        window.barriers().shutDown();
    }

    // The line's state when it comes back is no edge: the first crossing afterwards counts.
    void firstCrossingAfterComingBack()
    {
        RealLines lines({ { "COM5", "sim:start" }, { "COM6", "sim:ziel" } }, 5, 6);
        TFormMain& window = *lines.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const RunState& state = window.runState();
        window.controls().mStart->trigger(); // F5
        QCOMPARE(state.Phase, RunPhase::Running);
        QCOMPARE(drive({ "ziel", "on" }).exitCode, 0); // the beam is held before the barrier is armed
        QTRY_COMPARE(window.barriers().LastModemStatus(Barrier::Stop), 0x20u);
        window.controls().LockSTOP1->trigger(); // F3
        const Driven unplug = drive({ "ziel", "unplug" });
        QVERIFY2(unplug.exitCode == 0, qPrintable(unplug.err));
        QTRY_VERIFY(!window.barriers().isPortOpen(Barrier::Stop));
        QCOMPARE(drive({ "ziel", "plug" }).exitCode, 0);
        QTRY_VERIFY(window.barriers().isPortOpen(Barrier::Stop));
        QCOMPARE(window.barriers().LastModemStatus(Barrier::Stop), 0u);
        const Driven stop = drive({ "ziel", "pulse", "5" });
        QCOMPARE(stop.exitCode, 0);
        QTRY_COMPARE(state.Phase, RunPhase::Stopped);
        QCOMPARE(state.StopTick, stop.ticks.value(0));
    }

    void closingNeverWaits_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("endWindow");
        QTest::newRow("long pulse, port closed") << "pulse" << false;
        QTest::newRow("long pulse, program ends") << "pulse" << true;
        QTest::newRow("idle client") << "idle" << false;
        QTest::newRow("trickling client, program ends") << "trickle" << true;
    }

    // Closing a line and ending the program do not wait for what the line's clients do.
    void closingNeverWaits()
    {
        QFETCH(QString, client);
        QFETCH(bool, endWindow);
        RealLines lines({ { "COM5", "sim:start" } }, 5, 0);
        QVERIFY(lines.window->barriers().isPortOpen(Barrier::Start));
        QProcess pulse;
        std::unique_ptr<LineClient> other;
        if (client == QLatin1String("pulse")) {
            pulse.start(barrierProgram(), { "start", "pulse", "15000" });
            QVERIFY(pulse.waitForStarted(5000));
            QTRY_VERIFY(lines.window->barriers().LastModemStatus(Barrier::Start) == 0x20u);
        } else {
            other = std::make_unique<LineClient>(QStringLiteral("start"), client == QLatin1String("trickle"));
            QVERIFY(other->connected);
            QTest::qWait(400); // the line's server is in the middle of reading the client
        }
        QElapsedTimer closing;
        closing.start();
        if (endWindow)
            lines.window.reset();
        else
            lines.window->barriers().closePort(Barrier::Start);
        const qint64 took = closing.elapsed();
        QVERIFY2(took < 500, qPrintable(QStringLiteral("closing took %1 ms").arg(took)));
        if (client == QLatin1String("pulse")) {
            // The pulse's client learns at once that the line went.
            QVERIFY(pulse.waitForFinished(3000));
            QCOMPARE(pulse.exitCode(), 1);
        }
    }

    void messagesSayWhatIsWrong_data()
    {
        QTest::addColumn<QString>("device5");
        QTest::addColumn<QString>("device6");
        QTest::addColumn<int>("port1");
        QTest::addColumn<int>("port2");
        QTest::addColumn<bool>("startOpen");
        QTest::addColumn<QString>("message");
        const QString same = QStringLiteral("Start- und Stopp-Lichtschranke auf derselben Leitung");
        QTest::newRow("one port for both") << "sim:start"
                                           << "" << 5 << 5 << true << same;
        QTest::newRow("two ports, one line") << "sim:start"
                                             << "sim:start" << 5 << 6 << true << same;
        QTest::newRow("invalid simulated name")
            << "sim:bad name!"
            << "" << 5 << 0 << false
            << QStringLiteral("„sim:bad name!“ ist kein gültiger Name einer simulierten Leitung");
#ifdef Q_OS_WIN
        QTest::newRow("a Linux device")
            << "/dev/ttyS0"
            << "" << 5 << 0 << false
            << QStringLiteral("„/dev/ttyS0“ ist unter Windows kein serieller Anschluss");
#else
        QTest::newRow("a folder") << "/"
                                  << "" << 5 << 0 << false << QStringLiteral("/ ist kein serielles Gerät");
#endif
        QTest::newRow("no device for the number")
            << "sim:start"
            << "" << 17 << 0 << false << QStringLiteral("COM17 ist keinem Gerät zugeordnet");
        // The system's refusal: the hint explains it, the dialog's message stays the system's.
        QTest::newRow("not a serial device")
            << NotSerial << "" << 5 << 0 << false << NotSerial + QStringLiteral(" ist kein serielles Gerät");
    }

    // A port that cannot be opened as set up says why, and is not tried again and again.
    void messagesSayWhatIsWrong()
    {
        QFETCH(QString, device5);
        QFETCH(QString, device6);
        QFETCH(int, port1);
        QFETCH(int, port2);
        QFETCH(bool, startOpen);
        QFETCH(QString, message);
        QMap<QString, QString> ports { { "COM5", device5 } };
        if (!device6.isEmpty())
            ports.insert(QStringLiteral("COM6"), device6);
        RealLines lines(ports, port1, port2);
        BarrierPorts& barriers = lines.window->barriers();
        QCOMPARE(barriers.isPortOpen(Barrier::Start), startOpen);
        QVERIFY(!barriers.isPortOpen(Barrier::Stop));
        auto* banner = lines.window->findChild<QLabel*>(QStringLiteral("BarrierAlarm"));
        QVERIFY2(banner->text().contains(message), qPrintable(banner->text()));
        QVERIFY2(!banner->text().contains(QStringLiteral("wird automatisch wieder geöffnet")),
            qPrintable(banner->text()));
        Led* led = lines.window->findChild<Led*>(QLatin1String(startOpen ? "Led2" : "Led1"));
        QVERIFY2(led->toolTip().contains(message), qPrintable(led->toolTip()));
        // The dialog's way: opening it again refuses with the same words.
        QString error;
        QVERIFY(!barriers.openPort(startOpen ? Barrier::Stop : Barrier::Start, error));
        QVERIFY2(error.contains(device5 == NotSerial ? NotSerialRefusal : message), qPrintable(error));
    }

    void pulseLengthOutOfRange_data()
    {
        QTest::addColumn<QString>("length");
        for (const char* length : { "0", "60001", "1.5", "-3" })
            QTest::newRow(length) << QString::fromLatin1(length);
    }

    void pulseLengthOutOfRange()
    {
        QFETCH(QString, length);
        const Driven wrong = drive({ "start", "pulse", length });
        QCOMPARE(wrong.exitCode, 2);
        QVERIFY2(wrong.err.contains(QStringLiteral("von 1 bis 60000")), qPrintable(wrong.err));
        QVERIFY(wrong.err.contains(length));
    }

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_workDir;
};

QTEST_MAIN(TestBarrierSimulator)
#include "TestBarrierSimulator.moc"
