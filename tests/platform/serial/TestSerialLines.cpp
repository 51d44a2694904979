// The serial lines of the light barriers: the termios layer's failures and
// messages, and simulated lines driven as kelvaro-barrier drives them, through
// the same event thread, time stamp and counter as a real device.
#include "clock/SystemTickClock.h"
#include "serial/SimulatedLine.h"
#include "serial/SystemSerialService.h"
#include "serial/barrierlink/BarrierLink.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#ifdef Q_OS_WIN
#include "serial/WinComLineDriver.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace kelvaro;

Q_DECLARE_METATYPE(kelvaro::LineEvent)

namespace {

#ifndef Q_OS_WIN
// A pseudo-terminal: a character device without modem lines.
struct PseudoTerminal {
    PseudoTerminal()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            path = QString::fromLocal8Bit(::ptsname(master));
    }
    ~PseudoTerminal()
    {
        if (master >= 0)
            ::close(master);
    }
    int master = -1;
    QString path;
};
#endif

// Only the ports a test names: no test touches the machine's own serial ports.
PortMapping mapping(const QMap<QString, QString>& entries)
{
    return PortMapping::fromEntries(entries).withoutDefaults();
}

barrierlink::Outcome send(const QString& name, const QString& command, QString* reply = nullptr)
{
    QString text;
    const barrierlink::Outcome outcome = barrierlink::request(name, command, 8000, text);
    if (reply)
        *reply = text;
    return outcome;
}

} // namespace

class TestSerialLines : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qRegisterMetaType<LineEvent>();
#ifndef Q_OS_WIN
        // The endpoints of simulated lines live in the user's runtime folder.
        QVERIFY(m_runtime.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
#endif
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("message");
#ifdef Q_OS_WIN
        QTest::newRow("missing port") << "COM201"
                                      << "Unable to open com port: 2"; // ERROR_FILE_NOT_FOUND
        QTest::newRow("not a simulated name") << "sim:a/b"
                                              << "Unable to open com port: 123"; // ERROR_INVALID_NAME
#else
        QTest::newRow("missing device") << "/dev/kelvaro-no-such-tty"
                                        << "Unable to open com port: 2";
        QTest::newRow("not a simulated name") << "sim:a/b"
                                              << "Unable to open com port: 22";
#endif
    }
    void openFailures()
    {
        QFETCH(QString, device);
        QFETCH(QString, message);
        SystemSerialService service(mapping({ { "COM3", device } }), m_clock);
        QCOMPARE(service.deviceName(3), device);
        QVERIFY(!(service.ScanComPorts() & 0x4));
        std::unique_ptr<SerialLine> line = service.createLine(3);
        QString error;
        QVERIFY(!line->open(error));
        QCOMPARE(error, message);
        QVERIFY(!line->isOpen());
    }

#ifdef Q_OS_WIN
    // The ports the system lists are offered, without being opened; names that are no COM port
    // are told at once.
    void portListFromTheSystem()
    {
        HKEY key = nullptr;
        QCOMPARE(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                     REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        const wchar_t value[] = L"\\Device\\KelvaroTest";
        const wchar_t port[] = L"COM29";
        QCOMPARE(::RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(port), sizeof(port)),
            ERROR_SUCCESS);
        const auto cleanUp = qScopeGuard([&] {
            ::RegDeleteValueW(key, value);
            ::RegCloseKey(key);
        });
        QVERIFY(WinComLineDriver::listedPorts().contains(QStringLiteral("COM29")));
        SystemSerialService service(mapping({ { "COM3", "COM29" }, { "COM4", "\\\\.\\com29" },
                                        { "COM5",
                                            "COM28" } }),
            m_clock);
        QCOMPARE(service.ScanComPorts() & 0x1Cu, 0x0Cu); // COM3 and COM4, not COM5
        QCOMPARE(service.unusableReason(3), QString());
        QCOMPARE(service.unusableReason(5), QString()); // it may yet be plugged in
        SystemSerialService linuxTable(mapping({ { "COM2", "/dev/ttyUSB0" } }), m_clock);
        QCOMPARE(linuxTable.unusableReason(2),
            QStringLiteral("„/dev/ttyUSB0“ ist unter Windows kein serieller Anschluss (COM1 bis COM256)"));
        QCOMPARE(PortMapping().device(7), QStringLiteral("COM7"));
    }

    // Wine makes COM31 a link to /dev/null and COM32 one to a terminal without modem lines (the
    // test runner sets them up): both open as files, refuse the line settings and are released.
    void notSerialDevices_data()
    {
        QTest::addColumn<QString>("device");
        QTest::newRow("a file") << "COM31";
        QTest::newRow("a terminal without modem lines") << "COM32";
    }
    void notSerialDevices()
    {
        QFETCH(QString, device);
        SystemSerialService service(mapping({ { "COM2", device } }), m_clock);
        std::unique_ptr<SerialLine> line = service.createLine(2);
        QString error;
        QVERIFY(!line->open(error));
        if (error == QLatin1String("Unable to open com port: 2"))
            QSKIP("no such port here: Wine's dosdevices link comes from tools/windows/wine-run");
        QVERIFY2(error.startsWith(QLatin1String("Unable to set com state: ")), qPrintable(error));
        QVERIFY2(isNoSerialDevice(error.section(QLatin1Char(' '), -1).toInt()), qPrintable(error));
        QVERIFY(!line->isOpen());
        // Released: the port is not held exclusively any more.
        const std::wstring path = (QStringLiteral("\\\\.\\") + device).toStdWString();
        HANDLE again = ::CreateFileW(
            path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(again != INVALID_HANDLE_VALUE);
        ::CloseHandle(again);
    }

    // A real port of the machine (under Wine the COM1 it maps to /dev/ttyS0, when there is one):
    // the event thread waits in WaitCommEvent, and the close wakes it at once.
    void closeWakesTheWait()
    {
        if (!WinComLineDriver::listedPorts().contains(QStringLiteral("COM1")))
            QSKIP("this machine lists no COM1");
        SystemSerialService service(mapping({ { "COM1", "COM1" } }), m_clock);
        std::unique_ptr<SerialLine> line = service.createLine(1);
        QString error;
        if (!line->open(error))
            QSKIP(qPrintable(QStringLiteral("COM1 does not open here: ") + error));
        QVERIFY(!line->hasTransitionCounter());
        QTest::qWait(100); // the thread is in its wait
        QElapsedTimer closing;
        closing.start();
        line->close();
        const qint64 took = closing.elapsed();
        qInfo("close took %lld ms", took);
        QVERIFY2(took < 1000, qPrintable(QStringLiteral("close took %1 ms").arg(took)));
        QVERIFY(line->open(error)); // released: the exclusive port opens again
    }
#else
    // A pseudo-terminal opens but has no modem lines: never offered, and its
    // open fails with the line-settings message and releases the device.
    void pseudoTerminalIsNoPort()
    {
        PseudoTerminal pty;
        QVERIFY(!pty.path.isEmpty());
        SystemSerialService service(mapping({ { "COM2", pty.path } }), m_clock);
        QCOMPARE(service.ScanComPorts() & 0xFFFF'0002u, 0u);
        std::unique_ptr<SerialLine> line = service.createLine(2);
        QString error;
        QVERIFY(!line->open(error));
        QVERIFY2(error.startsWith(QLatin1String("Unable to set com state: ")), qPrintable(error));
        QVERIFY(error.section(QLatin1Char(' '), -1).toInt() > 0);
        QVERIFY(!line->isOpen());
        // Released: not held exclusively any more.
        const int again = ::open(QFile::encodeName(pty.path).constData(), O_RDWR | O_NOCTTY);
        QVERIFY(again >= 0);
        ::close(again);
    }
#endif

    // One change: the event thread stamps it, reads the word and the counter,
    // and hands it over to the line's thread.
    void simulatedChanges()
    {
        SystemSerialService service(mapping({ { "COM5", "sim:lineA" } }), m_clock);
        QCOMPARE(service.ScanComPorts(), 0x00050010u);
        std::unique_ptr<SerialLine> line = service.createLine(5);
        QCOMPARE(line->device(), QStringLiteral("sim:lineA"));
        QString error;
        QVERIFY2(line->open(error), qPrintable(error));
        QVERIFY(line->hasTransitionCounter());
        QCOMPARE(line->modemStatus(), 0u);
        QSignalSpy changes(line.get(), &SerialLine::changed);

        const quint32 before = m_clock.now();
        QString reply;
        QCOMPARE(send("lineA", "on", &reply), barrierlink::Outcome::Ok);
        const quint32 after = m_clock.now();
        QTRY_COMPARE(changes.size(), 1);
        const auto on = changes.at(0).at(0).value<LineEvent>();
        QCOMPARE(on.modemStatus, 0x20u);
        QCOMPARE(on.previousStatus, 0u);
        QCOMPARE(on.dsrTransitions, 1u);
        QVERIFY(on.counted);
        QVERIFY(on.tick - before <= after - before);
        // The driver is told when the line changed and the program's stamp of it.
        QVERIFY(reply.startsWith(QLatin1String("ok ")));
        const quint32 applied = reply.mid(3).section(QLatin1Char(':'), 0, 0).toUInt();
        QCOMPARE(reply.mid(3).section(QLatin1Char(':'), 1).toUInt(), on.tick);
        QVERIFY(applied - before <= on.tick - before);
        QCOMPARE(line->modemStatus(), 0x20u);

        QCOMPARE(send("lineA", "on"), barrierlink::Outcome::Ok); // no change: nothing to report
        QCOMPARE(send("lineA", "off"), barrierlink::Outcome::Ok);
        QTRY_COMPARE(changes.size(), 2);
        QCOMPARE(changes.at(1).at(0).value<LineEvent>().modemStatus, 0u);
        QCOMPARE(send("lineA", "blink"), barrierlink::Outcome::Refused);
    }

    // A pulse of 1 ms: however the event thread sees it, the counter shows both edges.
    void shortPulseIsCounted()
    {
        SystemSerialService service(mapping({ { "COM5", "sim:lineB" } }), m_clock);
        std::unique_ptr<SerialLine> line = service.createLine(5);
        QString error;
        QVERIFY(line->open(error));
        QSignalSpy changes(line.get(), &SerialLine::changed);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(send("lineB", "pulse 1"), barrierlink::Outcome::Ok);
        QTRY_VERIFY(!changes.isEmpty() && changes.last().at(0).value<LineEvent>().modemStatus == 0);
        quint32 transitions = 0;
        for (const QList<QVariant>& change : changes)
            transitions += change.at(0).value<LineEvent>().dsrTransitions;
        QCOMPARE(transitions, 40u);
    }

    // The close ends the event thread; changes after it reach nobody, and a
    // close while changes pour in does not wait for their hand-over.
    void closeEndsTheThread()
    {
        SystemSerialService service(mapping({ { "COM5", "sim:lineC" } }), m_clock);
        std::unique_ptr<SerialLine> line = service.createLine(5);
        QString error;
        QVERIFY(line->open(error));
        QSignalSpy changes(line.get(), &SerialLine::changed);
        std::thread driver([] {
            for (int i = 0; i < 50; ++i)
                send("lineC", i % 2 ? "off" : "on");
        });
        QTest::qWait(20); // the window is busy: hand-overs queue up
        line->close();
        QVERIFY(!line->isOpen());
        driver.join();
        QString reply;
        QCOMPARE(send("lineC", "on", &reply), barrierlink::Outcome::Refused);
        QVERIFY(reply.contains(QStringLiteral("nicht geöffnet")));
        const qsizetype seen = changes.size();
        QTest::qWait(50);
        QCOMPARE(changes.size(), seen); // nothing from the closed line
        QVERIFY(line->open(error)); // the device is free again
    }

    // Unplugged, the line is lost at once and cannot open; plugged in, it opens.
    void unplugAndPlug()
    {
        SystemSerialService service(mapping({ { "COM6", "sim:lineD" } }), m_clock);
        std::unique_ptr<SerialLine> line = service.createLine(6);
        QString error;
        QVERIFY(line->open(error));
        QSignalSpy lost(line.get(), &SerialLine::lost);
        QCOMPARE(send("lineD", "unplug"), barrierlink::Outcome::Ok);
        QTRY_COMPARE(lost.size(), 1);
        QVERIFY(!line->isOpen());
        QVERIFY(!line->open(error));
        QCOMPARE(error, QStringLiteral("Unable to open com port: 2"));
        QString reply;
        QCOMPARE(send("lineD", "on", &reply), barrierlink::Outcome::Refused);

        barrierlink::Outcome plugged = barrierlink::Outcome::Refused;
        std::thread driver([&] { plugged = send("lineD", "plug"); });
        QTRY_VERIFY(line->open(error)); // as the program's retry does
        driver.join();
        QCOMPARE(plugged, barrierlink::Outcome::Ok);
        QCOMPARE(line->modemStatus(), 0u); // back at rest
    }

    // Without a program holding the name, the driver is told so; a name held by
    // a running program cannot be taken by a second one.
    void endpointOwnership()
    {
        QString reply;
        QCOMPARE(send("nobody", "on", &reply), barrierlink::Outcome::NoProgram);
        SystemSerialService first(mapping({ { "COM5", "sim:lineE" } }), m_clock);
        SystemSerialService second(mapping({ { "COM7", "sim:lineE" } }), m_clock);
        std::unique_ptr<SerialLine> a = first.createLine(5);
        std::unique_ptr<SerialLine> b = second.createLine(7);
        QString error;
        QVERIFY(a->open(error));
        QVERIFY(!b->open(error));
        QCOMPARE(error, openPortMessage(lineerror::Busy));
#ifndef Q_OS_WIN
        const QString endpoint = m_runtime.path() + QStringLiteral("/kelvaro-barrier/lineE");
        QCOMPARE(
            QFileInfo(endpoint).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
#endif
        a.reset(); // the line released: its endpoint goes
#ifndef Q_OS_WIN
        QVERIFY(!QFileInfo::exists(endpoint));
#endif
        QCOMPARE(send("lineE", "on"), barrierlink::Outcome::NoProgram);
        std::unique_ptr<SerialLine> c = second.createLine(7);
        QVERIFY2(c->open(error), qPrintable(error)); // the name is free again
    }

#ifndef Q_OS_WIN
    // An endpoint folder that others can enter is refused.
    void endpointFolderMustBePrivate()
    {
        QTemporaryDir runtime;
        const QByteArray folder = QFile::encodeName(runtime.path() + QStringLiteral("/kelvaro-barrier"));
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        ::chmod(folder.constData(), 0755);
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        SystemSerialService service(mapping({ { "COM5", "sim:lineF" } }), m_clock);
        std::unique_ptr<SerialLine> line = service.createLine(5);
        QString error;
        const bool opened = line->open(error);
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY(!opened);
        QCOMPARE(error, QStringLiteral("Unable to open com port: 13"));
    }
#endif

private:
    QTemporaryDir m_runtime;
    SystemTickClock m_clock;
};

QTEST_MAIN(TestSerialLines)
#include "TestSerialLines.moc"
