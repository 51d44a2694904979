#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace kelvaro {

// One change of a port's modem lines, taken by the port's event thread at the
// moment the driver reported it.
struct LineEvent {
    quint32 tick = 0; // tick clock when the change was reported
    quint32 modemStatus = 0; // 0x10 CTS, 0x20 DSR, 0x40 ring, 0x80 carrier
    quint32 previousStatus = 0; // the word read at the previous change (or the open)
    quint32 dsrTransitions = 0; // DSR transitions the driver counted in between
    bool counted = false; // false: the driver keeps no transition counter
};

// A light barrier's serial line: the device opened with the barrier's line
// settings, DTR on, and an event thread that waits for DSR changes. The changes
// arrive on the thread that owns the line (the GUI thread), in order.
class SerialLine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Closes the line if it is open, then opens it. False with the message
    // "Unable to open com port: " or "Unable to set com state: " followed by the
    // system's error number; the line is closed then.
    virtual bool open(QString& error) = 0;
    // Ends the event thread and releases the device; nothing when closed.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString device() const = 0;
    // The modem-status word read at the open or the last change.
    virtual quint32 modemStatus() const = 0;
    // False when the driver keeps no DSR transition counter (short pulses may
    // then go unseen).
    virtual bool hasTransitionCounter() const = 0;

signals:
    void changed(const kelvaro::LineEvent& event);
    // The device went away or its wait failed; the line is closed.
    void lost(const QString& reason);
};

// The serial ports of the machine, by port number "COMn" (1 to 16).
class SerialService {
public:
    virtual ~SerialService() = default;
    // AvailablePorts: the ports whose device answers the modem-status query.
    virtual quint32 ScanComPorts() = 0;
    // The device behind port n (a path or "sim:NAME"); empty for no port.
    virtual QString deviceName(int portNumber) const = 0;
    // A closed line on port n.
    virtual std::unique_ptr<SerialLine> createLine(int portNumber) = 0;
    // Why port n cannot be opened as it is set up, whatever waiting brings: no
    // device for the number, a name that is no simulated line, a file that is
    // no serial device. Empty when an open may succeed (now or once the device
    // is plugged in).
    virtual QString unusableReason(int portNumber) const
    {
        Q_UNUSED(portNumber);
        return {};
    }
};

// The system error numbers the serial layer reports: errno values on Linux, the system's error
// codes on Windows, so a simulated line and a real port give the same number for the same case.
namespace lineerror {
#ifdef Q_OS_WIN
inline constexpr int Interrupted = 995; // ERROR_OPERATION_ABORTED: a wait ended by close()
inline constexpr int Missing = 2; // ERROR_FILE_NOT_FOUND: no device of the name
inline constexpr int Gone = 1167; // ERROR_DEVICE_NOT_CONNECTED: the device went away
inline constexpr int Busy = 170; // ERROR_BUSY: another program holds it
inline constexpr int Denied = 5; // ERROR_ACCESS_DENIED
inline constexpr int InvalidName = 123; // ERROR_INVALID_NAME
inline constexpr int NameTooLong = 206; // ERROR_FILENAME_EXCED_RANGE
#else
inline constexpr int Interrupted = 4; // EINTR
inline constexpr int Missing = 2; // ENOENT
inline constexpr int Gone = 5; // EIO
inline constexpr int Busy = 16; // EBUSY
inline constexpr int Denied = 13; // EACCES
inline constexpr int InvalidName = 22; // EINVAL
inline constexpr int NameTooLong = 36; // ENAMETOOLONG
#endif
} // namespace lineerror

// The message of a failed open: "Unable to open com port: " + number.
QString openPortMessage(int error);
// The message of refused line settings: "Unable to set com state: " + number.
QString comStateMessage(int error);
// A short German explanation of a system error number for the operator.
QString serialErrorText(int error);
// Whether refused line settings with this number mean that the device is no serial port at all
// (a file, a terminal without modem lines).
bool isNoSerialDevice(int error);

} // namespace kelvaro
