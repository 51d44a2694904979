/*
 * Builds the results page as one text and converts it to bytes at the very end. The head and the
 * column headings are gathered as a list of lines, then one line per table row and the closing
 * link follow. Texts from the page input are escaped as they are put in, so the conversion sees
 * finished HTML.
 */
#include "ProtocolHtml.h"

#include "ResultColumns.h"
#include "text/HtmlText.h"
#include "text/TextCodec.h"

#include <array>

namespace kelvaro {

namespace {

QString escaped(QStringView text)
{
    QString out;
    appendHtmlEscaped(out, text);
    return out;
}

// A table cell: the first "," becomes ".", an empty text "&nbsp;".
void appendCell(QString& out, const QString& cell)
{
    // No end tag is written on any path, because HTML lets the next cell or the end of the row
    // close a cell.
    out += QLatin1String("<td>");
    if (cell.isEmpty()) {
        out += QLatin1String("&nbsp;");
        return;
    }
    const qsizetype comma = cell.indexOf(QLatin1Char(','));
    if (comma < 0) {
        appendHtmlEscaped(out, cell);
        return;
    }
    // The text is escaped in two pieces around the comma: "1,2,3" gives "1", the point and "2,3",
    // so later commas stay.
    appendHtmlEscaped(out, QStringView(cell).first(comma));
    out += QLatin1Char('.');
    appendHtmlEscaped(out, QStringView(cell).sliced(comma + 1));
}

// Windows-1252 bytes; other characters as numeric references by code point.
QByteArray pageBytes(const QString& page)
{
    // This must run after escaping, or the ampersands of the references written here would be
    // escaped themselves.
    QByteArray bytes;
    bytes.reserve(page.size() + 64);
    for (qsizetype i = 0; i < page.size(); ++i) {
        const char16_t unit = page[i].unicode();
        const int b = windows1252Byte(unit);
        if (b >= 0) {
            bytes.append(static_cast<char>(b));
            continue;
        }
        char32_t codePoint = unit;
        // A character beyond U+FFFF takes two UTF-16 units. Both are joined and the index steps
        // over the second, so U+1F600 becomes one reference, 128512. A half without its partner is
        // no valid character and is written as U+FFFD, 65533.
        if (QChar::isHighSurrogate(unit) && i + 1 < page.size() && page[i + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(unit, page[++i].unicode());
        else if (QChar::isSurrogate(unit))
            codePoint = QChar::ReplacementCharacter;
        bytes.append("&#");
        bytes.append(QByteArray::number(static_cast<uint>(codePoint)));
        bytes.append(';');
    }
    return bytes;
}

} // namespace

QByteArray protocolHtml(const ProtocolPageInput& page)
{
    const QString address = escaped(page.makerWebAddress);
    const QString title = escaped(page.programTitle);
    // The position belongs to the unescaped address, so the cut is made there and escaped
    // afterwards: "kelvaro.example.org" gives ".org", and a name without a dot gives an empty
    // ending.
    const qsizetype lastDot = page.makerWebAddress.lastIndexOf(QLatin1Char('.'));
    const QString domainEnding
        = lastDot >= 0 ? escaped(QStringView(page.makerWebAddress).sliced(lastDot)) : QString();

    QStringList head;
    head << QStringLiteral("<HTML>") << QStringLiteral("<HEAD>")
         << QStringLiteral("<!--") + address + QStringLiteral(" software -->")
         << QStringLiteral("<TITLE>Zeitenprotokoll ") + title + QStringLiteral("</TITLE>")
         << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">")
         << QStringLiteral("<meta name=\"keywords\" content=\"Kelvaro, Stoppuhr, Zeitmessung, Buspulling\">")
         << QStringLiteral(
                "<meta name=\"description\" content=\"Kelvaro professional software development for all\">")
         << QStringLiteral("<meta name=\"Webdesign\" content=\"") + address + QStringLiteral("\">")
         << QStringLiteral("<style type=\"text/css\">") << QStringLiteral("<!--")
         << QStringLiteral("body {font-family:Verdana;") << QStringLiteral("scrollbar-track-color:#F9F9E6;")
         << QStringLiteral("scrollbar-face-color:#B0A786}") << QStringLiteral("table {font-size:10pt}")
         << QStringLiteral("a:hover{text-decoration:none; background-color:#E2E6CB}") << QStringLiteral("-->")
         << QStringLiteral("</style></head>") << QStringLiteral("<body bgcolor=#F9F9E6>")
         << QStringLiteral("<div style=\"width:100%; color:#A37E4E; filter:Glow(color=0, strength=6)\">")
         << QStringLiteral("<h1>Zeitenprotokoll</h1>") << QStringLiteral("</div><b>");
    for (const QString& titleLine : { page.titleLine1, page.titleLine2 }) {
        if (!titleLine.isEmpty())
            head << escaped(titleLine) + QStringLiteral("<br>");
    }
    // Closes the bold text opened after the heading, which covers the title lines. The six column
    // alignments and headings here must stay in the order of PageColumns.
    head << QStringLiteral("</b><br><table style=\"BORDER-COLLAPSE: collapse\" bgcolor=#FFFFFF "
                           "borderColor=#E0E0E0 border=1 cellpadding=4 width=649>")
         << QStringLiteral("<colgroup valign=top> <col align=right> <col> <col> <col> <col align=right> "
                           "<col align=right></colgroup>")
         << QStringLiteral("<thead bgcolor=#B0A786><tr>") << QStringLiteral("<th>Platz</th>")
         << QStringLiteral("<th nowrap>") + escaped(page.headerRow.value(ColumnTeam))
            + QStringLiteral("</th>")
         << QStringLiteral("<th>") + escaped(page.headerRow.value(ColumnOrt)) + QStringLiteral("</th>")
         << QStringLiteral("<th>") + escaped(page.headerRow.value(ColumnTeamer)) + QStringLiteral("</th>")
         << QStringLiteral("<th>Punkte</th>") << QStringLiteral("<th>Zeit</th>")
         << QStringLiteral("</tr></thead>");

    const QLatin1String lineEnd("\r\n");
    QString text;
    text.reserve(2048 + 80 * page.rows.size());
    for (const QString& line : std::as_const(head)) {
        text += line;
        text += lineEnd;
    }

    // Place is the last cell of a row but the first on the page, so cells are picked by index and
    // not in row order.
    constexpr std::array<int, 6> PageColumns
        = { ColumnPlatz, ColumnTeam, ColumnOrt, ColumnTeamer, ColumnPunkte, ColumnZeit };
    const QString missing;
    for (const QStringList& row : page.rows) {
        text += QLatin1String("<tr>");
        // A row too short for a column gets the empty text, so the cell still exists and later
        // ones do not shift left.
        for (const int column : PageColumns)
            appendCell(text, column < row.size() ? row[column] : missing);
        text += QLatin1String("</tr>");
        text += lineEnd;
    }

    // The address is put behind a fixed http prefix, so it has to be a bare host name.
    text += QStringLiteral("</table><P align=right><a href=\"http://") + address
        + QStringLiteral("\" title=\"") + title + QStringLiteral("\"><FONT color=#FF0000>")
        + escaped(page.productNameFirst) + QStringLiteral("</FONT><FONT color=#009900>")
        + escaped(page.productNameRest) + QStringLiteral("</FONT><FONT color=#999999>") + domainEnding
        + QStringLiteral("</FONT>")
        + QStringLiteral("<FONT color=#666600>&nbsp; Sport Software </FONT>&gt;&gt;</A></P></body></html>");
    text += lineEnd;
    return pageBytes(text);
}

} // namespace kelvaro
