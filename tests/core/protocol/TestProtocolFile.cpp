// The protocol text and CSV files byte for byte, and the reading of protocol files.
#include "protocol/ProtocolFile.h"

#include <QTest>

using namespace kelvaro;

namespace {

using Rows = QVector<QStringList>;

const QStringList Header { "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte", "Zeit",
    "Platz" };

// Splitting keeps empty parts, so nine bars always give ten cells. A cell that itself contains a
// bar cannot be written this way.
QStringList row(const QString& joined)
{
    return joined.split(QLatin1Char('|'));
}

// Rows as "|"-joined cells, one row a line.
QString shown(const Rows& rows)
{
    QStringList lines;
    for (const QStringList& r : rows)
        lines << r.join(QLatin1Char('|'));
    // A blank cell shows as " " and an empty one as nothing, a difference that many expectations
    // below depend on. A table without rows gives an empty text.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Writer and reader are first tested apart against fixed bytes and then together, since reading
// back what was written does not restore each cell exactly: empty cells may return as blanks.
class TestProtocolFile : public QObject {
    Q_OBJECT

private slots:
    void writesBytes_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QByteArray>("bytes");

        // The text form puts a TAB after each cell, the last one included, whereas the CSV form
        // puts separators just between cells.
        const QByteArray textHeader(
            "Nr.\tTeam\tOrt\tTeamer\tZ.-Pkt\tStraf\tHind.\tPunkte\tZeit\tPlatz\t\r\n");
        const QByteArray csvHeader("Nr.;Team;Ort;Teamer;Z.-Pkt;Straf;Hind.;Punkte;Zeit;Platz\r\n");
        const Rows example { row("12|Rot|Nord|Gruppe 1|2|6|4|6|71,48|1"), row("3|Blau|||0|0|0|EL|EL|EL") };

        // The blank keeps the columns in place: the reader takes a run of TABs as one break, so
        // without it the 0 of the third last group would slide left into "Ort".
        QTest::newRow("text: every cell and a TAB, a blank for an empty cell") << false << example
                                                                               << textHeader
                + "12\tRot\tNord\tGruppe 1\t2\t6\t4\t6\t71,48\t1\t\r\n"
                  "3\tBlau\t \t \t0\t0\t0\tEL\tEL\tEL\t\r\n";
        // The first cell alone decides: "Rot" is dropped although it has a team, and "7" is kept
        // although most of its cells are empty.
        QTest::newRow("text: rows without a start number are left out")
            << false << Rows { row("|Rot||||||||"), row("7|Gelb||||||5,00|1|1"), row("|||||||||") }
            << textHeader + "7\tGelb\t \t \t \t \t \t5,00\t1\t1\t\r\n";
        QTest::newRow("text: only the header") << false << Rows { row("|||||||||") } << textHeader;
        // The literal is split after \xDF because the following "e" would otherwise be read as a
        // further hex digit.
        QTest::newRow("text: German letters in Windows-1252")
            << false << Rows { row("1|Gr\u00fcn \u20ac|K\u00f6ln|Stra\u00dfe|0|0|0|0|5,00|1") }
            << textHeader
                + "1\tGr\xFCn \x80\tK\xF6ln\tStra\xDF"
                  "e\t0\t0\t0\t0\t5,00\t1\t\r\n";
        // One such character changes the encoding of the whole file: a byte order mark comes
        // first, and ó takes two bytes (C3 B3) although Windows-1252 has it.
        QTest::newRow("text: a character outside the code page makes it UTF-8")
            << false << Rows { row("1|\u0141\u00f3d\u017a|||0|0|0|0|5,00|1") }
            << "\xEF\xBB\xBF" + textHeader
                + "1\t\xC5\x81\xC3\xB3"
                  "d\xC5\xBA\t \t \t0\t0\t0\t0\t5,00\t1\t\r\n";
        // Unlike the text form, CSV keeps rows without a start number, so an empty row is written
        // as nine semicolons.
        QTest::newRow("csv: nine separators, empty cells and empty rows stay")
            << true << Rows { example[0], row("|||||||||"), example[1] }
            << csvHeader
                + "12;Rot;Nord;Gruppe 1;2;6;4;6;71,48;1\r\n"
                  ";;;;;;;;;\r\n"
                  "3;Blau;;;0;0;0;EL;EL;EL\r\n";
    }

    void writesBytes()
    {
        QFETCH(bool, csv);
        QFETCH(Rows, rows);
        QFETCH(QByteArray, bytes);
        QCOMPARE(csv ? protocolCsv(Header, rows) : protocolText(Header, rows), bytes);
    }

    void readsRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("rows");

        QTest::newRow("own text file, header skipped, blanks kept") << QByteArray(
            "Nr.\tTeam\tOrt\tTeamer\tZ.-Pkt\tStraf\tHind.\tPunkte\tZeit\tPlatz\t\r\n"
            "3\tBlau\t \t \t0\t0\t0\tEL\tEL\tEL\t\r\n") << "3|Blau| | |0|0|0|EL|EL|EL";
        // The line is taken for a header because "Nr." occurs somewhere in it, even though it
        // begins with a start number.
        QTest::newRow("\"Nr.\" inside a team name skips the line")
            << QByteArray("1\tTeam Nr. 5\tA\r\n2\tRot\tB\r\n") << "2|Rot|B|||||||";
        // The three TABs after 12 count once, so Rot lands in the second column. A line that
        // starts with a TAB gets a blank first cell, and trailing TABs add no cells.
        QTest::newRow("TAB runs are one break, a leading TAB an empty field") << QByteArray(
            "12\t\t\tRot\t\t\r\n\tNord\r\n\t\t\r\n") << "12|Rot||||||||\n |Nord||||||||\n |||||||||";
        // Two semicolons in a row yield a blank cell. Nothing follows the final semicolon, so the
        // fifth cell stays empty instead of blank.
        QTest::newRow("\";\" keeps an empty field in its column")
            << QByteArray("12;Rot;;Gruppe 1;\r\n") << "12|Rot| |Gruppe 1||||||";
        QTest::newRow("more than ten fields: the rest is dropped")
            << QByteArray("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n") << "1|2|3|4|5|6|7|8|9|10";
        QTest::newRow("fewer than ten fields: the rest stays empty")
            << QByteArray("4;Gelb\r\n") << "4|Gelb||||||||";
        QTest::newRow("own CSV file: same columns, empty row read as blanks") << QByteArray(
            "Nr.;Team;Ort;Teamer;Z.-Pkt;Straf;Hind.;Punkte;Zeit;Platz\r\n"
            "12;Rot;;Gruppe 1;2;6;4;6;71,48;1\r\n"
            ";;;;;;;;;\r\n") << "12|Rot| |Gruppe 1|2|6|4|6|71,48|1\n | | | | | | | | |";
        // Without any separator no blank cells arise, unlike the row of semicolons above. The last
        // line is read although no line break ends it.
        QTest::newRow("an empty line is an empty row") << QByteArray("1;A\r\n\r\n2;B")
                                                       << "1|A||||||||\n"
                                                          "|||||||||\n"
                                                          "2|B||||||||";
        QTest::newRow("lone LF and lone CR end lines")
            << QByteArray("1;A\n2;B\r3;C") << "1|A||||||||\n2|B||||||||\n3|C||||||||";
        // FC followed by "n" is not valid UTF-8, so the bytes are read by code page; the next case
        // holds C3 BC, which is valid and becomes ü.
        QTest::newRow("Windows-1252")
            << QByteArray("1\tGr\xFCn\tK\xF6ln\r\n") << "1|Gr\u00fcn|K\u00f6ln|||||||";
        QTest::newRow("UTF-8 without a mark") << QByteArray("1\tGr\xC3\xBCn\r\n") << "1|Gr\u00fcn||||||||";
        // The length is given because the literal contains zero bytes, at which a plain C string
        // would end: 2 bytes of mark and 8 characters of 2 bytes make 18.
        QTest::newRow("UTF-16 with a mark") << QByteArray("\xFF\xFE"
                                                          "1\0\t\0G\0r\0\xFC\0n\0\r\0\n\0",
            18) << "1|Gr\u00fcn||||||||";
        QTest::newRow("nothing") << QByteArray() << "";
        // Files saved by a spreadsheet quote their text cells.
        QTest::newRow("spreadsheet TAB file with quoted cells")
            << QByteArray("\"1\"\t\"Blau\tWei\xDF\"\t\"K\xF6ln\"\r\n")
            << QString::fromUtf8("1|Blau\tWei\u00df|K\u00f6ln|||||||");
        QTest::newRow("spreadsheet ; file: separator and doubled quote inside quotes") << QByteArray(
            "2;\"Rot; \"\"Gr\xFCn\"\"\";;\"A\"\r\n") << QString::fromUtf8("2|Rot; \"Gr\u00fcn\"| |A||||||");
        // Our own files quote nothing: a name that merely begins with a quote stays as it is.
        QTest::newRow("own file, team beginning with a quote")
            << QByteArray("3\t\"Blau\" Team\t\"x\r\n") << "3|\"Blau\" Team|\"x|||||||";
    }

    void readsRows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, rows);
        QCOMPARE(shown(readProtocolRows(bytes)), rows);
    }

    void ownFilesReadBack()
    {
        // "Nr" and ".x" in neighbouring cells do not make the line a header line.
        const Rows rows { row("12|Rot|Nord|Gruppe 1|2|6|4|6|71,48|1"), row("3|B\u00e4r|||0|0|0|EL|EL|EL"),
            row("|||||||||"), row("Nr|.x|||||||1|") };
        // The text form loses the row without a start number, and the empty last cell returns as a
        // blank because it was written as one.
        QCOMPARE(shown(readProtocolRows(protocolText(Header, rows))),
            "12|Rot|Nord|Gruppe 1|2|6|4|6|71,48|1\n3|B\u00e4r| | |0|0|0|EL|EL|EL\nNr|.x| | | | | | |1| ");
        // Here the empty row survives as nine blanks and an empty tenth cell, and the last cell of
        // the final row stays empty, as nothing follows its separator.
        QCOMPARE(shown(readProtocolRows(protocolCsv(Header, rows))),
            "12|Rot|Nord|Gruppe 1|2|6|4|6|71,48|1\n3|B\u00e4r| | |0|0|0|EL|EL|EL\n | | | | | | | | |\nNr|.x| "
            "| | | | | |1|");
    }

    // Cells with the CSV separator or quotes are quoted and read back in their columns.
    void csvCellsWithSeparatorsReadBack()
    {
        const Rows rows { row("5|Blau; Weiß Essen|\"Blitz\" Team|A;B|0|0|0|0|0,50|1"),
            row("6|\"|Ort|T|0|0|0|0|3,31|2") };
        const QByteArray csv = protocolCsv(Header, rows);
        QVERIFY(csv.contains("5;\"Blau; Wei\xDF Essen\";\"\"\"Blitz\"\" Team\";\"A;B\";0;"));
        // The cells can be compared directly, without the joined form, because no cell in these
        // rows is empty and so none turns into a blank.
        QCOMPARE(readProtocolRows(csv), rows);
    }
};

QTEST_GUILESS_MAIN(TestProtocolFile)
#include "TestProtocolFile.moc"
