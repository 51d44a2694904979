/*
 * Builds the stamp from the numbers of date and time; the moment is converted to local time first,
 * which can also change the date.
 */
#include "ProtocolStamp.h"

namespace kelvaro {

QString ProtocolStamp(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    const QChar zero(u'0');
    return QStringLiteral("%1-%2-%3-%4-%5")
        .arg(date.year(), 4, 10, zero)
        .arg(date.month(), 2, 10, zero)
        .arg(date.day(), 2, 10, zero)
        .arg(time.hour(), 2, 10, zero)
        .arg(time.minute(), 2, 10, zero);
}

} // namespace kelvaro
