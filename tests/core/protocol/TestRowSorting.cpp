/*
 * Checks that sorting rows by one column is stable in both directions and loses no row, even when
 * the comparison is contradictory. Test rows carry an identity in a column that is not sorted, so
 * the result can be read as a list of names. stableSortOrder() and stableSortRows() are held to
 * the same expected list, which ties the order computed for a view to the order of the moved rows.
 */
#include "protocol/RowSorting.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace kelvaro;

namespace {

// Rows whose "Nr." names the row and whose `column` holds the given text.
QVector<QStringList> rowsWith(int column, const QStringList& texts)
{
    QVector<QStringList> rows;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QStringList row(10);
        row[0] = QString::number(i);
        // The column must not be 0, or the text would overwrite the name set just before and the
        // order could no longer be read back.
        row[column] = texts[i];
        rows.append(row);
    }
    return rows;
}

QStringList names(const QVector<QStringList>& rows)
{
    QStringList result;
    for (const QStringList& row : rows)
        result.append(row[0]);
    return result;
}

} // namespace

class TestRowSorting : public QObject {
    Q_OBJECT

private slots:
    void sortsStably_data();
    void sortsStably();
    void survivesInconsistentComparisons();
};

void TestRowSorting::sortsStably_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expectedOrder"); // row names after sorting

    // Ascending puts the empty text first, then numbers by value, then "EL". As plain text
    // "101,05" would come before "58,10". "65,230" equals "65,23" and therefore stays behind rows
    // 0 and 3.
    const QStringList times = { "65,23", "EL", "58,10", "65,23", "101,05", "", "65,230", "EL" };
    QTest::newRow("Zeit ascending") << 8 << false << times
                                    << QStringList { "5", "2", "0", "3", "6", "4", "1", "7" };
    // Equal rows (0, 3, 6 by value; 1, 7) keep their order in descending too.
    QTest::newRow("Zeit descending") << 8 << true << times
                                     << QStringList { "1", "7", "4", "0", "3", "6", "2", "5" };
    QTest::newRow("Team folded, ties kept")
        << 1 << false << QStringList { "b", "A", "a", "B" } << QStringList { "1", "2", "0", "3" };
    // Descending is not the ascending result reversed: that would give 3, 0, 2, 1 and swap the
    // ties.
    QTest::newRow("Team descending, ties kept")
        << 1 << true << QStringList { "b", "A", "a", "B" } << QStringList { "0", "3", "1", "2" };
    // The shorter "3" comes before "10" and "12", where plain text order would put it after them.
    QTest::newRow("Z.-Pkt by length")
        << 4 << false << QStringList { "EL", "12", "3", "10" } << QStringList { "2", "3", "1", "0" };
}

void TestRowSorting::sortsStably()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expectedOrder);

    QVector<QStringList> rows = rowsWith(column, texts);
    // The order alone, as the grid takes it, names the same rows.
    const QVector<int> order = stableSortOrder(rows, column, descending);
    QStringList byOrder;
    for (int from : order)
        byOrder.append(names({ rows[from] }));
    stableSortRows(rows, column, descending);
    QCOMPARE(names(rows), expectedOrder);
    QCOMPARE(byOrder, expectedOrder);
}

void TestRowSorting::survivesInconsistentComparisons()
{
    // Numbers against non-numbers compare as text, so "2" < "10" < "1a" < "2":
    // no order exists. The sort must still return every row exactly once.
    const QStringList pool = { "2", "10", "1a", "", "EL", "-1", "1e1", "9", "a", "10,5" };
    // The fixed seed gives the same 2000 texts on each run, so a failure can be repeated.
    QRandomGenerator random(4711);
    QStringList texts;
    for (int i = 0; i < 2000; ++i)
        texts.append(pool[random.bounded(int(pool.size()))]);
    for (const bool descending : { false, true }) {
        QVector<QStringList> rows;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QStringList row(10);
            row[0] = texts[i];
            // With ten texts for 2000 rows, column 0 cannot identify a row. The number in column 1
            // is unique and takes no part in the sort.
            row[1] = QString::number(i);
            rows.append(row);
        }
        stableSortRows(rows, 0, descending);
        QStringList seen;
        for (const QStringList& row : rows)
            seen.append(row[1]);
        // Sorting the numbers by value brings them back to 0 to 1999. A lost row leaves a gap and
        // a doubled one a repeat, whatever order the tested sort chose.
        std::sort(seen.begin(), seen.end(),
            [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        QStringList expected;
        for (int i = 0; i < 2000; ++i)
            expected.append(QString::number(i));
        QCOMPARE(seen, expected);
    }
}

QTEST_GUILESS_MAIN(TestRowSorting)
#include "TestRowSorting.moc"
