/*
 * Builds a ResultsTable afresh in each test, changes it through its public operations and compares
 * what comes back: cells, returned row numbers, a persistent index and the number of changed
 * signals. Rows from run() carry no place, so a place seen through numbersAndPlaces() was set by
 * the table. Most expectations depend on the steps before them in the same test, so the order of
 * calls matters.
 */
#include "protocol/ResultsTable.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvaro;

namespace {

using Rows = QVector<QStringList>;

// A finished run's row: "Nr.", "Team" and "Zeit"; the rest as a built row leaves it.
QStringList run(const QString& nr, const QString& time)
{
    // "EL" as the time also goes into the column before it, where a timed run gets "0". The last
    // cell stays empty for ranking to fill.
    return { nr, QStringLiteral("Team ") + nr, QString(), QString(), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("0"), time == u"EL" ? time : QStringLiteral("0"), time, QString() };
}

// "Nr.:Platz" of every row, top to bottom.
QStringList numbersAndPlaces(const ResultsTable& table)
{
    QStringList result;
    for (const QStringList& row : table.rows())
        result.append(row[0] + u':' + row[9]);
    return result;
}

} // namespace

class TestResultsTable : public QObject {
    Q_OBJECT

private slots:
    void freshTableIsOneEmptyRow();
    void appendedRunsAreRankedAndFound();
    void deleteKeepsOrderAndRenumbers();
    void sortMovesPersistentIndexes();
    void everyOperationIsAnnouncedOnce();
    void editsStayOnOneLine();
};

void TestResultsTable::freshTableIsOneEmptyRow()
{
    ResultsTable table;
    QCOMPARE(table.rows(), Rows { QStringList(10) });
    QCOMPARE(table.headerTexts().first(), QStringLiteral("Nr."));
    QCOMPARE(table.headerTexts().last(), QStringLiteral("Platz"));
    QVERIFY(!table.holdsResults());
    // Loading no rows still leaves one row, so code that reads row 0 finds cells there.
    table.load({});
    QCOMPARE(table.rowCount(), 1);
}

void TestResultsTable::appendedRunsAreRankedAndFound()
{
    ResultsTable table;
    QCOMPARE(table.appendRun(run("7", "40,00")), 0); // into the empty row
    // The return value is the row after ranking, not the place of insertion: 35,50 beats 40,00, so
    // this later run lands in row 0.
    QCOMPARE(table.appendRun(run("3", "35,50")), 0);
    QCOMPARE(table.appendRun(run("9", "EL")), 2);
    // A second run of start number 7, tied with the first: the one just entered is found.
    QCOMPARE(table.appendRun(run("7", "40,00")), 2);
    // Tied runs share place 2, and the eliminated run sorts last with "EL" in place of a number.
    QCOMPARE(numbersAndPlaces(table), (QStringList { "3:1", "7:2", "7:2", "9:EL" }));
    QVERIFY(table.holdsResults());
    QCOMPARE(table.findStartNumber("9"), 3);
    QCOMPARE(table.findStartNumber("4"), -1);
}

void TestResultsTable::deleteKeepsOrderAndRenumbers()
{
    ResultsTable table;
    table.load({ run("1", "30,00"), run("2", "20,00"), run("3", "10,00") }); // shown by "Nr."
    QVERIFY(table.deleteRun(2));
    // Only the places change: with 10,00 gone, 20,00 becomes first and 30,00 second, while the
    // rows stay where they were.
    QCOMPARE(numbersAndPlaces(table), (QStringList { "1:2", "2:1" }));
    QVERIFY(!table.deleteRun(5));
    QVERIFY(table.deleteRun(0));
    QVERIFY(table.deleteRun(0)); // the only row is emptied
    QCOMPARE(table.rows(), Rows { QStringList(10) });
}

void TestResultsTable::sortMovesPersistentIndexes()
{
    ResultsTable table;
    table.load({ run("10", "1"), run("2", "2"), run("2", "3"), run("b", "4") });
    // A plain QModelIndex would keep pointing at row 2. The persistent one has to be moved by the
    // model when the rows are reordered.
    const QPersistentModelIndex watched = table.index(2, 8); // the second "2"
    table.sortByColumn(0, false);
    QCOMPARE(numbersAndPlaces(table).join(u' '), QStringLiteral("2: 2: 10: b:"));
    QCOMPARE(table.text(1, 8), QStringLiteral("3")); // equal keys keep their order
    QCOMPARE(watched.row(), 1);
    table.sortByColumn(0, true);
    QCOMPARE(table.text(0, 0), QStringLiteral("b"));
    QCOMPARE(table.text(watched.row(), 8), QStringLiteral("3"));
}

void TestResultsTable::everyOperationIsAnnouncedOnce()
{
    ResultsTable table;
    // The spy counts only signals sent after it is connected, so it must exist before the first
    // operation.
    QSignalSpy changed(&table, &ResultsTable::changed);
    // The operations share one table and build on each other: editing and deleting row 0 need the
    // runs appended earlier.
    const std::function<void()> operations[] = {
        [&] { table.appendRun(run("1", "12,00")); },
        [&] { table.appendRun(run("2", "11,00")); },
        [&] { table.rank(); },
        [&] { table.sortByColumn(0, true); },
        [&] { table.setText(0, 1, QStringLiteral("Nord")); },
        [&] { table.deleteRun(0); },
        [&] { table.load({ run("5", "9,00") }); },
        [&] { table.clear(); },
    };
    int expected = 0;
    for (const auto& operation : operations) {
        operation();
        // The count is cumulative, so an operation that signals twice or not at all fails at its
        // own step.
        QCOMPARE(changed.count(), ++expected);
    }
}

void TestResultsTable::editsStayOnOneLine()
{
    ResultsTable table;
    // Each control character becomes one space, which is why "\r\n" leaves two between "West" and
    // "Ost".
    QVERIFY(table.setData(table.index(0, 1), QStringLiteral("Nord\tWest\r\nOst")));
    QCOMPARE(table.text(0, 1), QStringLiteral("Nord West  Ost"));
}

QTEST_MAIN(TestResultsTable)
#include "TestResultsTable.moc"
