#include "clock/SystemTickClock.h"

#include <QTest>

#include <chrono>

using kelvaro::SystemTickClock;

class TestSystemTickClock : public QObject {
    Q_OBJECT

private slots:
    // The count is the system's steady millisecond clock cut to 32 bits, not a
    // count from the creation of the object: every clock of the program agrees.
    void followsTheSteadyClock()
    {
        const auto steadyMs = [] {
            using namespace std::chrono;
            return static_cast<quint32>(
                duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        };
        const SystemTickClock clock;
        QTest::qWait(20);
        const SystemTickClock later;

        const quint32 before = steadyMs();
        const quint32 first = clock.now();
        const quint32 second = later.now();
        const quint32 after = steadyMs();
        // Differences in 32-bit arithmetic, as the program takes them.
        QVERIFY(quint32(first - before) <= quint32(after - before));
        QVERIFY(quint32(second - first) <= quint32(after - before));
    }

    void advancesWithTime()
    {
        const SystemTickClock clock;
        const quint32 start = clock.now();
        QTest::qWait(50);
        QVERIFY(quint32(clock.now() - start) >= 50);
    }
};

QTEST_GUILESS_MAIN(TestSystemTickClock)
#include "TestSystemTickClock.moc"
