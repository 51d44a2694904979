#pragma once

#include "serial/EventThreadLine.h"

namespace kelvaro {

// A serial device under termios: opened read/write, exclusive, without
// becoming the controlling terminal, 9600 baud 5N1 without flow control, DTR
// on while open. The wait is TIOCMIWAIT on DSR; the counter TIOCGICOUNT.
class TermiosLineDriver : public LineDriver {
public:
    explicit TermiosLineDriver(const QString& path);
    ~TermiosLineDriver() override;

    QString device() const override { return m_path; }
    bool open(QString& error) override;
    void release() override;
    int readStatus(quint32 tick, quint32& word, quint32& dsrCount, bool& counted) override;
    int waitForChange() override;
    void interrupt(std::thread& thread) override;

    // Whether the driver took the low-latency request (USB adapters otherwise
    // batch line changes for up to 16 ms).
    bool lowLatency() const { return m_lowLatency; }

    // Whether the device is a serial port with modem lines, told by the
    // system's device tree without opening it: no line and no setting changes.
    static bool answersModemStatus(const QString& path);

private:
    QString m_path;
    int m_fd = -1;
    bool m_lowLatency = false;
};

// The modem-status word (0x10 CTS, 0x20 DSR, 0x40 ring, 0x80 carrier) of the
// TIOCM_* line bits.
quint32 modemStatusWord(int tiocmBits);

} // namespace kelvaro
