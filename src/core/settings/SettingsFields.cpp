/*
 * Converts between stored setting values and the entries and numbers the settings dialog shows.
 */
#include "SettingsFields.h"

#include <cmath>

namespace kelvaro {

qint32 hundredthsFromValue(double value)
{
    return qint32(std::nearbyint(value * 100)); // to nearest, halves to even
}

QStringList portEntries(quint32 availablePorts)
{
    QStringList entries { QStringLiteral("Kein") };
    const quint32 highest = availablePorts >> 16;
    // Only the low 16 bits are port flags, hence the limit of 16. 0x00030005 has highest port 3
    // and bits 0 and 2, giving "Kein", "COM1", "COM3".
    for (quint32 n = 1; n <= highest && n <= 16; ++n) {
        if (availablePorts & (1u << (n - 1)))
            entries << QStringLiteral("COM%1").arg(n);
    }
    return entries;
}

int portNumberFromEntry(const QString& entry)
{
    if (!entry.startsWith(QLatin1String("COM")))
        return 0;
    // Text that is no number after "COM" also gives 0, the value for no port.
    bool ok = false;
    const int number = entry.mid(3).toInt(&ok);
    return ok ? number : 0;
}

QString monitorEntry(int number, const QRect& bounds)
{
    return QString::asprintf(
        "%d=(%d,%d)-(%d,%d)", number, bounds.left(), bounds.top(), bounds.width(), bounds.height());
}

} // namespace kelvaro
