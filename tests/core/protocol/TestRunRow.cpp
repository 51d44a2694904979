/*
 * Checks how RunRow::build() turns the entered fields and the elapsed time into the ten cells of a
 * table row, or into an error text when a field holds no number. entry() fills the fields that
 * stay the same, and each data row supplies the ones that matter to its case. A built row is
 * compared cell by cell. A refused one must carry the exact message and no cells.
 */
#include "protocol/RunRow.h"

#include <QTest>

using namespace kelvaro;

class TestRunRow : public QObject {
    Q_OBJECT

private slots:
    void buildsRow_data();
    void buildsRow();
    void refusesFieldsWithoutNumber_data();
    void refusesFieldsWithoutNumber();
};

namespace {

// The default of two decimals serves the refusal tests, which fail before the time format could
// matter.
RunRowInput entry(
    const QString& timePoints, const QString& seconds, const QString& faults, qint32 ms, int acc = 2)
{
    RunRowInput input;
    input.startNumber = QStringLiteral("12");
    input.team = QStringLiteral("Rot");
    input.place = QStringLiteral("Nord");
    input.teamLeader = QStringLiteral("Gruppe 1");
    input.timePoints = timePoints;
    input.penaltySeconds = seconds;
    input.obstacleFaults = faults;
    input.elapsedMs = ms;
    input.acc = acc;
    return input;
}

} // namespace

void TestRunRow::buildsRow_data()
{
    QTest::addColumn<QString>("timePoints");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<qint32>("ms");
    QTest::addColumn<int>("acc");
    QTest::addColumn<QStringList>("tail"); // columns 4 to 9

    // The fourth value is time points plus faults, 2 + 4 = 6, without the penalty seconds. The
    // last cell repeats the start number 12 and is not a sum: it stays 12 in the cases with 0, 6
    // and 0.
    QTest::newRow("timed") << "2"
                           << "6"
                           << "4" << 71480 << 2 << QStringList { "2", "6", "4", "6", "71,48", "12" };
    // Elimination replaces both the points total and the time with "EL", but the entered values
    // stay visible.
    QTest::newRow("eliminated") << "2"
                                << "6"
                                << "4" << 0 << 2 << QStringList { "2", "6", "4", "EL", "EL", "12" };
    // 71,48 s is cut to 71,4, not rounded to 71,5.
    QTest::newRow("tenths") << "2"
                            << "6"
                            << "4" << 71480 << 1 << QStringList { "2", "6", "4", "6", "71,4", "12" };
    // The elapsed time includes the penalty seconds. Here 6000 ms minus 6 s leaves nothing, which
    // counts as eliminated.
    QTest::newRow("no time beyond the penalty seconds")
        << "0"
        << "6"
        << "0" << 6000 << 2 << QStringList { "0", "6", "0", "EL", "EL", "12" };
    // One millisecond left is enough for a valid run, although the shown time is still 6,00.
    QTest::newRow("one ms beyond the penalty seconds")
        << "0"
        << "6"
        << "0" << 6001 << 2 << QStringList { "0", "6", "0", "0", "6,00", "12" };
    // 6,0005 s are 6000,5 ms, rounded to the even 6000: 1 ms of running time is left.
    QTest::newRow("penalty rounds half to even")
        << "0"
        << "6,0005"
        << "0" << 6001 << 2 << QStringList { "0", "6,0005", "0", "0", "6,00", "12" };
    // The point in "4.5" is shown as a comma, and the total is 0,25 + 4 = 4,25.
    QTest::newRow("decimals with comma or point, time points as shown")
        << "0,25"
        << "4.5"
        << "4" << 64500 << 2 << QStringList { "0,25", "4,5", "4", "4,25", "64,50", "12" };
    // Blanks do not stop a number from being read, 1 + 3 = 4, but only the time points keep them
    // in the cell. With no decimals the time has no comma either.
    QTest::newRow("blanks around numbers")
        << " 1 "
        << " 0 "
        << "3 " << 50000 << 0 << QStringList { " 1 ", "0", "3", "4", "50", "12" };
}

void TestRunRow::buildsRow()
{
    QFETCH(QString, timePoints);
    QFETCH(QString, seconds);
    QFETCH(QString, faults);
    QFETCH(qint32, ms);
    QFETCH(int, acc);
    QFETCH(QStringList, tail);

    const RunRow row = RunRow::build(entry(timePoints, seconds, faults, ms, acc));
    // Checked before the cells, so that an unexpected refusal reports its error text instead of a
    // bare list mismatch.
    QVERIFY2(row.isBuilt(), qPrintable(row.error));
    QCOMPARE(row.cells, QStringList({ "12", "Rot", "Nord", "Gruppe 1" }) + tail);
}

void TestRunRow::refusesFieldsWithoutNumber_data()
{
    QTest::addColumn<QString>("timePoints");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<QString>("error");

    QTest::newRow("faults") << "0"
                            << "0"
                            << "abc"
                            << "\"Hind.:\" enthält keine Zahl: \"abc\"";
    // An emptied field is refused, not read as 0.
    QTest::newRow("emptied faults") << "0"
                                    << "0"
                                    << ""
                                    << "\"Hind.:\" enthält keine Zahl: \"\"";
    // The whole text must be a number: a leading 6 followed by a unit is not enough.
    QTest::newRow("penalty seconds") << "0"
                                     << "6 s"
                                     << "0"
                                     << "\"Straf-sek.:\" enthält keine Zahl: \"6 s\"";
    QTest::newRow("time points") << "x"
                                 << "0"
                                 << "0"
                                 << "\"Zeit-Pkt:\" enthält keine Zahl: \"x\"";
    // All three fields are unusable here, and the message names just the penalty seconds, which
    // fixes which field is reported first.
    QTest::newRow("penalty seconds named first") << "x"
                                                 << ""
                                                 << ""
                                                 << "\"Straf-sek.:\" enthält keine Zahl: \"\"";
}

void TestRunRow::refusesFieldsWithoutNumber()
{
    QFETCH(QString, timePoints);
    QFETCH(QString, seconds);
    QFETCH(QString, faults);
    QFETCH(QString, error);

    // The time is that of a valid run, so only the field under test can cause the refusal.
    const RunRow row = RunRow::build(entry(timePoints, seconds, faults, 71480));
    QVERIFY(!row.isBuilt());
    QCOMPARE(row.error, error);
    QVERIFY(row.cells.isEmpty());
}

QTEST_GUILESS_MAIN(TestRunRow)
#include "TestRunRow.moc"
