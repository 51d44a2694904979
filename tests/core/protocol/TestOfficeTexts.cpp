// The texts and cells that the Word, spreadsheet and clipboard exports hand on.
#include "protocol/OfficeTexts.h"

#include <QTest>

using namespace kelvaro;

using Rows = QVector<QStringList>;
// Makes the row table usable as a test data column. The macro specializes a Qt template, so it has
// to stand outside any namespace, and before the first use of the type.
Q_DECLARE_METATYPE(Rows)

namespace {

const QStringList Header { "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte", "Zeit",
    "Platz" };
// Nine TABs between ten cells and none after the last. No header cell holds a blank or a
// semicolon, so both text forms leave the line unquoted.
const QString HeaderLine
    = QStringLiteral("Nr.\tTeam\tOrt\tTeamer\tZ.-Pkt\tStraf\tHind.\tPunkte\tZeit\tPlatz\r\n");
const QStringList EmptyRow = QStringList(10, QString());
const QString EmptyLine = QStringLiteral("\t\t\t\t\t\t\t\t\t\r\n");

} // namespace

// The Word and clipboard texts share their line layout but differ in when they quote a cell; the
// spreadsheet form stays a table of cells and changes just the decimal comma.
class TestOfficeTexts : public QObject {
    Q_OBJECT
private slots:
    void wordText_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("text");
        QTest::newRow("header first, then the single empty row")
            << Rows { Header, EmptyRow } << HeaderLine + EmptyLine;
        QTest::newRow("blanks quoted, plain cells as they are")
            << Rows { Header, { "7", "Team Nord", "Kiel", "Gruppe A", "0", "0", "4", "4", "65,23", "1" } }
            << HeaderLine + "7\t\"Team Nord\"\tKiel\t\"Gruppe A\"\t0\t0\t4\t4\t65,23\t1\r\n";
        // A cell that is a single double quote becomes four: one doubled inside and two around it.
        // Semicolons, umlauts and commas cause no quoting here.
        QTest::newRow("quotes doubled, control characters and lone blanks quoted")
            << Rows { { "a\"b", "\"", " ", "x\ty", "Zeile\nzwei", "", "a;b", "Süd", "EL", "1,5,7" } }
            << "\"a\"\"b\"\t\"\"\"\"\t\" \"\t\"x\ty\"\t\"Zeile\nzwei\"\t\ta;b\tSüd\tEL\t1,5,7\r\n";
    }
    void wordText()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, text);
        QCOMPARE(kelvaro::wordText(rows), text);
    }

    void clipboardText_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("text");
        QTest::newRow("header first, then the single empty row")
            << Rows { Header, EmptyRow } << HeaderLine + EmptyLine;
        // Quotes inside a quoted cell are not doubled in this form: "a;b" with its own quotes
        // simply gets another pair around it. A blank alone does not cause quoting, so Team Nord
        // stays plain.
        QTest::newRow("a semicolon quotes the cell, a lone double quote stays")
            << Rows { { "a;b", "x\"y", "\"", "Team Nord", "\"a;b\"", "", "0", "4", "65,23", "1" } }
            << "\"a;b\"\tx\"y\t\"\tTeam Nord\t\"\"a;b\"\"\t\t0\t4\t65,23\t1\r\n";
    }
    void clipboardText()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, text);
        QCOMPARE(kelvaro::clipboardText(rows), text);
    }

    void sheetCells_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("sheet");
        QTest::newRow("header unchanged") << Header << Header;
        // "1,5,7" becomes "1.5,7". The replacement does not ask whether the cell is a number: a
        // lone comma turns into a point, and quotes and outer blanks stay.
        QTest::newRow("first comma only, all else unchanged")
            << QStringList { "1,5", "1,5,7", " 2,0 ", "\"a,b\"", "", "EL", "65,23", "a;b", "x", "," }
            << QStringList { "1.5", "1.5,7", " 2.0 ", "\"a.b\"", "", "EL", "65.23", "a;b", "x", "." };
    }
    void sheetCells()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, sheet);
        // The leading empty row shows that rows are neither dropped nor merged on the way.
        const Rows result = kelvaro::sheetCells({ EmptyRow, cells });
        // QCOMPARE leaves the test on failure, so the indexing below is not reached with too few
        // rows.
        QCOMPARE(result.size(), 2);
        QCOMPARE(result[0], EmptyRow);
        QCOMPARE(result[1], sheet);
    }
};

QTEST_APPLESS_MAIN(TestOfficeTexts)
#include "TestOfficeTexts.moc"
