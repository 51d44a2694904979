/*
 * Checks how one line is split at a given separator and which separators it holds outside quotes.
 * Each row feeds the same line to splitFields and separatorsOutsideQuotes, with runs of separators
 * either kept as empty fields or collapsed.
 */
#include "text/FieldSplitter.h"

#include <QTest>

using namespace kelvaro;

// Makes the enum usable as a test data column. The macro has to stand outside any namespace, hence
// the full name.
Q_DECLARE_METATYPE(kelvaro::SeparatorRuns)

class TestFieldSplitter : public QObject {
    Q_OBJECT

private slots:
    void splits_data();
    void splits();
};

void TestFieldSplitter::splits_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<SeparatorRuns>("runs");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("outside"); // of TAB, ";" and ","

    const auto keep = SeparatorRuns::Keep;
    const auto collapse = SeparatorRuns::Collapse;
    // An empty line has no fields at all, whereas a line of separators alone still gives one empty
    // field when collapsed.
    QTest::newRow("empty line") << "" << QChar(u';') << keep << QStringList {} << "";
    QTest::newRow("empty fields kept")
        << "12;;Kiel;" << QChar(u';') << keep << QStringList { "12", "", "Kiel", "" } << ";";
    QTest::newRow("runs collapse") << "12;Rot;;Gruppe 1;" << QChar(u';') << collapse
                                   << QStringList { "12", "Rot", "Gruppe 1" } << ";";
    // The leading run closes one empty field; the trailing one adds nothing when runs collapse.
    QTest::newRow("leading separator gives one empty field")
        << "\t\t7\tA\t" << QChar(u'\t') << collapse << QStringList { "", "7", "A" } << "\t";
    QTest::newRow("separators only") << ";;;" << QChar(u';') << collapse << QStringList { "" } << ";";
    QTest::newRow("quoted, doubled quote, separator inside")
        << "\"Team \"\"Nord\"\";\";\"a\"b;\"\"" << QChar(u';') << keep
        << QStringList { "Team \"Nord\";", "ab", "" } << ";";
    QTest::newRow("quote inside an unquoted field stays")
        << "Die \"Adler\";x" << QChar(u';') << keep << QStringList { "Die \"Adler\"", "x" } << ";";
    QTest::newRow("unterminated quote takes the rest")
        << "1\t\"a\tb \"\"c" << QChar(u'\t') << collapse << QStringList { "1", "a\tb \"c" } << "\t";
    // splitFields treats a quote behind blanks as plain text and splits at the semicolon, while
    // separatorsOutsideQuotes counts that semicolon as quoted and reports none.
    QTest::newRow("blanks before a quote are part of the field")
        << "  \"a;b\"" << QChar(u';') << keep << QStringList { "  \"a", "b\"" } << "";
    // Each separator is reported once, in the order first met, whichever one the line is split at.
    QTest::newRow("the separators met outside quotes")
        << "7,\"Blau; Wei\u00df\"\t \"x,\";y" << QChar(u',') << keep
        << QStringList { "7", "Blau; Wei\u00df\t \"x", ";y" } << ",\t;";
}

void TestFieldSplitter::splits()
{
    QFETCH(QString, line);
    QFETCH(QChar, separator);
    QFETCH(SeparatorRuns, runs);
    QFETCH(QStringList, fields);
    QFETCH(QString, outside);
    QCOMPARE(splitFields(line, separator, runs), fields);
    QCOMPARE(separatorsOutsideQuotes(line, u"\t;,"), outside);
}

QTEST_GUILESS_MAIN(TestFieldSplitter)
#include "TestFieldSplitter.moc"
