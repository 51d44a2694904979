/*
 * Replaces tabs and line breaks one for one, so a CR LF pair becomes two blanks and positions in
 * the text stay valid.
 */
#include "text/OneLine.h"

namespace kelvaro {

bool breaksTheLine(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')
        || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString oneLineText(QString text)
{
    for (QChar& c : text) {
        if (breaksTheLine(c))
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace kelvaro
