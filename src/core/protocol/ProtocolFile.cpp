#include "ProtocolFile.h"

#include "ResultColumns.h"
#include "text/FieldSplitter.h"
#include "text/TextCodec.h"

namespace kelvaro {

namespace {

constexpr QLatin1String LineEnd("\r\n");

QString cellOrBlank(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

void appendTextLine(QString& out, const QStringList& row)
{
    for (int col = 0; col < ResultColumnCount; ++col) {
        out += cellOrBlank(row.value(col));
        out += QLatin1Char('\t');
    }
    out += LineEnd;
}

// A cell that holds the separator, a double quote, a TAB or a line break is quoted the standard
// way (in double quotes, a quote doubled), as spreadsheets write and read it; any other stands as
// it is.
void appendCsvLine(QString& out, const QStringList& row)
{
    for (int col = 0; col < ResultColumnCount; ++col) {
        if (col > 0)
            out += QLatin1Char(';');
        const QString cell = row.value(col);
        if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"'))
            || cell.contains(QLatin1Char('\t')) || cell.contains(QLatin1Char('\r'))
            || cell.contains(QLatin1Char('\n'))) {
            out += QLatin1Char('"');
            out += QString(cell).replace(QLatin1String("\""), QLatin1String("\"\""));
            out += QLatin1Char('"');
        } else {
            out += cell;
        }
    }
    out += LineEnd;
}

QStringList textLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

} // namespace

QByteArray protocolText(const QStringList& header, const QVector<QStringList>& rows)
{
    QString out;
    appendTextLine(out, header);
    for (const QStringList& row : rows) {
        if (!row.value(ColumnNr).isEmpty())
            appendTextLine(out, row);
    }
    return encodeText(out);
}

QByteArray protocolCsv(const QStringList& header, const QVector<QStringList>& rows)
{
    QString out;
    appendCsvLine(out, header);
    for (const QStringList& row : rows)
        appendCsvLine(out, row);
    return encodeText(out);
}

// Where a field that a spreadsheet quoted ends: the field begins with a double quote and its closing
// quote stands right before a separator or the end of the line. -1 for any other field, which is
// read as it stands, quotes included, so the program's own files (which quote nothing) read back
// unchanged even where a team name begins with a quote.
namespace {

qsizetype quotedFieldEnd(const QString& line, qsizetype start, QChar separator)
{
    if (start >= line.size() || line[start] != QLatin1Char('"'))
        return -1;
    for (qsizetype i = start + 1; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('"'))
            continue;
        if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
            ++i; // a doubled quote stands for one
            continue;
        }
        const qsizetype after = i + 1;
        return after == line.size() || line[after] == separator ? after : -1;
    }
    return -1;
}

} // namespace

QStringList splitProtocolLine(const QString& line)
{
    QStringList fields;
    if (line.isEmpty())
        return fields;
    // A TAB inside a spreadsheet's quoted cell does not make the line a TAB line.
    const bool tabs = !separatorsOutsideQuotes(line, u"\t").isEmpty();
    const QChar separator = tabs ? QLatin1Char('\t') : QLatin1Char(';');
    const qsizetype size = line.size();
    qsizetype start = 0;
    while (start <= size) {
        qsizetype end = quotedFieldEnd(line, start, separator);
        if (end >= 0) {
            qsizetype position = start;
            fields.append(readField(line, position, separator));
        } else {
            end = line.indexOf(separator, start);
            if (end < 0)
                end = size;
            fields.append(line.mid(start, end - start));
        }
        if (end >= size)
            break;
        start = end + 1;
        if (tabs) {
            while (start < size && line[start] == separator)
                ++start;
        }
        // A separator (or a TAB run) at the end of the line closes the last field.
        if (start >= size)
            break;
    }
    return fields;
}

QVector<QStringList> readProtocolRows(const QByteArray& bytes)
{
    QVector<QStringList> rows;
    for (const QString& line : textLines(decodeText(bytes))) {
        if (line.contains(QLatin1String("Nr.")))
            continue;
        QStringList row;
        row.reserve(ResultColumnCount);
        for (const QString& field : splitProtocolLine(line)) {
            if (row.size() == ResultColumnCount)
                break;
            row.append(cellOrBlank(field));
        }
        while (row.size() < ResultColumnCount)
            row.append(QString());
        rows.append(row);
    }
    return rows;
}

} // namespace kelvaro
