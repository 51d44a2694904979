/*
 * Turns port numbers into device names, with settings entries taking precedence over a fixed table
 * for the platform. Entries are filtered once while the mapping is built, so lookups need only a
 * range check. Devices with the simulation prefix are plain strings to the mapping; the functions
 * at the end recognise them and take out their name.
 */
#include "PortMapping.h"

#include "BarrierRules.h"

#include <QRegularExpression>

namespace kelvaro {

PortMapping PortMapping::fromEntries(const QMap<QString, QString>& entries)
{
    PortMapping mapping;
    static const QRegularExpression key(
        QStringLiteral("^COM([0-9]{1,2})$"), QRegularExpression::CaseInsensitiveOption);
    // "COM03" and "COM3" both mean port 3; the one later in the map's key order, here "COM3",
    // wins.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QRegularExpressionMatch match = key.match(it.key().trimmed());
        const QString device = it.value().trimmed();
        if (!match.hasMatch() || device.isEmpty())
            continue;
        // Two digits cannot overflow, but the pattern still admits 0 and 17 to 99, which the range
        // test drops.
        const int n = match.captured(1).toInt();
        if (n >= 1 && n <= HighestPortNumber)
            mapping.m_entries.insert(n, device);
    }
    return mapping;
}

QString PortMapping::device(int portNumber) const
{
    if (portNumber < 1 || portNumber > HighestPortNumber)
        return {};
    return m_entries.value(portNumber, m_defaults ? defaultDevice(portNumber) : QString());
}

QString PortMapping::defaultDevice(int portNumber)
{
#ifdef Q_OS_WIN
    // Windows names its serial ports itself.
    if (portNumber >= 1 && portNumber <= HighestPortNumber)
        return QStringLiteral("COM%1").arg(portNumber);
    return {};
#endif
    if (portNumber >= 1 && portNumber <= 4)
        return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
    if (portNumber >= 5 && portNumber <= 12)
        return QStringLiteral("/dev/ttyUSB%1").arg(portNumber - 5);
    if (portNumber >= 13 && portNumber <= HighestPortNumber)
        return QStringLiteral("/dev/ttyACM%1").arg(portNumber - 13);
    return {};
}

bool isSimulatedDevice(const QString& device)
{
    return device.startsWith(SimulatedPrefix);
}

QString simulatedName(const QString& device)
{
    // The name is returned unchecked, and "sim:" alone gives an empty one, just like a device that
    // is not simulated.
    return isSimulatedDevice(device) ? device.mid(SimulatedPrefix.size()) : QString();
}

bool validSimulatedName(const QString& name)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    return valid.match(name).hasMatch();
}

} // namespace kelvaro
