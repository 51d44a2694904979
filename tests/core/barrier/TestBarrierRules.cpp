// The light barriers' rules: polarity, the start/stop decision, the duplicate
// filter, missed transitions, the port list word and the port mapping.
#include "barrier/BarrierRules.h"
#include "barrier/PortMapping.h"

#include <QtTest>

using namespace kelvaro;

// Lets the two enums be stored in a QVariant, which is how a test table keeps its cells.
Q_DECLARE_METATYPE(BarrierPort)
Q_DECLARE_METATYPE(BarrierDecision)

class TestBarrierRules : public QObject {
    Q_OBJECT
private slots:
    // Bit 0x20 of the word is DSR; the other bits must not matter, so the rows mix in 0x10 and
    // 0x80. Algorithm 0 passes with DSR on and 1 with DSR off. Any other number, here 2 and -1,
    // passes nothing in either state.
    void polarity_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<quint32>("word");
        QTest::addColumn<bool>("passes");
        QTest::newRow("Ein, DSR on") << 0 << 0x30u << true;
        QTest::newRow("Ein, DSR off") << 0 << 0x10u << false;
        QTest::newRow("Aus, DSR on") << 1 << 0x20u << false;
        QTest::newRow("Aus, DSR off") << 1 << 0x80u << true;
        QTest::newRow("2, DSR on") << 2 << 0x20u << false;
        QTest::newRow("2, DSR off") << 2 << 0x00u << false;
        QTest::newRow("-1, DSR on") << -1 << 0x20u << false;
    }
    void polarity()
    {
        QFETCH(int, algorithm);
        QFETCH(quint32, word);
        QFETCH(bool, passes);
        QCOMPARE(passesPolarity(algorithm, word), passes);
    }

    // With port2 at 0 a single barrier does both jobs, so the start port may stop the run as well.
    // With a second port set, here 6, the start port only starts and the stop port only stops.
    // Where one barrier could do either, as in "SAPB" with port 0, the start wins. A lock-out
    // beats everything.
    void decision_data()
    {
        QTest::addColumn<BarrierPort>("from");
        QTest::addColumn<QString>("conditions"); // L lock-out, S start on, A start armed, T timer blocks,
                                                 // P stop on, B stop armed; then the stop port number
        QTest::addColumn<int>("port2");
        QTest::addColumn<BarrierDecision>("decision");
        const auto start = BarrierPort::Start;
        const auto stop = BarrierPort::Stop;
        QTest::newRow("start port starts") << start << "SA" << 6 << BarrierDecision::Start;
        QTest::newRow("start wins over stop") << start << "SAPB" << 0 << BarrierDecision::Start;
        QTest::newRow("locked out") << start << "LSA" << 0 << BarrierDecision::Nothing;
        QTest::newRow("not armed") << start << "S" << 0 << BarrierDecision::Nothing;
        QTest::newRow("START disabled") << start << "A" << 0 << BarrierDecision::Nothing;
        QTest::newRow("countdown not given") << start << "SAT" << 0 << BarrierDecision::Nothing;
        QTest::newRow("stop port never starts") << stop << "SA" << 6 << BarrierDecision::Nothing;
        QTest::newRow("one barrier stops") << start << "PB" << 0 << BarrierDecision::Stop;
        QTest::newRow("start port never stops with two") << start << "PB" << 6 << BarrierDecision::Nothing;
        QTest::newRow("stop port stops") << stop << "PB" << 6 << BarrierDecision::Stop;
        QTest::newRow("stop port, start rule ignored") << stop << "SAPB" << 6 << BarrierDecision::Stop;
        QTest::newRow("stop not armed") << stop << "P" << 6 << BarrierDecision::Nothing;
        QTest::newRow("STOPP disabled (halt)") << stop << "B" << 6 << BarrierDecision::Nothing;
        QTest::newRow("stop locked out") << stop << "LPB" << 6 << BarrierDecision::Nothing;
    }
    void decision()
    {
        QFETCH(BarrierPort, from);
        QFETCH(QString, conditions);
        QFETCH(int, port2);
        QFETCH(BarrierDecision, decision);
        // Each letter sets one flag of its own, so their order in the string is free and a letter
        // left out means false.
        BarrierConditions c;
        c.lockedOut = conditions.contains(QLatin1Char('L'));
        c.startEnabled = conditions.contains(QLatin1Char('S'));
        c.startArmed = conditions.contains(QLatin1Char('A'));
        c.timerBlocks = conditions.contains(QLatin1Char('T'));
        c.stopEnabled = conditions.contains(QLatin1Char('P'));
        c.stopArmed = conditions.contains(QLatin1Char('B'));
        c.port2 = port2;
        QCOMPARE(BarrierTriggered(from, c), decision);
    }

    // The whole word is compared, and a word is stored even when it repeats.
    void duplicateFilter()
    {
        // The two starting words are patterns that differ from a line at rest. If a filter began
        // at 0, the first notification of 0 would count as a repeat and be swallowed.
        ModemStatusFilter start(InitialStartModemStatus);
        ModemStatusFilter stop(InitialStopModemStatus);
        QCOMPARE(start.LastModemStatus(), 0x55555555u);
        QCOMPARE(stop.LastModemStatus(), 0x00AAAAAAu);
        QVERIFY(start.pass(0)); // the first notification always passes, even at rest
        QVERIFY(stop.pass(0));
        QVERIFY(!start.pass(0));
        QVERIFY(start.pass(0x10)); // CTS alone makes a different word
        QVERIFY(start.pass(0x30));
        QCOMPARE(start.LastModemStatus(), 0x30u);
        QVERIFY(!start.pass(0x30));
    }

    // The expected list rebuilds the words that were missed, by flipping bit 0x20 once per
    // transition and ending on the word that was read. From 0x00 to 0x20 with 3 transitions gives
    // 0x20, 0x00, 0x20. The other bits stay set: 0x90 with 2 transitions gives 0xB0, then 0x90.
    // Without a counter, or with a count of 0, the word read is the only one.
    void missedTransitions_data()
    {
        QTest::addColumn<quint32>("previous");
        QTest::addColumn<quint32>("word");
        QTest::addColumn<quint32>("transitions");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<QList<quint32>>("words");
        using L = QList<quint32>;
        QTest::newRow("one edge") << 0x00u << 0x20u << 1u << true << L { 0x20 };
        QTest::newRow("pulse over before the read") << 0x00u << 0x00u << 2u << true << L { 0x20, 0x00 };
        QTest::newRow("pulse, other lines kept") << 0x90u << 0x90u << 2u << true << L { 0xB0, 0x90 };
        QTest::newRow("two pulses, now on") << 0x00u << 0x20u << 3u << true << L { 0x20, 0x00, 0x20 };
        QTest::newRow("no counter: the word alone") << 0x00u << 0x00u << 0u << false << L { 0x00 };
        QTest::newRow("counter says nothing") << 0x20u << 0x00u << 0u << true << L { 0x00 };
    }
    void missedTransitions()
    {
        QFETCH(quint32, previous);
        QFETCH(quint32, word);
        QFETCH(quint32, transitions);
        QFETCH(bool, counted);
        QFETCH(QList<quint32>, words);
        QCOMPARE(notificationWords(previous, word, transitions, counted), words);
    }

    // A huge count must not produce a list of that length. The last argument caps it at 16 words,
    // and the list must still end on the word that was read, or the caller would be left with the
    // wrong line state.
    void missedTransitionsAreBounded()
    {
        const QList<quint32> words = notificationWords(0, 0, 100000, true, 16);
        QCOMPARE(words.size(), 16);
        QCOMPARE(words.last(), 0u);
    }

    // Port n is bit n-1 of the low word, and the high word holds the highest port number. Ports 1,
    // 3 and 16 set 0x0001, 0x0004 and 0x8000, together 0x8005, and 16 in the high word makes
    // 0x00108005. Numbers outside 1 to 16 leave the word as it was, since bit 16 and above belong
    // to the high word.
    void availablePorts()
    {
        quint32 available = 0;
        for (const int n : { 1, 3, 16 })
            available = addAvailablePort(available, n);
        QCOMPARE(available, 0x00108005u);
        QVERIFY(portAvailable(available, 3));
        QVERIFY(!portAvailable(available, 2));
        QVERIFY(!portAvailable(available, 17));
        QCOMPARE(highestAvailablePort(available), 16);
        QCOMPARE(addAvailablePort(0, 0), 0u);
        QCOMPARE(addAvailablePort(0, 17), 0u);
        QCOMPARE(highestAvailablePort(0), 0);
    }

    // Outside Windows the defaults run in three groups: 1 to 4 are ttyS0 to ttyS3, 5 to 12 are
    // ttyUSB0 to ttyUSB7, 13 to 16 are ttyACM0 to ttyACM3. An entry replaces the default of its
    // own port only, and a port outside 1 to 16 has no device.
    void mapping_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("device");
#ifdef Q_OS_WIN
        // Windows names its ports itself: COMn is the system's COMn.
        QTest::newRow("COM1 built in") << 1 << "COM1";
        QTest::newRow("COM16") << 16 << "COM16";
        QTest::newRow("empty entry: default") << 8 << "COM8";
#else
        QTest::newRow("COM1 built in") << 1 << "/dev/ttyS0";
        QTest::newRow("COM4 built in") << 4 << "/dev/ttyS3";
        QTest::newRow("COM5 first USB adapter") << 5 << "/dev/ttyUSB0";
        QTest::newRow("COM12") << 12 << "/dev/ttyUSB7";
        QTest::newRow("COM13 first ACM") << 13 << "/dev/ttyACM0";
        QTest::newRow("COM16") << 16 << "/dev/ttyACM3";
        QTest::newRow("empty entry: default") << 8 << "/dev/ttyUSB3";
#endif
        QTest::newRow("COM3 from [Ports]") << 3 << "/dev/serial/by-id/usb-FTDI_A1-if00-port0";
        QTest::newRow("com7 lower case key") << 7 << "sim:ziel";
        QTest::newRow("no port 0") << 0 << "";
        QTest::newRow("no port 17") << 17 << "";
    }
    void mapping()
    {
        QFETCH(int, port);
        QFETCH(QString, device);
        // The entries are untidy on purpose: a blank before the path must be trimmed, "com7" must
        // match in lower case, an empty value must leave COM8 on its default, and COM17 must not
        // create a port.
        const PortMapping m
            = PortMapping::fromEntries({ { "COM3", " /dev/serial/by-id/usb-FTDI_A1-if00-port0" },
                { "com7", "sim:ziel" }, { "COM8", "" }, { "COM17", "/dev/ttyUSB9" }, { "Port", "x" } });
        QCOMPARE(m.device(port), device);
    }

    // A name may hold letters, digits, dash and underscore. A slash, a blank, an empty name and
    // one of 33 characters are refused.
    void simulatedNames_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "sim:start" << true;
        QTest::newRow("digits, dash") << "sim:LS-2_a" << true;
        QTest::newRow("empty") << "sim:" << false;
        QTest::newRow("slash") << "sim:../x" << false;
        QTest::newRow("blank") << "sim:a b" << false;
        QTest::newRow("too long") << "sim:" + QString(33, QLatin1Char('a')) << false;
    }
    void simulatedNames()
    {
        QFETCH(QString, device);
        QFETCH(bool, valid);
        // The prefix alone makes a device simulated, so this holds for the invalid names too;
        // whether the name behind it is usable is a second question.
        QVERIFY(isSimulatedDevice(device));
        QCOMPARE(validSimulatedName(simulatedName(device)), valid);
    }
};

QTEST_GUILESS_MAIN(TestBarrierRules)
#include "TestBarrierRules.moc"
