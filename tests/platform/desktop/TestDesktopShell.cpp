/*
 * Checks how a saved results page is turned into text, printed, and handed to the desktop. The
 * print tests write an HTML file to a shared temporary folder, print it to a PDF through
 * DesktopShell and read page count, text height or paper size back from that PDF. For opening, the
 * test object registers itself as Qt's handler for file and http addresses, so the URLs land in a
 * list instead of starting a browser. That list is emptied before each test, and the handlers are
 * removed at the end.
 */
#include "desktop/DesktopShell.h"
#include "desktop/ProgramPrinter.h"
#include "protocol/ProtocolHtml.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using kelvaro::DesktopShell;

namespace {

// A results page as the program writes it: Windows-1252 bytes under an
// iso-8859-1 declaration.
QByteArray protocolPage(int rows)
{
    // The cells below hold raw Windows-1252 bytes. The literal is split after \x84 because the E
    // of "Eddi" is a hexadecimal digit and would be read as part of the escape.
    QByteArray page = "<HTML>\r\n<HEAD>\r\n<TITLE>Zeitenprotokoll kelvaro</TITLE>\r\n"
                      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
                      "</head>\r\n<body bgcolor=#F9F9E6>\r\n<h1>Zeitenprotokoll</h1>\r\n"
                      "<table border=1 cellpadding=4 width=649>\r\n"
                      "<thead bgcolor=#B0A786><tr><th>Platz</th><th nowrap>Team</th><th>Ort</th>"
                      "<th>Teamer</th><th>Punkte</th><th>Zeit</th></tr></thead>\r\n";
    for (int row = 1; row <= rows; ++row) {
        page += "<tr><td>" + QByteArray::number(row) + "<td>Gr\xfcne W\xf6lfe " + QByteArray::number(row)
            + "<td>M\xfcnchen<td>J\xfcrgen \x84"
              "Eddi\x93 M\xfcller<td>4.5<td>65.23</tr>\r\n";
    }
    page += "</table></body></html>\r\n";
    return page;
}

// Page objects of a PDF written by Qt (their dictionaries are not compressed).
qsizetype pageCount(const QByteArray& pdf)
{
    // Latin-1 turns every byte into one character, so binary parts of the file do no harm. The
    // lookahead leaves out the /Pages nodes of the page tree: a file with one such node and three
    // pages counts 3.
    return QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")));
}

} // namespace

class TestDesktopShell : public QObject {
    Q_OBJECT

public slots:
    // Receives what QDesktopServices would hand to the desktop.
    void handleUrl(const QUrl& url) { m_opened.append(url); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void decodeHtml_data();
    void decodeHtml();
    void printsPageToPdf_data();
    void printsPageToPdf();
    void printsOnTheChosenPaper();
    void printedTextIsLegible_data();
    void printedTextIsLegible();
    void unreadablePagePrintsNothing();
    void open_data();
    void open();

private:
    // Shared by the tests of this object. Two of them write kelvaro.html, which works because
    // opening with WriteOnly empties the file first.
    QTemporaryDir m_dir;
    QList<QUrl> m_opened;
};

void TestDesktopShell::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Qt calls the handler by its name, so handleUrl has to remain a slot with a single QUrl
    // parameter. The registration holds for the whole process until it is taken back.
    QDesktopServices::setUrlHandler("file", this, "handleUrl");
    QDesktopServices::setUrlHandler("http", this, "handleUrl");
}

void TestDesktopShell::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("http");
}

void TestDesktopShell::init()
{
    // Runs before each data row too, so open() can compare with a list of exactly one URL.
    m_opened.clear();
}

void TestDesktopShell::decodeHtml_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // The declarations stand in the input and in the expected text alike: decoding reads them but
    // leaves them in the page.
    const QByteArray latin = "<meta content=\"text/html; charset=iso-8859-1\">";
    const QByteArray utf8 = "<meta charset=\"UTF-8\">";

    QTest::newRow("declared latin, umlaut") << latin + "K\xf6ln" << QString::fromUtf8(latin + "Köln");
    // Bytes 0x80 to 0x9F are control characters in real ISO-8859-1. Read as Windows-1252 they are
    // the quotes (0x84, 0x93), the euro sign (0x80) and the dash (0x96).
    QTest::newRow("declared latin, windows quotes and euro") << latin
            + "\x84"
              "Eddi\x93 \x80 \x96" << QString::fromUtf8(latin + "„Eddi“ € –");
    // The declaration outweighs the look of the bytes: C3 A4 would be one "ä" in UTF-8 but must
    // come out as two characters.
    QTest::newRow("declared latin, UTF-8 bytes stay single bytes")
        << latin + "\xc3\xa4" << QString::fromUtf8(latin + "Ã¤");
    QTest::newRow("declared UTF-8") << utf8 + "K\xc3\xb6ln" << QString::fromUtf8(utf8 + "Köln");
    // The mark EF BB BF beats the Latin declaration and is itself dropped from the text.
    QTest::newRow("byte-order mark wins")
        << "\xef\xbb\xbf" + latin + "\xe2\x82\xac" << QString::fromUtf8(latin + "€");
    // Without a declaration the bytes decide. C3 BC is valid UTF-8 for "ü", whereas the lone FC of
    // the next row is not and falls back to single bytes.
    QTest::newRow("undeclared UTF-8") << QByteArray("<p>S\xc3\xbc"
                                                    "d")
                                      << QString::fromUtf8("<p>Süd");
    QTest::newRow("undeclared single bytes") << QByteArray("<p>S\xfc"
                                                           "d")
                                             << QString::fromUtf8("<p>Süd");

    QTest::newRow("reference latin") << QByteArray("&#228;&#xE4;&#XC4;") << QString::fromUtf8("ääÄ");
    // Hexadecimal 84 is 132, the low opening quote. The last reference has no semicolon and is
    // still resolved.
    QTest::newRow("reference 128 to 159 as windows-1252")
        << QByteArray("&#128; &#x84;x&#147; &#150") << QString::fromUtf8("€ „x“ –");
    QTest::newRow("reference with leading zeros")
        << QByteArray("&#0000000065;&#x00000000e4;") << QString::fromUtf8("Aä");
    QTest::newRow("reference beyond the basic plane") << QByteArray("&#x1F600;") << QString::fromUtf8("😀");
    // None of the four is a character: zero, half of a surrogate pair, 1114112 (0x110000, one past
    // the end of Unicode) and a number too large for 32 bits. Each yields one replacement
    // character.
    QTest::newRow("reference to nothing")
        << QByteArray("&#0;&#xD800;&#1114112;&#99999999999;")
        << QString::fromUtf8("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    // Resolving these would create markup: &#60; would open a tag and &#38;amp; would turn into an
    // entity. The quote may change its notation from hexadecimal 22 to decimal 34 but stays a
    // reference.
    QTest::newRow("markup references stay")
        << QByteArray("&#60;b&#62; &#38;amp; &#x22;") << QString("&#60;b&#62; &#38;amp; &#34;");
    QTest::newRow("named entities stay") << QByteArray("&amp; &lt; &nbsp;") << QString("&amp; &lt; &nbsp;");
}

void TestDesktopShell::decodeHtml()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DesktopShell::decodeHtml(bytes), text);
}

void TestDesktopShell::printsPageToPdf_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("severalPages");

    QTest::newRow("three runs") << 3 << false;
    QTest::newRow("two hundred runs") << 200 << true;
}

// The page goes through the whole print path: decoded, laid out and broken
// into pages on the printer's paper.
void TestDesktopShell::printsPageToPdf()
{
    QFETCH(int, rows);
    QFETCH(bool, severalPages);

    const QString page = m_dir.filePath("kelvaro.html");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(protocolPage(rows));
    file.close();

    // The number of rows is in the name, so neither case can read the PDF of the other.
    const QString pdfPath = m_dir.filePath(QString("protokoll-%1.pdf").arg(rows));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    DesktopShell shell;
    QVERIFY(shell.printHtmlTo(page, printer));

    // The printer still exists here, so printHtmlTo() must have finished the file by the time it
    // returns.
    QFile pdf(pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.size() > 1000);
    const qsizetype pages = pageCount(bytes);
    QVERIFY2(severalPages ? pages > 1 : pages == 1, qPrintable(QString::number(pages)));
}

void TestDesktopShell::printedTextIsLegible_data()
{
    QTest::addColumn<int>("dpi");
    // Both resolutions have to meet the same limits in points. A font of 11 pixels taken over
    // unscaled would be 11 / 300 * 72 = 2.64 points high at 300 dpi and just 0.66 at 1200.
    QTest::newRow("300 dpi") << 300;
    QTest::newRow("1200 dpi") << 1200;
}

// The program's results page, printed on A4 at the printer's resolution while every window has
// the program's pixel-sized font, has its heading and cells in points as on screen: the text boxes
// read back from the PDF (pdftotext -bbox, in points) are as high as the fonts ask.
void TestDesktopShell::printedTextIsLegible()
{
    QFETCH(int, dpi);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QFont screenFont = QApplication::font();
    QFont pixelFont(QStringLiteral("Liberation Sans"));
    pixelFont.setPixelSize(11); // as the program sets it for its windows
    QApplication::setFont(pixelFont);

    kelvaro::ProtocolPageInput input;
    input.programTitle = QStringLiteral("kelvaro");
    input.makerWebAddress = QStringLiteral("kelvaro.example.org");
    input.titleLine1 = QStringLiteral("Kreismeisterschaft");
    input.headerRow = QStringList { "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte",
        "Zeit", "Platz" };
    // "Wolkenbruch" is looked up in the PDF below and must stay a single word, since pdftotext
    // boxes each word separately.
    input.rows = { QStringList { "7", "Wolkenbruch", "Nord", "Ilse", "0", "0", "0", "0", "65,23", "1" } };
    const QString page = m_dir.filePath("lesbar.html");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kelvaro::protocolHtml(input));
    file.close();

    const QString pdfPath = m_dir.filePath(QString("lesbar-%1.pdf").arg(dpi));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    printer.setResolution(dpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    DesktopShell shell;
    const bool printed = shell.printHtmlTo(page, printer);
    // Put back before the result is checked: a failed QVERIFY leaves the function at once, and
    // later tests would inherit the pixel font.
    QApplication::setFont(screenFont);
    QVERIFY(printed);

    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdfPath, QStringLiteral("-") });
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString boxes = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Finds the word's box and takes yMax minus yMin. A word that is missing gives 0, which fails
    // the lower limits below.
    auto height = [&boxes](const QString& word) {
        const QRegularExpressionMatch box = QRegularExpression(
            QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">%1<").arg(word))
                                                .match(boxes);
        return box.hasMatch() ? box.captured(2).toDouble() - box.captured(1).toDouble() : 0.0;
    };
    // A text box is about 1.15 times the font's size high.
    const double heading = height(QStringLiteral("Zeitenprotokoll"));
    const double cell = height(QStringLiteral("Wolkenbruch"));
    qInfo("heading %.1f pt, cell %.1f pt high", heading, cell);
    // The factor 1.1 leaves a little room under the usual 1.15: the heading needs 15.4 points for
    // a font of 14, the cell 9.9 for one of 9. The upper limits catch text that was blown up.
    QVERIFY2(heading >= 14 * 1.1 && heading < 40, qPrintable(QString::number(heading)));
    QVERIFY2(cell >= 9 * 1.1 && cell < 20, qPrintable(QString::number(cell)));
}

// The paper and orientation of the printer set-up reach the printed page.
void TestDesktopShell::printsOnTheChosenPaper()
{
    const QString page = m_dir.filePath("kelvaro.html");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(protocolPage(3));
    file.close();

    kelvaro::ProgramPrinter chosen;
    chosen.pageSize = QPageSize(QPageSize::A5);
    chosen.orientation = QPageLayout::Landscape;
    const QString pdfPath = m_dir.filePath("a5quer.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    // The choice has to be on the printer before printing starts, as the page is laid out for the
    // paper set by then.
    chosen.applyTo(printer);
    DesktopShell shell;
    QVERIFY(shell.printHtmlTo(page, printer));

    QFile pdf(pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch box
        = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
              .match(QString::fromLatin1(pdf.readAll()));
    QVERIFY(box.hasMatch());
    // A5 across: 210 x 148 mm, in points.
    QCOMPARE(qRound(box.captured(1).toDouble()), 595);
    // 210 / 25.4 * 72 is 595.3 and 148 / 25.4 * 72 is 419.5, rounded to 595 and 420. Upright paper
    // would give the two the other way round.
    QCOMPARE(qRound(box.captured(2).toDouble()), 420);
}

void TestDesktopShell::unreadablePagePrintsNothing()
{
    const QString pdfPath = m_dir.filePath("nichts.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    DesktopShell shell;
    QVERIFY(!shell.printHtmlTo(m_dir.filePath("fehlt.html"), printer));
    // Painting on the printer would create the file, so its absence shows that the missing page
    // was noticed before any printing began.
    QVERIFY(!QFile::exists(pdfPath));
}

void TestDesktopShell::open_data()
{
    QTest::addColumn<QString>("fileOrUrl");
    QTest::addColumn<QUrl>("url");

    QTest::newRow("web address") << "http://www.kelvaro.de" << QUrl("http://www.kelvaro.de");
    // An absolute path of the system: from the root of the current drive on Windows.
    const QString root = QDir::rootPath();
    QTest::newRow("absolute file") << root + "tmp/Zeiten Köln.html"
                                   << QUrl::fromLocalFile(root + "tmp/Zeiten Köln.html");
    // A bare name is taken relative to the current folder, so the expected URL is built from that
    // folder.
    QTest::newRow("file in the current folder")
        << "kelvaro.html" << QUrl::fromLocalFile(QDir::current().absoluteFilePath("kelvaro.html"));
    // Read as a URL, "#2.html" would be cut off as a fragment; it has to stay part of the file
    // name.
    QTest::newRow("file with a hash")
        << root + "tmp/Lauf #2.html" << QUrl::fromLocalFile(root + "tmp/Lauf #2.html");
}

void TestDesktopShell::open()
{
    QFETCH(QString, fileOrUrl);
    QFETCH(QUrl, url);

    DesktopShell shell;
    shell.open(fileOrUrl);
    // No event loop runs in between, so the URL must reach the handler before open() returns, and
    // just once.
    QCOMPARE(m_opened, QList<QUrl> { url });
    QVERIFY(url.isLocalFile() == (url.scheme() == "file"));
}

QTEST_MAIN(TestDesktopShell)
#include "TestDesktopShell.moc"
