/*
 * Serves the ports from one port mapping: a call looks up the device by port number, then treats
 * it as a simulated line or as a device of the system. Scanning opens no line, and createLine
 * hands out a closed one with the matching driver.
 */
#include "serial/SystemSerialService.h"

#include "barrier/BarrierRules.h"
#include "serial/SimulatedLine.h"
#include "serial/SystemDevices.h"

#include <QSettings>

namespace kelvaro {

SystemSerialService::SystemSerialService(const PortMapping& mapping, const TickClock& clock)
    : m_mapping(mapping)
    , m_clock(clock)
{
}

PortMapping SystemSerialService::readMapping(const QString& location, QSettings::Format format)
{
    QSettings file(location, format);
    file.beginGroup(QStringLiteral("Ports"));
    QMap<QString, QString> entries;
    for (const QString& key : file.childKeys()) {
        // Joining restores the name: the list "a", "b" becomes "a,b" again, where toString on a
        // list of two would give an empty string.
        const QVariant value = file.value(key);
        // A device name with a comma reads back as a list.
        entries.insert(key,
            value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                     : value.toString());
    }
    return PortMapping::fromEntries(entries);
}

quint32 SystemSerialService::ScanComPorts()
{
    quint32 available = 0;
    for (int n = 1; n <= HighestPortNumber; ++n) {
        const QString device = m_mapping.device(n);
        if (device.isEmpty())
            continue;
        // A valid name is enough for a simulated line; its device is not created here, so a name
        // held by another program is still listed and fails only at the open.
        const bool present = isSimulatedDevice(device) ? validSimulatedName(simulatedName(device))
                                                       : listedSerialPort(device);
        if (present)
            available = addAvailablePort(available, n);
    }
    return available;
}

QString SystemSerialService::deviceName(int portNumber) const
{
    return m_mapping.device(portNumber);
}

QString SystemSerialService::unusableReason(int portNumber) const
{
    const QString device = m_mapping.device(portNumber);
    if (device.isEmpty())
        return QStringLiteral("COM%1 ist keinem Gerät zugeordnet").arg(portNumber);
    if (isSimulatedDevice(device)) {
        if (!validSimulatedName(simulatedName(device)))
            return QStringLiteral("„%1“ ist kein gültiger Name einer simulierten Leitung "
                                  "(1 bis 32 Buchstaben, Ziffern, - oder _)")
                .arg(device);
        return {};
    }
    return unusableDevice(device);
}

std::shared_ptr<SimulatedDevice> SystemSerialService::simulatedDevice(const QString& name, int& error)
{
    // The map holds weak references, so the drivers alone keep a device alive. A living device
    // must be reused: creating it again would find its own endpoint answering and fail with Busy.
    if (std::shared_ptr<SimulatedDevice> device = m_simulated.value(name).lock())
        return device;
    std::shared_ptr<SimulatedDevice> device = SimulatedDevice::create(name, error);
    // A failure is not stored, so the next open tries again; a success replaces an expired entry.
    if (device)
        m_simulated.insert(name, device);
    return device;
}

std::unique_ptr<SerialLine> SystemSerialService::createLine(int portNumber)
{
    const QString device = m_mapping.device(portNumber);
    std::unique_ptr<LineDriver> driver;
    if (isSimulatedDevice(device)) {
        // The device is fetched at the line's first open, through this service, which must
        // therefore outlive the line.
        driver = std::make_unique<SimulatedLineDriver>(simulatedName(device),
            [this, name = simulatedName(device)](int& error) { return simulatedDevice(name, error); });
    } else {
        driver = systemLineDriver(device);
    }
    return std::make_unique<EventThreadLine>(std::move(driver), m_clock);
}

} // namespace kelvaro
