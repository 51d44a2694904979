#include "serial/SimulatedLine.h"

#include "barrier/BarrierRules.h"
#include "barrier/PortMapping.h"
#include "serial/barrierlink/BarrierLink.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvaro {

namespace {

using namespace std::chrono_literals;

constexpr auto ReadTimeout = 2000ms; // the event thread reads a change within this
constexpr auto ReopenTimeout = 5000ms; // the program re-opens a plugged line within this
constexpr auto CommandTimeout = 2000ms; // a client sends its command line within this
constexpr int MaxPulseMs = 60000;

bool fillAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (size_t(bytes.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

} // namespace

std::shared_ptr<SimulatedDevice> SimulatedDevice::create(const QString& name, int& error)
{
    QString folder;
    QString reason;
    if (!validSimulatedName(name)) {
        error = EINVAL;
        return nullptr;
    }
    if (!barrierlink::endpointFolder(true, folder, reason)) {
        error = EACCES;
        return nullptr;
    }
    const QString path = barrierlink::endpointPath(folder, name);
    sockaddr_un address;
    if (!fillAddress(path, address)) {
        error = ENAMETOOLONG;
        return nullptr;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        if (errno != EADDRINUSE) {
            error = errno;
            ::close(fd);
            return nullptr;
        }
        // A running program answers on it: the line is taken. Otherwise it is
        // left over from a program that ended without removing it.
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool live
            = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        if (probe >= 0)
            ::close(probe);
        if (live) {
            ::close(fd);
            error = EBUSY;
            return nullptr;
        }
        ::unlink(address.sun_path);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            error = errno;
            ::close(fd);
            return nullptr;
        }
    }
    ::chmod(address.sun_path, 0600);
    if (::listen(fd, 4) != 0) {
        error = errno;
        ::close(fd);
        ::unlink(address.sun_path);
        return nullptr;
    }
    return std::shared_ptr<SimulatedDevice>(new SimulatedDevice(name, fd, path));
}

SimulatedDevice::SimulatedDevice(const QString& name, int listener, const QString& path)
    : m_name(name)
    , m_listener(listener)
    , m_path(path)
{
    if (::pipe2(m_wakePipe, O_CLOEXEC) != 0)
        m_wakePipe[0] = m_wakePipe[1] = -1;
    m_server = std::thread(&SimulatedDevice::serve, this);
}

SimulatedDevice::~SimulatedDevice()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
        m_present = false;
        m_opened = false;
    }
    m_changed.notify_all();
    if (m_wakePipe[1] >= 0) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakePipe[1], &stop, 1);
    }
    if (m_server.joinable())
        m_server.join();
    ::close(m_listener);
    ::unlink(QFile::encodeName(m_path).constData());
    for (int fd : m_wakePipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

int SimulatedDevice::open()
{
    std::lock_guard lock(m_mutex);
    if (!m_present)
        return ENOENT;
    if (m_opened)
        return EBUSY;
    m_opened = true;
    m_lossSeen = false;
    m_interrupted = false;
    m_readSeq = m_seq;
    ++m_opens;
    m_changed.notify_all();
    return 0;
}

void SimulatedDevice::release()
{
    std::lock_guard lock(m_mutex);
    m_opened = false;
    m_changed.notify_all();
}

int SimulatedDevice::readStatus(quint32 tick, quint32& word, quint32& dsrCount)
{
    std::lock_guard lock(m_mutex);
    if (!m_present)
        return EIO;
    word = m_dsr ? ModemStatus::Dsr : 0;
    dsrCount = m_dsrCount;
    if (m_seq != m_readSeq) {
        for (quint64 s = std::max(m_readSeq + 1, m_seq > 64 ? m_seq - 64 : 0); s <= m_seq; ++s)
            m_readTicks.insert(s, tick);
        while (m_readTicks.size() > 256)
            m_readTicks.erase(m_readTicks.begin());
        m_readSeq = m_seq;
        m_changed.notify_all();
    }
    return 0;
}

int SimulatedDevice::waitForChange()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_seq != m_readSeq || !m_present || m_interrupted; });
    if (m_interrupted) {
        m_interrupted = false;
        return EINTR;
    }
    if (!m_present) {
        m_lossSeen = true;
        m_changed.notify_all();
        return EIO;
    }
    return 0;
}

void SimulatedDevice::interrupt()
{
    std::lock_guard lock(m_mutex);
    m_interrupted = true;
    m_changed.notify_all();
}

bool SimulatedDevice::waitRead(std::unique_lock<std::mutex>& lock, quint64 seq)
{
    m_changed.wait_for(lock, ReadTimeout, [&] { return m_readSeq >= seq || !m_opened || !m_present; });
    return m_readSeq >= seq;
}

QString SimulatedDevice::setLevel(std::unique_lock<std::mutex>& lock, bool on)
{
    if (!m_present)
        return QStringLiteral("error Gerät ist ausgesteckt (plug steckt es wieder ein)");
    if (!m_opened)
        return QStringLiteral("error Leitung ist im Programm nicht geöffnet");
    if (m_dsr == on)
        return QStringLiteral("ok");
    m_dsr = on;
    ++m_dsrCount;
    const quint32 applied = barrierlink::monotonicTick(); // the edge, on the program's tick clock
    const quint64 seq = ++m_seq;
    m_changed.notify_all();
    if (!waitRead(lock, seq))
        return QStringLiteral("error Programm hat die Änderung nicht gelesen");
    return QStringLiteral("ok %1:%2").arg(applied).arg(m_readTicks.value(seq));
}

QString SimulatedDevice::apply(const QString& command)
{
    const QStringList words = command.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString verb = words.value(0);
    std::unique_lock lock(m_mutex);
    if (verb == QLatin1String("on") && words.size() == 1)
        return setLevel(lock, true);
    if (verb == QLatin1String("off") && words.size() == 1)
        return setLevel(lock, false);
    if (verb == QLatin1String("pulse") && words.size() == 2) {
        bool ok = false;
        const int ms = words[1].toInt(&ok);
        if (!ok || ms < 1 || ms > MaxPulseMs)
            return QStringLiteral("error Pulsdauer in ms von 1 bis %1").arg(MaxPulseMs);
        if (m_dsr)
            return QStringLiteral("error Leitung ist schon aktiv (erst off)");
        const QString on = setLevel(lock, true);
        if (!on.startsWith(QLatin1String("ok")))
            return on;
        // The pulse lasts from the change to on until the change to off,
        // whatever the event thread does in between; a device that goes (the
        // line is closed, the program ends) does not wait for its end.
        if (m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_ending; }))
            return QStringLiteral("error Leitung wurde im Programm geschlossen");
        const QString off = setLevel(lock, false);
        if (!off.startsWith(QLatin1String("ok")))
            return off;
        return on + off.mid(2);
    }
    if (verb == QLatin1String("unplug") && words.size() == 1) {
        if (!m_present)
            return QStringLiteral("ok");
        m_present = false;
        m_dsr = false;
        m_changed.notify_all();
        if (m_opened)
            m_changed.wait_for(lock, ReadTimeout, [this] { return m_lossSeen || !m_opened; });
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("plug") && words.size() == 1) {
        if (m_present)
            return QStringLiteral("ok");
        m_present = true;
        m_dsr = false;
        const quint64 opens = m_opens;
        m_changed.notify_all();
        if (!m_changed.wait_for(lock, ReopenTimeout, [&] { return m_opens > opens || m_ending; }) || m_ending)
            return QStringLiteral("error Programm hat die Leitung nicht wieder geöffnet");
        return QStringLiteral("ok");
    }
    return QStringLiteral("error unbekannter Befehl: %1").arg(command.simplified());
}

void SimulatedDevice::serve()
{
    // The simulated device stands for hardware, which a busy machine does not slow down.
    raiseThreadPriority();
    for (;;) {
        pollfd fds[2] = { { m_listener, POLLIN, 0 }, { m_wakePipe[0], POLLIN, 0 } };
        if (::poll(fds, m_wakePipe[0] >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        handle(connection);
        ::close(connection);
    }
}

void SimulatedDevice::handle(int connection)
{
    // Only the user's own programs may drive the line.
    ucred peer = {};
    socklen_t size = sizeof(peer);
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
        return;
    // The command must arrive within CommandTimeout, however the client trickles
    // it; the device going away ends the wait at once.
    QByteArray line;
    char buffer[128];
    const auto deadline = std::chrono::steady_clock::now() + CommandTimeout;
    while (!line.contains('\n') && line.size() < 256) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        pollfd fds[2] = { { connection, POLLIN, 0 }, { m_wakePipe[0], POLLIN, 0 } };
        if (::poll(fds, m_wakePipe[0] >= 0 ? 2 : 1, int(left.count())) <= 0 || fds[1].revents)
            return;
        const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return;
        line.append(buffer, int(n));
    }
    const QString command = QString::fromUtf8(line.left(line.indexOf('\n')));
    const QByteArray reply = apply(command).toUtf8() + '\n';
    ::send(connection, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
}

SimulatedLineDriver::SimulatedLineDriver(const QString& name, Acquire acquire)
    : m_name(name)
    , m_acquire(std::move(acquire))
{
}

SimulatedLineDriver::~SimulatedLineDriver()
{
    release();
}

QString SimulatedLineDriver::device() const
{
    return SimulatedPrefix + m_name;
}

bool SimulatedLineDriver::open(QString& error)
{
    release();
    int e = 0;
    if (!m_device)
        m_device = m_acquire(e);
    if (!m_device) {
        error = openPortMessage(e);
        return false;
    }
    if ((e = m_device->open())) {
        error = openPortMessage(e);
        return false;
    }
    m_open = true;
    return true;
}

void SimulatedLineDriver::release()
{
    if (m_open)
        m_device->release();
    m_open = false;
}

int SimulatedLineDriver::readStatus(quint32 tick, quint32& word, quint32& dsrCount, bool& counted)
{
    counted = true;
    return m_device->readStatus(tick, word, dsrCount);
}

int SimulatedLineDriver::waitForChange()
{
    return m_device->waitForChange();
}

void SimulatedLineDriver::interrupt(std::thread&)
{
    m_device->interrupt();
}

} // namespace kelvaro
