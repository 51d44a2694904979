#pragma once

#include <QMap>
#include <QString>

namespace kelvaro {

// Which device each port number "COMn" is. Port numbers stay numbers in the
// settings; the group [Ports] of the settings file may name a device for any of
// them ("COM3=/dev/ttyUSB0", "COM5=/dev/serial/by-id/usb-…", "COM6=sim:ziel").
// A number without an entry follows the default table; on Windows port n is the
// system's own COMn (an entry may name another: "COM3=COM17"), on Linux:
//   COM1 to COM4    /dev/ttyS0 to /dev/ttyS3   (built-in serial ports)
//   COM5 to COM12   /dev/ttyUSB0 to /dev/ttyUSB7 (USB serial adapters)
//   COM13 to COM16  /dev/ttyACM0 to /dev/ttyACM3 (USB modem-class adapters)
class PortMapping {
public:
    PortMapping() = default;
    // Entries as read from [Ports]: key "COMn" (any case), value the device. Keys
    // that name no port from 1 to 16 and empty values are left out.
    static PortMapping fromEntries(const QMap<QString, QString>& entries);
    // The same mapping without the default table: numbers without an entry
    // have no device (for tests, which must not touch the machine's ports).
    PortMapping withoutDefaults() const
    {
        PortMapping m = *this;
        m.m_defaults = false;
        return m;
    }

    // The device of port n (1 to 16); empty for any other number.
    QString device(int portNumber) const;
    bool isConfigured(int portNumber) const { return m_entries.contains(portNumber); }
    static QString defaultDevice(int portNumber);

private:
    QMap<int, QString> m_entries;
    bool m_defaults = true;
};

// A simulated line is written "sim:NAME"; NAME is 1 to 32 letters, digits, '-'
// or '_', so it can name a file of its own.
inline const QString SimulatedPrefix = QStringLiteral("sim:");
bool isSimulatedDevice(const QString& device);
QString simulatedName(const QString& device);
bool validSimulatedName(const QString& name);

} // namespace kelvaro
