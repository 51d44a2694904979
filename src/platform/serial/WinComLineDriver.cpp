#include "serial/WinComLineDriver.h"

#include "serial/SystemDevices.h"

#include <QRegularExpression>

#include <windows.h>

namespace kelvaro {

WinComLineDriver::WinComLineDriver(const QString& device)
    : m_device(device)
    , m_handle(INVALID_HANDLE_VALUE)
    , m_overlapped(std::make_unique<OVERLAPPED>())
{
}

WinComLineDriver::~WinComLineDriver()
{
    release();
}

int WinComLineDriver::portNumber(const QString& device)
{
    static const QRegularExpression name(QStringLiteral("^(?:\\\\\\\\\\.\\\\)?COM([1-9][0-9]{0,2})$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = name.match(device.trimmed());
    const int n = match.hasMatch() ? match.captured(1).toInt() : 0;
    return n <= 256 ? n : 0;
}

QStringList WinComLineDriver::listedPorts()
{
    QStringList ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key)
        != ERROR_SUCCESS)
        return ports; // no serial port at all
    for (DWORD i = 0;; ++i) {
        wchar_t valueName[256];
        DWORD nameSize = 256;
        wchar_t data[64] = {};
        DWORD dataSize = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG result = ::RegEnumValueW(
            key, i, valueName, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || type != REG_SZ)
            continue;
        const QString port = QString::fromWCharArray(data).trimmed();
        if (const int n = portNumber(port))
            ports << QStringLiteral("COM%1").arg(n);
    }
    ::RegCloseKey(key);
    return ports;
}

bool WinComLineDriver::open(QString& error)
{
    release();
    const int n = portNumber(m_device);
    if (n == 0) {
        error = openPortMessage(ERROR_FILE_NOT_FOUND);
        return false;
    }
    const std::wstring path = QStringLiteral("\\\\.\\COM%1").arg(n).toStdWString();
    // Exclusive: a second program (or a second barrier on the same port) is refused.
    HANDLE port = ::CreateFileW(
        path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        error = openPortMessage(int(::GetLastError()));
        return false;
    }
    const auto refuse = [&](DWORD e) {
        ::CloseHandle(port);
        error = comStateMessage(int(e));
        return false;
    };
    DCB settings = {};
    settings.DCBlength = sizeof(settings);
    if (!::GetCommState(port, &settings))
        return refuse(::GetLastError());
    settings.BaudRate = CBR_9600;
    settings.ByteSize = 5;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    settings.fBinary = TRUE;
    settings.fParity = FALSE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fDsrSensitivity = FALSE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settings.fAbortOnError = FALSE;
    // Many photocells take their power from DTR.
    settings.fDtrControl = DTR_CONTROL_ENABLE;
    settings.fRtsControl = RTS_CONTROL_ENABLE;
    m_eightDataBits = false;
    if (!::SetCommState(port, &settings)) {
        const DWORD e = ::GetLastError();
        if (e != ERROR_INVALID_PARAMETER)
            return refuse(e);
        settings.ByteSize = 8;
        if (!::SetCommState(port, &settings))
            return refuse(::GetLastError());
        m_eightDataBits = true;
    }
    if (!::EscapeCommFunction(port, SETDTR) || !::SetCommMask(port, EV_DSR))
        return refuse(::GetLastError());
    DWORD status = 0;
    if (!::GetCommModemStatus(port, &status))
        return refuse(::GetLastError());
    ::PurgeComm(port, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
    m_waitDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_wake = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_waitDone || !m_wake) {
        const DWORD e = ::GetLastError();
        release();
        return refuse(e);
    }
    m_handle = port;
    return true;
}

void WinComLineDriver::release()
{
    if (m_handle != INVALID_HANDLE_VALUE) {
        ::SetCommMask(m_handle, 0);
        ::PurgeComm(m_handle, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
        ::CloseHandle(m_handle); // the driver drops DTR with the last handle
        m_handle = INVALID_HANDLE_VALUE;
    }
    for (void** event : { &m_waitDone, &m_wake }) {
        if (*event)
            ::CloseHandle(*event);
        *event = nullptr;
    }
}

int WinComLineDriver::readStatus(quint32, quint32& word, quint32& dsrCount, bool& counted)
{
    DWORD status = 0;
    if (!::GetCommModemStatus(m_handle, &status))
        return int(::GetLastError());
    // MS_CTS_ON 0x10, MS_DSR_ON 0x20, MS_RING_ON 0x40, MS_RLSD_ON 0x80: the program's own bits.
    word = quint32(status) & (MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON);
    dsrCount = 0;
    counted = false;
    return 0;
}

bool WinComLineDriver::woken() const
{
    return ::WaitForSingleObject(m_wake, 0) == WAIT_OBJECT_0;
}

int WinComLineDriver::waitForChange()
{
    if (woken())
        return lineerror::Interrupted;
    // The wait's OVERLAPPED and mask are members: a wait the system has not finished when the
    // thread goes can still write them until the port is closed.
    OVERLAPPED* overlapped = m_overlapped.get();
    *overlapped = {};
    overlapped->hEvent = m_waitDone;
    ::ResetEvent(m_waitDone);
    m_mask = 0;
    auto* mask = reinterpret_cast<DWORD*>(&m_mask);
    if (!::WaitCommEvent(m_handle, mask, overlapped)) {
        DWORD e = ::GetLastError();
        if (e != ERROR_IO_PENDING)
            return int(e);
        HANDLE events[2] = { m_waitDone, m_wake };
        ::WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (woken()) {
            // Woken by close(): the emptied event mask ends the wait (interrupt()); cancelling
            // it is the second way. The thread goes on once it ended, or after at most 100 ms.
            if (::WaitForSingleObject(m_waitDone, 0) != WAIT_OBJECT_0) {
                ::CancelIoEx(m_handle, overlapped);
                ::WaitForSingleObject(m_waitDone, 100);
            }
            return lineerror::Interrupted;
        }
        DWORD transferred = 0;
        if (!::GetOverlappedResult(m_handle, overlapped, &transferred, FALSE)) {
            e = ::GetLastError();
            // A wait the program did not end: the device went away.
            return e == ERROR_OPERATION_ABORTED ? int(ERROR_DEVICE_NOT_CONNECTED) : int(e);
        }
    }
    // An empty mask: the wait ended because the event mask changed; read and wait again.
    return m_mask == 0 ? lineerror::Interrupted : 0;
}

void WinComLineDriver::interrupt(std::thread&)
{
    if (!m_wake)
        return;
    ::SetEvent(m_wake);
    // A new event mask ends a pending WaitCommEvent at once (it returns an empty mask); the port
    // is closed right after the thread has gone.
    ::SetCommMask(m_handle, 0);
}

bool listedSerialPort(const QString& device)
{
    const int n = WinComLineDriver::portNumber(device);
    return n != 0 && WinComLineDriver::listedPorts().contains(QStringLiteral("COM%1").arg(n));
}

QString unusableDevice(const QString& device)
{
    if (WinComLineDriver::portNumber(device) == 0)
        return QStringLiteral("„%1“ ist unter Windows kein serieller Anschluss (COM1 bis COM256)")
            .arg(device);
    return {};
}

std::unique_ptr<LineDriver> systemLineDriver(const QString& device)
{
    return std::make_unique<WinComLineDriver>(device);
}

} // namespace kelvaro
