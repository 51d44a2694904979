/*
 * Cuts one line of separated text into fields. splitFields calls readField in a loop; the two
 * share a position that readField leaves on the ending separator or at the end of the line, and
 * splitFields then steps over the separator. separatorsOutsideQuotes scans by itself and treats
 * quotes alike, except that it passes over blanks before an opening quote, where readField takes
 * the field as unquoted.
 */
#include "FieldSplitter.h"

namespace kelvaro {

namespace {

constexpr QChar Quote = u'"';

} // namespace

QString readField(QStringView line, qsizetype& position, QChar separator)
{
    QString field;
    qsizetype i = position;
    if (i < line.size() && line[i] == Quote) {
        ++i;
        while (i < line.size()) {
            if (line[i] != Quote) {
                field.append(line[i++]);
            } else if (i + 1 < line.size() && line[i + 1] == Quote) {
                // The pair is consumed together, or its second quote would close the field: "a""b"
                // gives a"b.
                field.append(Quote);
                i += 2;
            } else {
                ++i; // the closing quote
                break;
            }
        }
    }
    // Here starts the tail behind a closing quote, or the whole of an unquoted field; "ab"cd gives
    // abcd. After an unclosed quote nothing is left to add.
    const qsizetype rest = i;
    while (i < line.size() && line[i] != separator)
        ++i;
    field.append(line.mid(rest, i - rest));
    position = i;
    return field;
}

QString separatorsOutsideQuotes(QStringView line, QStringView candidates)
{
    QString found;
    bool fieldStart = true;
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line[i];
        // fieldStart stays true, so a quote after the blanks still opens a field. A blank that is
        // itself a candidate has to reach the last branch to be counted.
        if (fieldStart && c == u' ' && !candidates.contains(c)) {
            ++i;
        } else if (fieldStart && c == Quote) {
            ++i;
            while (i < line.size()) {
                if (line[i] != Quote) {
                    ++i;
                } else if (i + 1 < line.size() && line[i + 1] == Quote) {
                    i += 2;
                } else {
                    ++i;
                    break;
                }
            }
            fieldStart = false;
        } else {
            fieldStart = candidates.contains(c);
            if (fieldStart && !found.contains(c))
                found.append(c);
            ++i;
        }
    }
    return found;
}

QStringList splitFields(QStringView line, QChar separator, SeparatorRuns runs)
{
    QStringList fields;
    qsizetype i = 0;
    while (i < line.size()) {
        fields.append(readField(line, i, separator));
        // The line ended this field, not a separator, so no further field follows.
        if (i == line.size())
            break;
        ++i; // the separator
        if (runs == SeparatorRuns::Collapse) {
            while (i < line.size() && line[i] == separator)
                ++i;
        } else if (i == line.size()) {
            fields.append(QString()); // a separator at the end opens one more, empty field
        }
    }
    return fields;
}

} // namespace kelvaro
