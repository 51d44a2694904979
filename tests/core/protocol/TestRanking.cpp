#include "protocol/Ranking.h"

#include <QTest>

using namespace kelvaro;

namespace {

// A data row with a start number and a "Zeit" text; "Platz" holds a stale text.
QStringList run(const QString& nr, const QString& time)
{
    return { nr, QStringLiteral("Team ") + nr, QString(), QString(), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("0"), time == u"EL" ? time : QStringLiteral("0"), time, QStringLiteral("?") };
}

QStringList emptyRow()
{
    return QStringList(10);
}

// "Nr.:Platz" of every row, top to bottom.
QStringList numbersAndPlaces(const QVector<QStringList>& rows)
{
    QStringList result;
    for (const QStringList& row : rows)
        result.append(row[0] + u':' + row[9]);
    return result;
}

// Rows from "Nr.:Zeit" texts; "-" stands for an empty row.
QVector<QStringList> table(const QStringList& runs)
{
    QVector<QStringList> rows;
    for (const QString& r : runs)
        rows.append(r == u"-" ? emptyRow() : run(r.section(u':', 0, 0), r.section(u':', 1)));
    return rows;
}

} // namespace

class TestRanking : public QObject {
    Q_OBJECT

private slots:
    void ranks_data();
    void ranks();
    void reRankingRestoresTimeOrder();
    void appendFillsFirstEmptyRow();
    void findsFirstExactStartNumber();
    void renumbersAfterDelete_data();
    void renumbersAfterDelete();
    void holdsResults();
};

void TestRanking::ranks_data()
{
    QTest::addColumn<QStringList>("runs"); // in entry order, "Nr.:Zeit"
    QTest::addColumn<QStringList>("expected"); // "Nr.:Platz" after ranking

    QTest::newRow("worked example") << QStringList { "7:65,23", "3:EL", "12:58,10", "5:65,23", "9:101,05" }
                                    << QStringList { "12:1", "7:2", "5:2", "9:4", "3:EL" };
    QTest::newRow("EL rows keep their order below")
        << QStringList { "4:EL", "1:EL", "2:70,00", "3:EL" } << QStringList { "2:1", "4:EL", "1:EL", "3:EL" };
    QTest::newRow("ties on text, not on value")
        << QStringList { "1:65,2", "2:65,20", "3:65,2" } << QStringList { "1:1", "2:2", "3:3" };
    QTest::newRow("empty rows at the bottom without place") << QStringList { "-", "7:65,23", "-", "3:58,10",
        "4:EL" } << QStringList { "3:1", "7:2", "4:EL", ":", ":" };
    QTest::newRow("only empty rows") << QStringList { "-" } << QStringList { ":" };
}

void TestRanking::ranks()
{
    QFETCH(QStringList, runs);
    QFETCH(QStringList, expected);

    QVector<QStringList> rows = table(runs);
    rankRows(rows);
    QCOMPARE(numbersAndPlaces(rows), expected);
    for (const QStringList& row : rows)
        QCOMPARE(row.size(), 10);
}

void TestRanking::reRankingRestoresTimeOrder()
{
    // As after the operator sorted "Zeit" descending with a header click.
    QVector<QStringList> rows = table({ "9:101,05", "3:EL", "7:65,23", "12:58,10" });
    rows.first()[9] = QStringLiteral("4");
    rankRows(rows);
    QCOMPARE(numbersAndPlaces(rows), (QStringList { "12:1", "7:2", "9:3", "3:EL" }));
}

void TestRanking::appendFillsFirstEmptyRow()
{
    const QStringList row = run(QStringLiteral("12"), QStringLiteral("58,10"));

    QVector<QStringList> fresh { emptyRow() };
    QCOMPARE(appendRowTo(fresh, row), 0);
    QCOMPARE(fresh, QVector<QStringList> { row });

    // A row of blanks (from a loaded file) counts as empty; the first empty row is taken.
    QStringList blanks(10, QStringLiteral(" "));
    QVector<QStringList> rows { run("1", "60,00"), blanks, emptyRow() };
    QCOMPARE(appendRowTo(rows, row), 1);
    QCOMPARE(rows[1], row);
    QCOMPARE(rows[2], emptyRow());

    QVector<QStringList> full { run("1", "60,00") };
    QCOMPARE(appendRowTo(full, row), 1);
    QCOMPARE(full.size(), 2);
    QCOMPARE(full[1], row);

    // A row without "Nr." and "Zeit" that holds any other text (a note typed into the empty row)
    // is never overwritten: the run goes into a truly empty row or a new one.
    QStringList note = emptyRow();
    note[1] = QStringLiteral("Pferd lahmt");
    QVector<QStringList> noted { note, emptyRow() };
    QCOMPARE(appendRowTo(noted, row), 1);
    QCOMPARE(noted[0], note);
    QVector<QStringList> onlyNote { note };
    QCOMPARE(appendRowTo(onlyNote, row), 1);
    QCOMPARE(onlyNote[0], note);
}

void TestRanking::findsFirstExactStartNumber()
{
    const QVector<QStringList> rows = table({ "a1:60,00", "7:61,00", "7:62,00", "A1:63,00" });
    QCOMPARE(findStartNumberRow(rows, QStringLiteral("7")), 1);
    QCOMPARE(findStartNumberRow(rows, QStringLiteral("A1")), 3);
    QCOMPARE(findStartNumberRow(rows, QStringLiteral(" 7")), -1);
    QCOMPARE(findStartNumberRow(rows, QStringLiteral("8")), -1);
}

void TestRanking::renumbersAfterDelete_data()
{
    QTest::addColumn<QStringList>("runs"); // "Nr.:Zeit" as they stand
    QTest::addColumn<QStringList>("expected"); // "Nr.:Platz"

    QTest::newRow("equal times share their place") << QStringList { "7:65,23", "5:65,23", "9:101,05", "3:EL" }
                                                   << QStringList { "7:1", "5:1", "9:3", "3:EL" };
    QTest::newRow("sorted by another column: places by time, order kept") << QStringList { "9:101,05", "3:EL",
        "7:65,23", "4:4,51", "8:3,31" } << QStringList { "9:4", "3:EL", "7:3", "4:2", "8:1" };
    QTest::newRow("emptied only row") << QStringList { "-" } << QStringList { ":" };
    QTest::newRow("empty rows take no number")
        << QStringList { "-", "7:65,23", "5:70,00" } << QStringList { ":", "7:1", "5:2" };
}

void TestRanking::renumbersAfterDelete()
{
    QFETCH(QStringList, runs);
    QFETCH(QStringList, expected);

    QVector<QStringList> rows = table(runs);
    renumberAfterDelete(rows);
    QCOMPARE(numbersAndPlaces(rows), expected);
}

void TestRanking::holdsResults()
{
    QVERIFY(!tableHoldsResults({}));
    QVector<QStringList> rows { emptyRow() };
    QVERIFY(!tableHoldsResults(rows));
    rankRows(rows);
    QVERIFY(!tableHoldsResults(rows));

    rows = table({ "-", "7:65,23" });
    rankRows(rows);
    QVERIFY(tableHoldsResults(rows));
    // Still true when a header click has put the empty row on top.
    std::swap(rows[0], rows[1]);
    QVERIFY(tableHoldsResults(rows));
}

QTEST_GUILESS_MAIN(TestRanking)
#include "TestRanking.moc"
