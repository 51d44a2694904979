/*
 * Checks the two steps from a time to the clock display. clockStep() turns the elapsed time, the
 * limits and the active role into seconds, hundredths and the events of that tick, and
 * digitValues() splits the reading into five digits and tells which leading ones are lit. Counting
 * up and counting down share the same input type, with the countdown chosen by a flag. The role
 * matters because it keeps an event from being raised again once the display has changed.
 */
#include "run/ClockReading.h"

#include <QTest>

using namespace kelvaro;

class TestClockReading : public QObject {
    Q_OBJECT
private slots:
    void countingUp_data()
    {
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<QString>("digits"); // hundreds tens units , tenths hundredths
        QTest::addColumn<bool>("hundredsLit");
        QTest::addColumn<bool>("tensLit");
        QTest::addColumn<bool>("overtime");

        QTest::newRow("zero") << 0 << "000,00" << false << false << false;
        // The last 9 ms are dropped. Below 10 s both leading digits have the value 0 but are not
        // lit.
        QTest::newRow("9,99 s truncated") << 9999 << "009,99" << false << false << false;
        QTest::newRow("10,00 s") << 10000 << "010,00" << false << true << false;
        QTest::newRow("100,00 s") << 100000 << "100,00" << true << true << false;
        QTest::newRow("allowed time exactly") << 120000 << "120,00" << true << true << false;
        // Overtime is judged in whole hundredths: 120009 ms are 12000 hundredths, which is exactly
        // the limit and not beyond it.
        QTest::newRow("allowed time 9 ms beyond") << 120009 << "120,00" << true << true << false;
        QTest::newRow("one hundredth beyond") << 120010 << "120,01" << true << true << true;
        // From 1000 s on the hundreds digit is 10 or more and shows as 0.
        QTest::newRow("1234,56 s") << 1234567 << "(12)34,56" << true << true << true;
    }
    void countingUp()
    {
        QFETCH(int, elapsedMs);
        QFETCH(QString, digits);
        QFETCH(bool, hundredsLit);
        QFETCH(bool, tensLit);
        QFETCH(bool, overtime);
        ClockInput in;
        in.elapsedMs = elapsedMs;
        in.elz = 120;
        // In this role the change to RoleStraf is still to come, so turnStraf must equal overtime
        // in each case.
        in.activeRole = ColourRole::RoleZeit;
        const ClockStep step = clockStep(in);
        const DigitValues d = digitValues(step.seconds, step.fraction);
        // A value above 9 is put in brackets so that the 12 from 1234 s cannot be mistaken for two
        // separate digits.
        const QString hundreds
            = d.digits[0] > 9 ? QStringLiteral("(%1)").arg(d.digits[0]) : QString::number(d.digits[0]);
        QCOMPARE(hundreds
                + QStringLiteral("%1%2,%3%4")
                      .arg(d.digits[1])
                      .arg(d.digits[2])
                      .arg(d.digits[3])
                      .arg(d.digits[4]),
            digits);
        QCOMPARE(d.hundredsLit, hundredsLit);
        QCOMPARE(d.tensLit, tensLit);
        QCOMPARE(step.overtime, overtime);
        QCOMPARE(step.turnStraf, overtime);
        QVERIFY(!step.warning && !step.countdownOver);
    }

    void overtimeInStrafKeepsRole()
    {
        ClockInput in;
        in.elapsedMs = 130000;
        in.elz = 120;
        in.activeRole = ColourRole::RoleStraf;
        const ClockStep step = clockStep(in);
        QVERIFY(step.overtime);
        // Overtime stays reported, but the change of role is not requested again when RoleStraf is
        // already active.
        QVERIFY(!step.turnStraf);
    }

    void countdown_data()
    {
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("fraction");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("over");

        const int timer = int(ColourRole::RoleTimer);
        const int straf = int(ColourRole::RoleStraf);
        QTest::newRow("idle shows the length") << 0 << false << timer << 60 << 0 << false << false;
        QTest::newRow("started") << 0 << true << timer << 60 << 0 << false << false;
        // 60000 - 49990 = 10010 ms remain, one hundredth above the warning threshold.
        QTest::newRow("10,01 remain") << 49990 << true << timer << 10 << 1 << false << false;
        // The threshold itself counts: exactly 10000 ms remaining raises the warning.
        QTest::newRow("10,00 remain: warning") << 50000 << true << timer << 10 << 0 << true << false;
        // 9,99 s remain, below the threshold, yet RoleStraf is already active and the warning is
        // not repeated.
        QTest::newRow("warned already") << 50010 << true << straf << 9 << 99 << false << false;
        QTest::newRow("run out") << 60000 << true << straf << 0 << 0 << false << true;
        // A tick can arrive after the end. The remaining -40 ms give 0 s and -4 hundredths,
        // because integer division cuts towards zero and the remainder keeps its sign.
        QTest::newRow("late tick") << 60040 << true << straf << 0 << -4 << false << true;
    }
    void countdown()
    {
        QFETCH(int, elapsedMs);
        QFETCH(bool, running);
        QFETCH(int, role);
        QFETCH(int, seconds);
        QFETCH(int, fraction);
        QFETCH(bool, warning);
        QFETCH(bool, over);
        ClockInput in;
        in.elapsedMs = elapsedMs;
        in.countdownActive = true;
        in.countdownRunning = running;
        in.timer = 60;
        in.elz = 120;
        // The role travels through the test table as an int and is cast back here.
        in.activeRole = ColourRole(role);
        const ClockStep step = clockStep(in);
        QCOMPARE(step.seconds, seconds);
        QCOMPARE(step.fraction, fraction);
        QCOMPARE(step.warning, warning);
        QCOMPARE(step.countdownOver, over);
        QVERIFY(!step.overtime);
    }

    // A countdown of 10 s or less warns when it starts, not at the idle reading.
    void shortCountdownWarnsOnlyWhenRunning()
    {
        ClockInput in;
        in.countdownActive = true;
        in.timer = 5;
        in.activeRole = ColourRole::RoleTimer;
        QVERIFY(!clockStep(in).warning);
        // Only this flag changes between the two checks, so the warning depends on the countdown
        // running and not just on the 5 s that remain.
        in.countdownRunning = true;
        QVERIFY(clockStep(in).warning);
    }

    // Negative values at the end of the countdown show as zeros.
    void negativeReadingShowsZeros()
    {
        const DigitValues d = digitValues(0, -4);
        // The digits may come out negative. The check only asks that none is positive, so whoever
        // draws them has to treat values below 0 as 0.
        for (int v : d.digits)
            QVERIFY(v <= 0);
        QVERIFY(!d.hundredsLit && !d.tensLit);
    }
};

QTEST_GUILESS_MAIN(TestClockReading)
#include "TestClockReading.moc"
