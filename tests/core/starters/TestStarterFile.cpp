/*
 * Follows a starter list from raw bytes to fields. starterLines decodes the bytes and drops the
 * header and empty rows, starterSeparator picks one separator for the whole list, and
 * starterFields and starterChoice then take each line apart. The first three tables use the
 * default separator, where runs of TABs count as one; the spreadsheet table passes the detected
 * one and brings in quotes and three encodings.
 */
#include "starters/StarterFile.h"

#include "text/TextCodec.h"

#include <QTest>

using namespace kelvaro;
using namespace Qt::Literals::StringLiterals;

// Qt Test calls the slot ending in _data first and then runs the slot of the same name once for
// each row it added.
class TestStarterFile : public QObject {
    Q_OBJECT

private slots:
    void readsWorkedExample_data();
    void readsWorkedExample();
    void splitsLines_data();
    void splitsLines();
    void readsFields_data();
    void readsFields();
    void readsSpreadsheetLists_data();
    void readsSpreadsheetLists();
};

void TestStarterFile::readsWorkedExample_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The same list stands here in two encodings and must read the same. The literal is broken
    // before "beck" because b, e and c are hex digits and would be swallowed by the escape in
    // front of them.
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
    // The choice keeps the leading blanks that starterFields strips: "  12" here, "12" as a field.
    QCOMPARE(starterChoice(lines[1]), QStringLiteral("  12"));
    QCOMPARE(starterFields(lines[0]), (QStringList { "7", "Team Nord ", "Kiel", "Gruppe A" }));
    // The two TABs behind 12 count as one, so the team is the second field; the absent fourth
    // field comes back empty, as there are four in every case.
    QCOMPARE(starterFields(lines[1]), (QStringList { "12", "Team Sued", QStringLiteral("L\u00fcbeck"), "" }));
}

void TestStarterFile::splitsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    // The header is recognised although it is not the first line of the bytes, so blank lines must
    // not use up the header check.
    QTest::newRow("blank line before the header")
        << QByteArray("\r\nNr.\tTeam\tOrt\r\n1\tA\r\n") << QStringList { "1\tA" };
    QTest::newRow("one line without line end") << QByteArray("7\tX") << QStringList { "7\tX" };
    // Rows of separators, of blanks and of empty quote pairs all vanish. The first row has content
    // and no header words, so it stays.
    QTest::newRow("a spreadsheet's empty rows are no starters")
        << QByteArray("1;A;O;T\r\n;;;\r\n\t\t\t\r\n  \r\n\"\";\"\"\r\n2;B\r\n")
        << QStringList { "1;A;O;T", "2;B" };
    QTest::newRow("no bytes") << QByteArray() << QStringList {};
    QTest::newRow("only line ends") << QByteArray("\r\n\r\n\n\r") << QStringList {};
    // The header words are matched with their capitals.
    QTest::newRow("lower-case header words are a starter")
        << QByteArray("nr\tteam\tort\r\n1\tA") << QStringList { "nr\tteam\tort", "1\tA" };
    // Both words have to stand in the same line, so neither of these two lines is a header.
    QTest::newRow("header needs both words") << QByteArray("Team\r\nOrt") << QStringList { "Team", "Ort" };
    // The words are found inside longer ones: "Ortenau" contains "Ort". Only the first line is
    // tested this way, as "Team Ort" in the second one survives.
    QTest::newRow("first starter with both words is dropped")
        << QByteArray("1\tTeam Nord\tOrtenau\r\n2\tTeam Ort") << QStringList { "2\tTeam Ort" };
    // The length 14 is given because the literal contains a NUL, where the constructor without a
    // length would stop. The third starter is in the bytes but must not come out.
    QTest::newRow("NUL ends the text")
        << QByteArray("1\tA\r\n2\tB\0\r\n3\tC", 14) << QStringList { "1\tA", "2\tB" };
    QTest::newRow("CR only") << QByteArray("1\tA\r2\tB\r") << QStringList { "1\tA", "2\tB" };
    // The blank line between the two ends is dropped, so the result is the same as with one end.
    QTest::newRow("LF then CR are two ends") << QByteArray("1\tA\n\r2\tB") << QStringList { "1\tA", "2\tB" };
    QTest::newRow("a line of spaces is no starter")
        << QByteArray("1\tA\n  \n2") << QStringList { "1\tA", "2" };
    // The 14 bytes are the mark and six UTF-16 units. Their zero bytes are halves of characters
    // and must not end the text, so decoding has to come before the search for a NUL. The literal
    // is broken before the 2, which would otherwise join the octal escape.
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
    // The choice is the text before the first TAB, here a single blank, while the fields have lost
    // their leading blanks and are empty.
    QTest::newRow("spaces and TABs only") << " \t \t" << QStringList { "", "", "", "" } << " ";
    QTest::newRow("beyond the fourth ignored")
        << "1\t2\t3\t4\t5" << QStringList { "1", "2", "3", "4" } << "1";
    // Only blanks at the start of a field go: " a b " becomes "a b ", and the choice keeps even
    // the first one.
    QTest::newRow("inner and trailing spaces kept")
        << " a b \t  c d " << QStringList { "a b ", "c d ", "", "" } << " a b ";
    // The leading TAB is skipped for the fields but ends the choice at once, so the choice is not
    // always the first field.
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

void TestStarterFile::readsSpreadsheetLists_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("starters"); // the four fields of each starter, joined by "|"
    QTest::addColumn<QStringList>("choices");

    // Holds the list as text rather than bytes, so that one case can be encoded in three ways
    // below.
    struct Case {
        const char* name;
        QString text;
        QStringList starters;
        QStringList choices;
    };
    // TAB goes before semicolon and semicolon before comma, and only separators outside quotes
    // count. In "7;Müller, Hans;Kiel" the semicolon wins and the comma stays in the name. With
    // semicolon or comma each separator ends a field, so "12;;Kiel;A" has an empty second one,
    // whereas runs of TABs still collapse.
    const QList<Case> cases {
        { "quoted TAB fields and header",
            u"\"Nr.\"\t\"Team\"\t\"Ort\"\t\"Teamer\"\r\n7\t\"Gr\u00fcn-Wei\u00df Team\"\t\"K\u00f6ln\"\t\"Anna\"\r\n"_s,
            { u"7|Gr\u00fcn-Wei\u00df Team|K\u00f6ln|Anna"_s }, { "7" } },
        { "unquoted field keeps its quotes", u"7\tDie \"Adler\"\tK\u00f6ln"_s,
            { u"7|Die \"Adler\"|K\u00f6ln|"_s }, { "7" } },
        { "doubled quote", u"7\t\"Anna \"\"Anni\"\" Sch\u00fctz\"\tKiel"_s,
            { u"7|Anna \"Anni\" Sch\u00fctz|Kiel|"_s }, { "7" } },
        { "TAB inside quotes", u"7\t\"Gr\u00fcn\tWei\u00df\"\tKiel"_s, { u"7|Gr\u00fcn\tWei\u00df|Kiel|"_s },
            { "7" } },
        { "text behind the closing quote stays", u"7\t\"Gr\u00fcn\" Wei\u00df\tKiel"_s,
            { u"7|Gr\u00fcn Wei\u00df|Kiel|"_s }, { "7" } },
        { "unterminated quote reads to the line end", u"7\t\"Gr\u00fcn\tKiel\tA\r\n8\tB"_s,
            { u"7|Gr\u00fcn\tKiel\tA||"_s, "8|B||" }, { "7", "8" } },
        { "quoted start number with leading blanks", u"  \"12\";Gr\u00fcn"_s, { u"12|Gr\u00fcn||"_s },
            { "  12" } },
        { "semicolons keep empty fields",
            u"Nr;Team;Ort;Teamer\r\n12;;Kiel;A\r\n13;Gr\u00fcn;;\r\n14; \"Blau; Wei\u00df\" ;L\u00fcbeck;B;C"_s,
            { "12||Kiel|A", u"13|Gr\u00fcn||"_s, u"14|Blau; Wei\u00df |L\u00fcbeck|B"_s },
            { "12", "13", "14" } },
        { "commas keep empty fields", u"12,,Kiel,A\n\"13\",\"M\u00fcller, Hans\",,"_s,
            { "12||Kiel|A", u"13|M\u00fcller, Hans||"_s }, { "12", "13" } },
        { "a TAB anywhere makes a TAB list", u"7\tGr\u00fcn; Wei\u00df, Rot\tKiel\r\n8;B,C"_s,
            { u"7|Gr\u00fcn; Wei\u00df, Rot|Kiel|"_s, "8;B,C|||" }, { "7", "8;B,C" } },
        { "semicolon before comma", u"7;M\u00fcller, Hans;Kiel"_s, { u"7|M\u00fcller, Hans|Kiel|"_s },
            { "7" } },
        { "separator only inside quotes does not count", u"7,\"Blau; Wei\u00df\""_s,
            { u"7|Blau; Wei\u00df||"_s }, { "7" } },
        { "no separator at all", u"7 Gr\u00fcn\r\n8"_s, { u"7 Gr\u00fcn|||"_s, "8|||" },
            { u"7 Gr\u00fcn"_s, "8" } },
        { "TAB worked example unchanged",
            u"Nr.\tTeam\tOrt\tTeamer\r\n7\tTeam Nord \tKiel\tGruppe A\r\n  12\t\tTeam Sued\tL\u00fcbeck\r\n"_s,
            { "7|Team Nord |Kiel|Gruppe A", u"12|Team Sued|L\u00fcbeck|"_s }, { "7", "  12" } },
    };
    for (const Case& c : cases) {
        QByteArray utf16("\xFF\xFE");
        // size() counts UTF-16 units, hence two bytes for each. The units are copied in the
        // machine's own byte order, which agrees with the mark above on a little-endian machine.
        utf16.append(reinterpret_cast<const char*>(c.text.utf16()), c.text.size() * 2);
        // The case texts must stay within Windows-1252, since toWindows1252 puts a question mark
        // for other characters and the row would then differ from the Unicode ones.
        QTest::addRow("%s, Windows-1252", c.name) << toWindows1252(c.text) << c.starters << c.choices;
        QTest::addRow("%s, UTF-8", c.name) << c.text.toUtf8() << c.starters << c.choices;
        QTest::addRow("%s, UTF-16", c.name) << utf16 << c.starters << c.choices;
    }
}

void TestStarterFile::readsSpreadsheetLists()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, starters);
    QFETCH(QStringList, choices);

    const QStringList lines = starterLines(bytes);
    // Chosen once from all lines and used for each of them. That is why "8;B,C" remains a single
    // field when another line of the list holds a TAB.
    const QChar separator = starterSeparator(lines);
    QStringList readStarters;
    QStringList readChoices;
    for (const QString& line : lines) {
        // The case texts must not contain the joining character, or a shifted field border could
        // go unnoticed.
        readStarters << starterFields(line, separator).join(QLatin1Char('|'));
        readChoices << starterChoice(line, separator);
    }
    QCOMPARE(readStarters, starters);
    QCOMPARE(readChoices, choices);
}

QTEST_GUILESS_MAIN(TestStarterFile)
#include "TestStarterFile.moc"
