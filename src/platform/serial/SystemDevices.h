#pragma once

#include "serial/EventThreadLine.h"

#include <memory>

namespace kelvaro {

// The machine's own serial devices, each system by its own means (termios devices on Linux,
// COM ports on Windows). A device is named as in the port table: "/dev/ttyUSB0", "COM3".

// Whether the system lists the device as a serial port, told without opening it: an open
// raises DTR, which must not happen to a photocell just to fill a list.
bool listedSerialPort(const QString& device);
// Why the device can never be a port as it is named (something that is no serial device);
// empty when an open may succeed, now or once the device is plugged in.
QString unusableDevice(const QString& device);
// The driver of the device.
std::unique_ptr<LineDriver> systemLineDriver(const QString& device);

} // namespace kelvaro
