/*
 * Checks how the bytes of a starter list become lines, and how one line becomes its four fields
 * and its choice text. QTest runs a test slot once for each row that its _data partner adds, and
 * QFETCH reads that row's columns by name. The worked example passes the same list through all
 * three functions in two encodings; the other tests take line splitting and field splitting case
 * by case.
 */
#include "starters/StarterFile.h"

#include <QTest>

using namespace kelvaro;

class TestStarterFile : public QObject {
    Q_OBJECT

private slots:
    void readsWorkedExample_data();
    void readsWorkedExample();
    void splitsLines_data();
    void splitsLines();
    void readsFields_data();
    void readsFields();
};

void TestStarterFile::readsWorkedExample_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The literal is broken after \xFC because a hex escape swallows every hex digit behind it,
    // and the b, e and c of "beck" are such digits. The UTF-8 row breaks after \xBC for the same
    // reason.
    QTest::newRow("Windows-1252") << QByteArray("Nr.\tTeam\tOrt\tTeamer\r\n"
                                                "7\tTeam Nord \tKiel\tGruppe A\r\n"
                                                "  12\t\tTeam Sued\tL\xFC"
                                                "beck\r\n");
    QTest::newRow("UTF-8") << QByteArray("Nr.\tTeam\tOrt\tTeamer\r\n"
                                         "7\tTeam Nord \tKiel\tGruppe A\r\n"
                                         "  12\t\tTeam Sued\tL\xC3\xBC"
                                         "beck\r\n");
}

void TestStarterFile::readsWorkedExample()
{
    QFETCH(QByteArray, bytes);

    const QStringList lines = starterLines(bytes);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(starterChoice(lines[0]), QStringLiteral("7"));
    // The choice keeps the leading spaces that starterFields drops from the same line two checks
    // below.
    QCOMPARE(starterChoice(lines[1]), QStringLiteral("  12"));
    QCOMPARE(starterFields(lines[0]), (QStringList { "7", "Team Nord ", "Kiel", "Gruppe A" }));
    QCOMPARE(starterFields(lines[1]), (QStringList { "12", "Team Sued", QStringLiteral("L\u00fcbeck"), "" }));
}

void TestStarterFile::splitsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("blank line before the header")
        << QByteArray("\r\nNr.\tTeam\tOrt\r\n1\tA\r\n") << QStringList { "1\tA" };
    QTest::newRow("one line without line end") << QByteArray("7\tX") << QStringList { "7\tX" };
    QTest::newRow("no bytes") << QByteArray() << QStringList {};
    QTest::newRow("only line ends") << QByteArray("\r\n\r\n\n\r") << QStringList {};
    QTest::newRow("lower-case header words are a starter")
        << QByteArray("nr\tteam\tort\r\n1\tA") << QStringList { "nr\tteam\tort", "1\tA" };
    QTest::newRow("header needs both words") << QByteArray("Team\r\nOrt") << QStringList { "Team", "Ort" };
    // The words may stand anywhere in the line, so "Team Nord" with "Ortenau" counts as a header.
    // The second line holds both words too and stays: only the first line with text is tested.
    QTest::newRow("first starter with both words is dropped")
        << QByteArray("1\tTeam Nord\tOrtenau\r\n2\tTeam Ort") << QStringList { "2\tTeam Ort" };
    // The length is given because the constructor would otherwise stop at the NUL itself: 5 bytes
    // for the first line, 3 up to B, the NUL, CR LF and 3 more make 14.
    QTest::newRow("NUL ends the text")
        << QByteArray("1\tA\r\n2\tB\0\r\n3\tC", 14) << QStringList { "1\tA", "2\tB" };
    QTest::newRow("CR only") << QByteArray("1\tA\r2\tB\r") << QStringList { "1\tA", "2\tB" };
    QTest::newRow("LF then CR are two ends") << QByteArray("1\tA\n\r2\tB") << QStringList { "1\tA", "2\tB" };
    QTest::newRow("blank line of spaces stays")
        << QByteArray("1\tA\n  \n2") << QStringList { "1\tA", "  ", "2" };
    // Split before the 2, since \0 followed by a digit would be read as one octal escape.
    QTest::newRow("UTF-16 spreadsheet text") << QByteArray("\xFF\xFE"
                                                           "1\0\t\0\xFC\0\r\0\n\0"
                                                           "2\0",
        14) << QStringList { "1\t\u00fc", "2" };
}

void TestStarterFile::splitsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(starterLines(bytes), lines);
}

void TestStarterFile::readsFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("choice");

    QTest::newRow("two TABs collapse") << "5\t\tX" << QStringList { "5", "X", "", "" } << "5";
    QTest::newRow("start number only") << "7" << QStringList { "7", "", "", "" } << "7";
    // The fields come out empty, yet the choice is the one space before the first TAB: it is cut
    // there and not trimmed.
    QTest::newRow("spaces and TABs only") << " \t \t" << QStringList { "", "", "", "" } << " ";
    QTest::newRow("beyond the fourth ignored")
        << "1\t2\t3\t4\t5" << QStringList { "1", "2", "3", "4" } << "1";
    QTest::newRow("inner and trailing spaces kept")
        << " a b \t  c d " << QStringList { "a b ", "c d ", "", "" } << " a b ";
    QTest::newRow("leading TAB") << "\tX\tY" << QStringList { "X", "Y", "", "" } << "";
}

void TestStarterFile::readsFields()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QFETCH(QString, choice);
    QCOMPARE(starterFields(line), fields);
    QCOMPARE(starterChoice(line), choice);
}

QTEST_GUILESS_MAIN(TestStarterFile)
#include "TestStarterFile.moc"
