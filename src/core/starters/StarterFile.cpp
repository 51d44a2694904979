/*
 * Splits a starter list into lines and fields. The steps build on each other: starterLines cleans
 * the text, starterSeparator looks at all those lines to settle one separator, and starterChoice
 * and starterFields then take single lines with that separator.
 */
#include "StarterFile.h"

#include "text/FieldSplitter.h"
#include "text/TextCodec.h"

namespace kelvaro {

namespace {

// A spreadsheet writes an empty row as separators only (";;;" or TABs): no starter.
bool blankLine(QStringView line)
{
    for (const QChar c : line) {
        if (c != u' ' && c != u'\t' && c != u';' && c != u',' && c != u'"')
            return false;
    }
    return true;
}

} // namespace

QStringList starterLines(const QByteArray& bytes)
{
    QString text = decodeText(bytes);
    // The search runs on the decoded text, so zero bytes inside wider characters do not end it.
    const qsizetype end = text.indexOf(QChar(u'\0'));
    if (end >= 0)
        text.truncate(end);

    QStringList lines;
    qsizetype start = 0;
    // Running one step past the last character lets a final line without a line break be collected
    // as well.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        const QChar c = atEnd ? QChar() : text[i];
        if (!atEnd && c != u'\r' && c != u'\n')
            continue;
        if (i > start && !blankLine(QStringView(text).mid(start, i - start)))
            lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Tested after blank lines are gone, so a header below empty rows is still recognised.
    if (!lines.isEmpty() && lines.first().contains(u"Team") && lines.first().contains(u"Ort"))
        lines.removeFirst();
    return lines;
}

QChar starterSeparator(const QStringList& lines)
{
    QString found;
    for (const QString& line : lines)
        found += separatorsOutsideQuotes(line, u"\t;,");
    // The order decides when several occur: "1;Rot, Blau" gives ";" although it holds a comma.
    for (const QChar separator : { QChar(u'\t'), QChar(u';'), QChar(u',') }) {
        if (found.contains(separator))
            return separator;
    }
    return u'\t';
}

QString starterChoice(const QString& line, QChar separator)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == u' ')
        ++i;
    // The blanks are set aside so that readField starts right at a possible opening quote.
    const QString blanks = line.left(i);
    return blanks + readField(line, i, separator);
}

QStringList starterFields(const QString& line, QChar separator)
{
    const bool tabs = separator == u'\t';
    QStringList fields;
    qsizetype i = 0;
    while (fields.size() < 4) {
        while (i < line.size() && (line[i] == u'\t' || line[i] == u' '))
            ++i;
        fields.append(readField(line, i, separator));
        // With TABs the skip loop above passes the separator; here it must be stepped over once.
        // "7;;Ulm" gives "7", "", "Ulm" and "".
        if (!tabs && i < line.size())
            ++i; // one separator ends one field
    }
    return fields;
}

} // namespace kelvaro
