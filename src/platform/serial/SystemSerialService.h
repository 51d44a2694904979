#pragma once

#include "barrier/PortMapping.h"
#include "serial/SerialLines.h"

#include <QMap>
#include <QSettings>

#include <memory>

namespace kelvaro {

class SimulatedDevice;
class TickClock;

// The machine's serial ports: port numbers map to devices by the group [Ports]
// of the settings file (on Windows the subkey Ports of the settings key) and the
// default table; "sim:NAME" is a simulated line.
class SystemSerialService : public SerialService {
public:
    SystemSerialService(const PortMapping& mapping, const TickClock& clock);
    // The mapping read from the group [Ports] of the settings: an INI file, or on Windows the
    // registry key (NativeFormat).
    static PortMapping readMapping(const QString& location, QSettings::Format format);

    quint32 ScanComPorts() override;
    QString deviceName(int portNumber) const override;
    std::unique_ptr<SerialLine> createLine(int portNumber) override;
    QString unusableReason(int portNumber) const override;

private:
    std::shared_ptr<SimulatedDevice> simulatedDevice(const QString& name, int& error);

    PortMapping m_mapping;
    const TickClock& m_clock;
    QMap<QString, std::weak_ptr<SimulatedDevice>> m_simulated;
};

} // namespace kelvaro
