#include "RunTimeText.h"

namespace kelvaro {

QString FormatRunTime(qint32 ms, int acc)
{
    // Work on the magnitude in 64 bits so that even the most negative value
    // reads as a time with a sign rather than as digits with signs of their own.
    const qint64 magnitude = ms < 0 ? -qint64(ms) : qint64(ms);
    QString text = ms < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 1000);
    if (acc == 1) {
        text += QLatin1Char(',');
        text += QLatin1Char(char('0' + (magnitude / 100) % 10));
    } else if (acc > 1) {
        const int hundredths = int((magnitude / 10) % 100);
        text += QLatin1Char(',');
        text += QLatin1Char(char('0' + hundredths / 10));
        text += QLatin1Char(char('0' + hundredths % 10));
    }
    return text;
}

} // namespace kelvaro
