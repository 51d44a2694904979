/*
 * Opens files and web addresses through the desktop and prints HTML pages without a dialog. For
 * printing, the whole file is read and its bytes become text in two steps: the charset is settled
 * first, then numeric references are resolved, since these are searched for in decoded text. The
 * result is laid out by a QTextDocument on a printer that is made anew for each printHtml call.
 */
#include "desktop/DesktopShell.h"

#include "desktop/ProgramPrinter.h"
#include "text/TextCodec.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

namespace kelvaro {

namespace {

// The charset a page declares in its first kilobyte, in lower case; empty when none.
QString declaredCharset(const QByteArray& bytes)
{
    const QRegularExpression pattern(QStringLiteral("charset\\s*=\\s*[\"']?\\s*([a-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 turns each byte into one character and cannot fail, so an ASCII declaration is found
    // before the real encoding is known.
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(bytes.left(1024)));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool startsWithByteOrderMark(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

QString decodeBytes(const QByteArray& bytes)
{
    const QString charset = declaredCharset(bytes);
    if (startsWithByteOrderMark(bytes) || charset.isEmpty())
        return decodeText(bytes);
    if (charset == QLatin1String("utf-8") || charset == QLatin1String("utf8"))
        return QString::fromUtf8(bytes);
    return fromWindows1252(bytes);
}

// The character a numeric reference stands for, as browsers resolve it.
char32_t referencedCharacter(const QString& digits, int base)
{
    constexpr char32_t Replacement = 0xFFFD;
    qsizetype leadingZeros = 0;
    // Stops before the last digit, so "000" keeps one zero and is read as code 0 instead of an
    // empty text.
    while (leadingZeros < digits.size() - 1 && digits.at(leadingZeros) == u'0')
        ++leadingZeros;
    const QStringView significant = QStringView(digits).mid(leadingZeros);
    // Nine significant digits are at least 100,000,000 in decimal, above the last code point
    // 0x10FFFF (1,114,111); up to eight fit the 64-bit conversion below.
    if (significant.size() > 8)
        return Replacement; // beyond Unicode in any case
    bool ok = false;
    const qulonglong code = significant.toULongLong(&ok, base);
    // 0xD800 to 0xDFFF are halves of UTF-16 pairs and no characters on their own.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return Replacement;
    // For example "&#128;" gives the euro sign, where Unicode itself has a control character.
    if (code >= 0x80 && code < 0xA0)
        return fromWindows1252(QByteArray(1, static_cast<char>(code))).at(0).unicode();
    return static_cast<char32_t>(code);
}

QString resolveNumericReferences(const QString& html)
{
    // Group 1 holds hexadecimal digits, group 2 decimal ones. The semicolon is optional, so
    // "&#228" is resolved too.
    const QRegularExpression reference(QStringLiteral("&#(?:[xX]([0-9A-Fa-f]+)|([0-9]+));?"));
    QString result;
    result.reserve(html.size());
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : reference.globalMatch(html)) {
        const bool hex = match.capturedLength(1) > 0;
        const char32_t code = referencedCharacter(match.captured(hex ? 1 : 2), hex ? 16 : 10);
        result.append(QStringView(html).mid(copied, match.capturedStart() - copied));
        // Resolving these would create markup: "&#x3C;b" would become "<b" and open a tag. It is
        // written back in decimal as "&#60;b" instead.
        if (code == U'&' || code == U'<' || code == U'>' || code == U'"' || code == U'\'')
            result.append(QStringLiteral("&#%1;").arg(static_cast<uint>(code))); // stays markup-safe
        else
            result.append(QString::fromUcs4(&code, 1));
        // Marks the end of what is already in the result, so the text between two references is
        // copied once and unchanged.
        copied = match.capturedEnd();
    }
    result.append(QStringView(html).mid(copied));
    return result;
}

} // namespace

bool DesktopShell::open(const QString& fileOrUrl)
{
    if (fileOrUrl.isEmpty())
        return false;
    // The two slashes are required so that a Windows path such as "C:/page.html" is not taken for
    // an address with the scheme "C".
    const QRegularExpression webAddress(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QUrl url = webAddress.match(fileOrUrl).hasMatch()
        ? QUrl(fileOrUrl, QUrl::TolerantMode)
        : QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath());
    return QDesktopServices::openUrl(url);
}

QString DesktopShell::printHtml(const QString& path)
{
    // Names no printer, so its makePrinter falls back to the system's default one.
    const ProgramPrinter standard;
    const std::unique_ptr<QPrinter> printer = (m_printer ? *m_printer : standard).makePrinter();
    if (!printer || !printHtmlTo(path, *printer))
        return {};
    return printer->printerName();
}

bool DesktopShell::printHtmlTo(const QString& path, QPrinter& printer)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextDocument document;
    // In points, as a browser prints the page (its default size, 12 pt): the windows' font is
    // sized in pixels, which a printer would take as its own, tiny device pixels.
    QFont font = QGuiApplication::font();
    font.setPointSizeF(12);
    document.setDefaultFont(font);
    document.setHtml(decodeHtml(file.readAll()));
    printer.setDocName(QFileInfo(path).fileName());
    document.print(&printer);
    return true;
}

QString DesktopShell::decodeHtml(const QByteArray& bytes)
{
    return resolveNumericReferences(decodeBytes(bytes));
}

} // namespace kelvaro
