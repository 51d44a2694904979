#include "StarterFile.h"

#include "text/TextCodec.h"

namespace kelvaro {

QStringList starterLines(const QByteArray& bytes)
{
    QString text = decodeText(bytes);
    const qsizetype end = text.indexOf(QChar(u'\0'));
    if (end >= 0)
        text.truncate(end);

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        const QChar c = atEnd ? QChar() : text[i];
        if (!atEnd && c != u'\r' && c != u'\n')
            continue;
        if (i > start)
            lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (!lines.isEmpty() && lines.first().contains(u"Team") && lines.first().contains(u"Ort"))
        lines.removeFirst();
    return lines;
}

QString starterChoice(const QString& line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    return tab < 0 ? line : line.left(tab);
}

QStringList starterFields(const QString& line)
{
    QStringList fields;
    qsizetype i = 0;
    while (fields.size() < 4) {
        while (i < line.size() && (line[i] == u'\t' || line[i] == u' '))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != u'\t')
            ++i;
        fields.append(line.mid(start, i - start));
    }
    return fields;
}

} // namespace kelvaro
