#include "serial/TermiosLineDriver.h"

#include "barrier/BarrierRules.h"
#include "serial/SystemDevices.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/serial.h>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace kelvaro {

namespace {

// The signal that interrupts a thread blocked in TIOCMIWAIT. Its handler does
// nothing; it is installed without SA_RESTART so the wait returns EINTR.
int wakeSignal()
{
    static std::once_flag installed;
    static const int signal = SIGRTMIN + 2;
    std::call_once(installed, [] {
        struct sigaction action = {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(signal, &action, nullptr);
    });
    return signal;
}

int openDevice(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

quint32 modemStatusWord(int bits)
{
    quint32 word = 0;
    if (bits & TIOCM_CTS)
        word |= ModemStatus::Cts;
    if (bits & TIOCM_DSR)
        word |= ModemStatus::Dsr;
    if (bits & TIOCM_RNG)
        word |= ModemStatus::Ring;
    if (bits & TIOCM_CAR)
        word |= ModemStatus::Carrier;
    return word;
}

TermiosLineDriver::TermiosLineDriver(const QString& path)
    : m_path(path)
{
    wakeSignal();
}

TermiosLineDriver::~TermiosLineDriver()
{
    release();
}

bool TermiosLineDriver::open(QString& error)
{
    release();
    const int fd = openDevice(m_path);
    if (fd < 0) {
        error = openPortMessage(errno);
        return false;
    }
    const auto refuse = [&](int e) {
        ::close(fd);
        error = comStateMessage(e);
        return false;
    };
    if (::ioctl(fd, TIOCEXCL) != 0)
        return refuse(errno);
    termios settings = {};
    if (::tcgetattr(fd, &settings) != 0)
        return refuse(errno);
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS5 | CREAD | CLOCAL | HUPCL;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY);
    ::cfsetispeed(&settings, B9600);
    ::cfsetospeed(&settings, B9600);
    if (::tcsetattr(fd, TCSANOW, &settings) != 0)
        return refuse(errno);
    // Many photocells take their power from DTR.
    int dtr = TIOCM_DTR;
    if (::ioctl(fd, TIOCMBIS, &dtr) != 0)
        return refuse(errno);
    int bits = 0;
    if (::ioctl(fd, TIOCMGET, &bits) != 0)
        return refuse(errno);
    serial_struct serial = {};
    m_lowLatency = false;
    if (::ioctl(fd, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        m_lowLatency = ::ioctl(fd, TIOCSSERIAL, &serial) == 0;
    }
    ::tcflush(fd, TCIOFLUSH);
    m_fd = fd;
    return true;
}

void TermiosLineDriver::release()
{
    if (m_fd < 0)
        return;
    ::tcflush(m_fd, TCIOFLUSH);
    ::close(m_fd);
    m_fd = -1;
}

int TermiosLineDriver::readStatus(quint32, quint32& word, quint32& dsrCount, bool& counted)
{
    int bits = 0;
    if (::ioctl(m_fd, TIOCMGET, &bits) != 0)
        return errno;
    word = modemStatusWord(bits);
    serial_icounter_struct counter = {};
    counted = ::ioctl(m_fd, TIOCGICOUNT, &counter) == 0;
    dsrCount = counted ? quint32(counter.dsr) : 0;
    return 0;
}

int TermiosLineDriver::waitForChange()
{
    if (::ioctl(m_fd, TIOCMIWAIT, TIOCM_DSR) != 0)
        return errno;
    return 0;
}

void TermiosLineDriver::interrupt(std::thread& thread)
{
    ::pthread_kill(thread.native_handle(), wakeSignal());
}

bool TermiosLineDriver::answersModemStatus(const QString& path)
{
    // Opening a serial device raises DTR and RTS (the kernel does so on the
    // first open, and drops them again on the last close): the probe must not
    // do that to a photocell, so it asks the system's device tree instead. A
    // port is a tty with hardware behind it; a UART whose type is unknown (a
    // built-in port without a chip) is none. Pseudo-terminals and consoles
    // have no hardware device.
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    const QString node
        = QStringLiteral("/sys/dev/char/%1:%2").arg(major(info.st_rdev)).arg(minor(info.st_rdev));
    if (!QFileInfo::exists(node + QStringLiteral("/device")))
        return false;
    QFile type(node + QStringLiteral("/type"));
    if (type.open(QIODevice::ReadOnly) && type.readAll().trimmed() == "0")
        return false;
    return true;
}

bool listedSerialPort(const QString& device)
{
    return TermiosLineDriver::answersModemStatus(device);
}

QString unusableDevice(const QString& device)
{
    // A missing device may still be plugged in; something else under its name will not turn into one.
    struct stat info = {};
    if (::stat(QFile::encodeName(device).constData(), &info) == 0 && !S_ISCHR(info.st_mode))
        return QStringLiteral("%1 ist kein serielles Gerät").arg(device);
    return {};
}

std::unique_ptr<LineDriver> systemLineDriver(const QString& device)
{
    return std::make_unique<TermiosLineDriver>(device);
}

} // namespace kelvaro
