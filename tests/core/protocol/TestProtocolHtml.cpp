/*
 * Checks the results page as bytes: once as a whole, then the title lines and the characters that
 * need special treatment. A sample page is filled, changed where a test needs it and passed to the
 * page writer, whose output is compared with fixed lines or searched for fragments. The output is
 * Windows-1252 with CRLF line ends, so expected texts are turned into bytes before they are
 * compared.
 */
#include "protocol/ProtocolHtml.h"

#include <QTest>

using namespace kelvaro;

namespace {

// Leaves both title lines unset, so the whole-page test expects nothing between the heading and
// the table.
ProtocolPageInput samplePage()
{
    ProtocolPageInput page;
    page.programTitle = QStringLiteral("kelvaro");
    page.makerWebAddress = QStringLiteral("kelvaro.example.org");
    // Ten columns go in, but the page shows six of them in another order, with "Platz" first.
    page.headerRow = QStringList { "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte",
        "Zeit", "Platz" };
    // The rows cover the awkward cells: several commas, markup characters, an empty cell beside a
    // blank one, a shared place and EL.
    page.rows = {
        { "12", "Rot", "Nord, Süd, Ost", "Gruppe 1", "2", "6", "4", "6", "58,10", "1" },
        { "7", "Blau & Weiß", "", "A<B>", "0", "0", "4,5", "4,5", "65,23", "2" },
        { "5", "Grün", " ", "Team \"X\"", "0", "0", "0", "0", "65,23", "2" },
        { "3", "Gelb", "Kiel", "C", "0", "0", "0", "EL", "EL", "EL" },
    };
    return page;
}

// Latin-1 gives one byte per character and equals Windows-1252 for the umlauts used here. It has
// no euro sign, so such a text needs its bytes written out instead.
QByteArray crlfLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// The lines of the page between "</div><b>" and the table head.
QStringList titleBlock(const QByteArray& html)
{
    const QString text = QString::fromLatin1(html);
    // The marker is 11 characters long: 6 for the closing div, 3 for the b tag and 2 for the line
    // break. A change to the marker needs the same change in this number.
    const qsizetype from = text.indexOf(QStringLiteral("</div><b>\r\n")) + 11;
    const qsizetype to = text.indexOf(QStringLiteral("</b><br><table"));
    // Each title line ends with a line break, so splitting leaves an empty last part. Skipping
    // empty parts removes it and gives an empty list when there are no titles.
    return text.mid(from, to - from).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

class TestProtocolHtml : public QObject {
    Q_OBJECT

private slots:
    void writesWholePage();
    void writesTitleLines_data();
    void writesTitleLines();
    void keepsCharactersOutsideTheCodePage();
};

void TestProtocolHtml::writesWholePage()
{
    // The first row shows the mapping: of 12, Rot, "Nord, Süd, Ost", Gruppe 1, 2, 6, 4, 6,
    // "58,10", 1 the page keeps place, team, town, Teamer, points and time. The first comma of a
    // cell becomes a point, in names too, hence "Nord. Süd, Ost". An empty cell becomes &nbsp;,
    // while a blank one stays a blank.
    const QByteArray expected = crlfLines({
        "<HTML>",
        "<HEAD>",
        "<!--kelvaro.example.org software -->",
        "<TITLE>Zeitenprotokoll kelvaro</TITLE>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
        "<meta name=\"keywords\" content=\"Kelvaro, Stoppuhr, Zeitmessung, Buspulling\">",
        "<meta name=\"description\" content=\"Kelvaro professional software development for all\">",
        "<meta name=\"Webdesign\" content=\"kelvaro.example.org\">",
        "<style type=\"text/css\">",
        "<!--",
        "body {font-family:Verdana;",
        "scrollbar-track-color:#F9F9E6;",
        "scrollbar-face-color:#B0A786}",
        "table {font-size:10pt}",
        "a:hover{text-decoration:none; background-color:#E2E6CB}",
        "-->",
        "</style></head>",
        "<body bgcolor=#F9F9E6>",
        "<div style=\"width:100%; color:#A37E4E; filter:Glow(color=0, strength=6)\">",
        "<h1>Zeitenprotokoll</h1>",
        "</div><b>",
        "</b><br><table style=\"BORDER-COLLAPSE: collapse\" bgcolor=#FFFFFF borderColor=#E0E0E0 border=1 "
        "cellpadding=4 width=649>",
        "<colgroup valign=top> <col align=right> <col> <col> <col> <col align=right> <col "
        "align=right></colgroup>",
        "<thead bgcolor=#B0A786><tr>",
        "<th>Platz</th>",
        "<th nowrap>Team</th>",
        "<th>Ort</th>",
        "<th>Teamer</th>",
        "<th>Punkte</th>",
        "<th>Zeit</th>",
        "</tr></thead>",
        "<tr><td>1<td>Rot<td>Nord. S\u00fcd, Ost<td>Gruppe 1<td>6<td>58.10</tr>",
        "<tr><td>2<td>Blau &amp; Wei\u00df<td>&nbsp;<td>A&lt;B&gt;<td>4.5<td>65.23</tr>",
        "<tr><td>2<td>Gr\u00fcn<td> <td>Team &quot;X&quot;<td>0<td>65.23</tr>",
        "<tr><td>EL<td>Gelb<td>Kiel<td>C<td>EL<td>EL</tr>",
        "</table><P align=right><a href=\"http://kelvaro.example.org\" title=\"kelvaro\"><FONT "
        "color=#FF0000>Kel"
        "</FONT><FONT color=#009900>varo</FONT><FONT color=#999999>.org</FONT><FONT color=#666600>&nbsp; "
        "Sport "
        "Software </FONT>&gt;&gt;</A></P></body></html>",
    });
    const QByteArray html = protocolHtml(samplePage());
    QCOMPARE(html, expected);
    // The umlauts are single Windows-1252 bytes.
    QVERIFY(html.contains("Nord. S\xFC"
                          "d, Ost"));
}

void TestProtocolHtml::writesTitleLines_data()
{
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::addColumn<QStringList>("block");

    // Title lines are escaped before the break tag is added, so markup typed into them shows as
    // text.
    QTest::newRow("both") << "Meisterschaft 2025"
                          << "Lauf <1> & 2"
                          << QStringList { "Meisterschaft 2025<br>", "Lauf &lt;1&gt; &amp; 2<br>" };
    QTest::newRow("second only") << ""
                                 << "Finale" << QStringList { "Finale<br>" };
    // Just an empty line is left out; a single blank still produces a line with its break.
    QTest::newRow("a blank is a text") << " "
                                       << "" << QStringList { " <br>" };
    QTest::newRow("none") << ""
                          << "" << QStringList {};
}

void TestProtocolHtml::writesTitleLines()
{
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    QFETCH(QStringList, block);

    ProtocolPageInput page = samplePage();
    page.titleLine1 = line1;
    page.titleLine2 = line2;
    QCOMPARE(titleBlock(protocolHtml(page)), block);
}

void TestProtocolHtml::keepsCharactersOutsideTheCodePage()
{
    ProtocolPageInput page = samplePage();
    // The ampersand tests both places where the program title appears: the TITLE element and the
    // title attribute of the link.
    page.programTitle = QStringLiteral("Zeit & Co");
    // The emoji is two UTF-16 units in a QString. They have to be joined before the reference is
    // written, giving 128512 (hex 1F600) and not one number for each half.
    page.rows = { { "1", QStringLiteral("\u0141\u00f3d\u017a \U0001F600 \u20ac"), "", "", "", "", "", "0",
        "1,00", "1" } };
    const QByteArray html = protocolHtml(page);
    // Ł and ź as references by code point, the emoji as one reference, ó and € as code page bytes.
    QVERIFY(html.contains("<tr><td>1<td>&#321;\xF3"
                          "d&#378; &#128512; \x80<td>&nbsp;"));
    QVERIFY(html.contains("<TITLE>Zeitenprotokoll Zeit &amp; Co</TITLE>"));
    QVERIFY(html.contains("title=\"Zeit &amp; Co\">"));
}

QTEST_GUILESS_MAIN(TestProtocolHtml)
#include "TestProtocolHtml.moc"
