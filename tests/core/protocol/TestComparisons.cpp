/*
 * Checks how table cells are ordered and that sorting by a column follows the same order. A column
 * number selects a sort style, the style decides how two cell texts compare, and the stable row
 * sort has to agree with that comparison in both directions. Each data row is therefore used
 * several times: compared forwards, compared backwards and sorted as a two-row table. Text order
 * is that of Windows-1252 bytes with ASCII letters folded, not that of Unicode.
 */
#include "protocol/Comparisons.h"
#include "protocol/RowSorting.h"

#include <QTest>

using namespace kelvaro;

namespace {

// Reduces a comparison result to -1, 0 or 1, since the tests rely on its sign and not on its size:
// 7 gives 1 - 0 = 1, and -7 gives 0 - 1 = -1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

// A table row of ten empty cells with the text in one column.
QStringList rowWith(int column, const QString& text)
{
    // The column must be 0 to 9, because the row is created with exactly ten cells and then
    // indexed.
    QStringList row(10);
    row[column] = text;
    return row;
}

} // namespace

class TestComparisons : public QObject {
    Q_OBJECT

private slots:
    void sortStyles_data();
    void sortStyles();
    void compareCells_data();
    void compareCells();
    void namedComparisonsAgreeWithColumns();
};

void TestComparisons::sortStyles_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<SortStyle>("style");

    QTest::newRow("Nr.") << 0 << SortStyle::Numeric;
    QTest::newRow("Team") << 1 << SortStyle::Normal;
    QTest::newRow("Ort") << 2 << SortStyle::Normal;
    QTest::newRow("Teamer") << 3 << SortStyle::Normal;
    QTest::newRow("Z.-Pkt") << 4 << SortStyle::Custom;
    QTest::newRow("Straf") << 5 << SortStyle::Numeric;
    QTest::newRow("Zeit") << 8 << SortStyle::Numeric;
    QTest::newRow("Platz") << 9 << SortStyle::Numeric;
}

void TestComparisons::sortStyles()
{
    QFETCH(int, column);
    QFETCH(SortStyle, style);
    QCOMPARE(sortStyleForColumn(column), style);
}

void TestComparisons::compareCells_data()
{
    QTest::addColumn<int>("column");
    // The plain literals streamed into QString columns are converted from UTF-8, so this source
    // has to stay UTF-8 for the umlaut cases below.
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected"); // sign of compare(a, b)

    // Numeric columns: by value when both are numbers.
    QTest::newRow("by value, not by text") << 8 << "101,05"
                                           << "65,23" << 1;
    QTest::newRow("decimals count") << 8 << "65,23"
                                    << "65,48" << -1;
    QTest::newRow("only the hundredths differ") << 8 << "65,23"
                                                << "65,28" << -1;
    QTest::newRow("only the tenths differ") << 8 << "65,23"
                                            << "65,13" << 1;
    QTest::newRow("comma and point read alike") << 8 << "65,23"
                                                << "65.23" << 0;
    QTest::newRow("equal values of different texts") << 8 << "65,2"
                                                     << "65,20" << 0;
    QTest::newRow("blanks around") << 0 << " 5 "
                                   << "10" << -1;
    QTest::newRow("sign") << 5 << "-3"
                          << "2" << -1;
    QTest::newRow("plus sign") << 5 << "+5"
                               << "5" << 0;
    QTest::newRow("exponent") << 8 << "1E2"
                              << "99" << 1;
    // A positive sign means that the first cell sorts after the second, so EL ends up beneath even
    // the largest time when sorting upwards.
    QTest::newRow("EL below numbers") << 8 << "EL"
                                      << "999,99" << 1;
    QTest::newRow("el below numbers") << 9 << "el"
                                      << "1" << 1;
    QTest::newRow("empty on top") << 8 << ""
                                  << "0,01" << -1;
    QTest::newRow("empty above EL") << 8 << ""
                                    << "EL" << -1;
    QTest::newRow("EL folds to el") << 8 << "EL"
                                    << "el" << 0;
    // One side that is not a number is enough to switch the pair to text order, where "12" is a
    // prefix of "12a" and comes first.
    QTest::newRow("not a number: ordinal") << 0 << "12a"
                                           << "12" << 1;
    // By value 9 would come before 10; as text "9" follows "1", which gives the positive sign.
    QTest::newRow("a number against a name: ordinal") << 0 << "9"
                                                      << "10a" << 1;

    // Normal columns: ordinal after folding ASCII letters.
    QTest::newRow("case folded") << 1 << "Rot"
                                 << "rot" << 0;
    // Folded, c against d decides. Unfolded, "a" (97) against "A" (65) would already give the
    // opposite sign.
    QTest::newRow("folded before comparing") << 1 << "abc"
                                             << "ABD" << -1;
    // Shows that folding goes to lower case: "a" is 97 and "[" is 91, while an upper-case "A"
    // would be 65 and come first.
    QTest::newRow("folded letters follow brackets") << 1 << "A"
                                                    << "[" << 1;
    QTest::newRow("prefix first") << 1 << "Ab"
                                  << "abc" << -1;
    QTest::newRow("digits as text") << 2 << "10"
                                    << "9" << -1;
    QTest::newRow("umlaut after ASCII") << 1 << "Ä"
                                        << "Z" << 1;
    QTest::newRow("umlauts not folded") << 3 << "Ä"
                                        << "ä" << -1;
    // The euro sign is byte 0x80 in Windows-1252 and Ä is 0xC4. By Unicode value, U+20AC against
    // U+00C4, the order would be reversed.
    QTest::newRow("euro in code page order") << 1 << "€"
                                             << "Ä" << -1;
    // ÿ is 0xFF, the last byte of the code page, so a character that has no byte there still sorts
    // after it.
    QTest::newRow("outside the code page last") << 1 << "Ł"
                                                << "ÿ" << 1;

    // Z.-Pkt: by length, EL counting 20.
    QTest::newRow("shorter first") << 4 << "3"
                                   << "12" << -1;
    QTest::newRow("equal length ordinal") << 4 << "12"
                                          << "13" << -1;
    // The number text has 19 characters, one fewer than the 20 that EL counts; the next case has
    // 21, so the two enclose the limit from both sides.
    QTest::newRow("EL counts 20") << 4 << "EL"
                                  << "1234567890123456789" << 1;
    QTest::newRow("el counts 20 too") << 4 << "el"
                                      << "123456789012345678901" << -1;
    QTest::newRow("EL equals el") << 4 << "EL"
                                  << "el" << 0;
}

void TestComparisons::compareCells()
{
    QFETCH(int, column);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    // The namespace is needed because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(sign(kelvaro::compareCells(column, a, b)), expected);
    // Swapping the cells must flip the sign and leave a tie at 0; a sort that relies on the
    // comparison needs this symmetry.
    QCOMPARE(sign(kelvaro::compareCells(column, b, a)), -expected);

    // Header sorting orders the two rows the same way; ties keep their order in both directions.
    const QVector<QStringList> rows { rowWith(column, a), rowWith(column, b) };
    const QVector<int> kept { 0, 1 };
    const QVector<int> swapped { 1, 0 };
    // For "101,05" against "65,23" the upward order is { 1, 0 } and the downward one { 0, 1 }. A
    // tie gives { 0, 1 } both times, so sorting downwards is not the upward result reversed.
    QCOMPARE(stableSortOrder(rows, column, false), expected > 0 ? swapped : kept);
    QCOMPARE(stableSortOrder(rows, column, true), expected < 0 ? swapped : kept);
}

void TestComparisons::namedComparisonsAgreeWithColumns()
{
    // The named comparisons are what the columns use; spot-check the
    // differences between them on one pair.
    QVERIFY(compareNormal(QStringLiteral("101,05"), QStringLiteral("65,23")) < 0);
    QVERIFY(compareNumeric(QStringLiteral("101,05"), QStringLiteral("65,23")) > 0);
    QVERIFY(CompareByLength(QStringLiteral("101,05"), QStringLiteral("65,23")) > 0);
    QVERIFY(CompareByLength(QStringLiteral("9"), QStringLiteral("10")) < 0);
}

QTEST_GUILESS_MAIN(TestComparisons)
#include "TestComparisons.moc"
