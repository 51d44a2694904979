#pragma once

#include "serial/EventThreadLine.h"

#include <QStringList>

#include <memory>

struct _OVERLAPPED; // the system's OVERLAPPED, without the system's header here

namespace kelvaro {

// A COM port under Windows: opened exclusively and overlapped as \\.\COMn, 9600 baud 5N1 without
// flow control, DTR on while open. The wait is an overlapped WaitCommEvent on EV_DSR; the status
// is GetCommModemStatus, whose word has the same bits as the program's. Windows keeps no count of
// modem-line transitions, so a pulse shorter than the event thread's wake-up can go unseen.
class WinComLineDriver : public LineDriver {
public:
    explicit WinComLineDriver(const QString& device);
    ~WinComLineDriver() override;

    QString device() const override { return m_device; }
    bool open(QString& error) override;
    void release() override;
    int readStatus(quint32 tick, quint32& word, quint32& dsrCount, bool& counted) override;
    int waitForChange() override;
    void interrupt(std::thread& thread) override;

    // True when the driver refused five data bits and the port runs with eight (many USB
    // adapters know only seven and eight; the data bits do not matter to the modem lines).
    bool eightDataBits() const { return m_eightDataBits; }

    // The number n of a port named "COMn" or "\\.\COMn" (any case, 1 to 256); 0 for any other name.
    static int portNumber(const QString& device);
    // The COM ports the system lists (HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM), as "COMn".
    static QStringList listedPorts();

private:
    bool woken() const;

    QString m_device;
    void* m_handle; // the port, INVALID_HANDLE_VALUE while closed
    void* m_waitDone = nullptr; // the overlapped wait's event
    void* m_wake = nullptr; // set by interrupt(): the wait ends at once
    std::unique_ptr<_OVERLAPPED> m_overlapped; // the pending wait's
    unsigned long m_mask = 0; // the events the wait reports (a DWORD)
    bool m_eightDataBits = false;
};

} // namespace kelvaro
