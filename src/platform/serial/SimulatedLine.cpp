#include "serial/SimulatedLine.h"

#include "barrier/BarrierRules.h"
#include "barrier/PortMapping.h"
#include "serial/barrierlink/BarrierLink.h"

#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <chrono>
#include <future>
#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace kelvaro {

namespace {

using namespace std::chrono_literals;

constexpr auto ReadTimeout = 2000ms; // the event thread reads a change within this
constexpr auto ReopenTimeout = 5000ms; // the program re-opens a plugged line within this
constexpr auto CommandTimeout = 2000ms; // a client sends its command line within this
constexpr int ProbeTimeoutMs = 1000; // a running program answers on its endpoint within this
constexpr int ListenSliceMs = 20; // a client's wait for more of its command, between looks at the device
constexpr int MaxPulseMs = 60000;

// Whether a running program listens on the endpoint.
bool answers(const QString& endpoint)
{
    QLocalSocket probe;
    probe.connectToServer(endpoint);
    return probe.waitForConnected(ProbeTimeoutMs);
}

} // namespace

std::shared_ptr<SimulatedDevice> SimulatedDevice::create(const QString& name, int& error)
{
    QString endpoint;
    QString reason;
    if (!validSimulatedName(name)) {
        error = lineerror::InvalidName;
        return nullptr;
    }
    if (!barrierlink::endpoint(name, true, endpoint, reason)) {
        error = lineerror::Denied;
        return nullptr;
    }
    std::shared_ptr<SimulatedDevice> device(new SimulatedDevice(name, endpoint));
    if ((error = device->listen()))
        return nullptr;
    return device;
}

SimulatedDevice::SimulatedDevice(const QString& name, const QString& endpoint)
    : m_name(name)
    , m_endpoint(endpoint)
{
}

int SimulatedDevice::listenOn(QLocalServer& server)
{
    // A running program answers on the endpoint: the line is taken. Otherwise a socket file
    // there is left over from a program that ended without removing it.
    if (answers(m_endpoint))
        return lineerror::Busy;
#ifdef Q_OS_WIN
    server.setSocketOptions(QLocalServer::UserAccessOption);
#endif
    if (!server.listen(m_endpoint)) {
        if (server.serverError() != QAbstractSocket::AddressInUseError)
            return server.serverError() == QAbstractSocket::HostNotFoundError ? lineerror::NameTooLong
                                                                              : lineerror::Denied;
        QLocalServer::removeServer(m_endpoint);
        if (!server.listen(m_endpoint))
            return lineerror::Busy;
    }
#ifndef Q_OS_WIN
    // The folder is private already; the socket is the user's alone too.
    QFile::setPermissions(server.fullServerName(), QFile::ReadOwner | QFile::WriteOwner);
#endif
    return 0;
}

int SimulatedDevice::listen()
{
    std::promise<int> listened;
    std::future<int> result = listened.get_future();
    m_server.reset(QThread::create([this, &listened] {
        // The simulated device stands for hardware, which a busy machine does not slow down.
        raiseThreadPriority();
        QLocalServer server;
        if (const int e = listenOn(server)) {
            listened.set_value(e);
            return;
        }
        // One client at a time, answered in full before the next is taken.
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
            while (QLocalSocket* connection = server.nextPendingConnection()) {
                handle(*connection);
                delete connection;
            }
        });
        listened.set_value(0);
        QEventLoop loop;
        loop.exec(); // until the device goes (QThread::quit)
        server.close();
    }));
    m_server->start();
    const int error = result.get();
    if (error)
        m_server->wait();
    return error;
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
    if (m_server) {
        m_server->quit();
        m_server->wait();
    }
}

bool SimulatedDevice::ending()
{
    std::lock_guard lock(m_mutex);
    return m_ending;
}

int SimulatedDevice::open()
{
    std::lock_guard lock(m_mutex);
    if (!m_present)
        return lineerror::Missing;
    if (m_opened)
        return lineerror::Busy;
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
        return lineerror::Gone;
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
        return lineerror::Interrupted;
    }
    if (!m_present) {
        m_lossSeen = true;
        m_changed.notify_all();
        return lineerror::Gone;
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

void SimulatedDevice::handle(QLocalSocket& connection)
{
#ifndef Q_OS_WIN
    // Only the user's own programs may drive the line (on Windows the pipe admits no one else).
    ucred peer = {};
    socklen_t size = sizeof(peer);
    if (::getsockopt(int(connection.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0
        || peer.uid != ::getuid())
        return;
#endif
    // The command must arrive within CommandTimeout, however the client trickles
    // it; the device going away ends the wait.
    QByteArray line;
    const auto deadline = std::chrono::steady_clock::now() + CommandTimeout;
    while (!line.contains('\n') && line.size() < 256) {
        line += connection.read(256 - line.size());
        if (line.contains('\n') || line.size() >= 256)
            break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ending())
            return;
        if (!connection.waitForReadyRead(int(std::min<qint64>(left.count(), ListenSliceMs)))
            && connection.state() != QLocalSocket::ConnectedState) {
            line += connection.read(256 - line.size()); // what arrived before the client went
            if (!line.contains('\n'))
                return;
        }
    }
    const QString command = QString::fromUtf8(line.left(line.indexOf('\n')));
    connection.write(apply(command).toUtf8() + '\n');
    bool sent = true;
    while (sent && connection.bytesToWrite() > 0)
        sent = connection.waitForBytesWritten(int(std::chrono::milliseconds(CommandTimeout).count()));
    // The client reads the reply and goes; closing first would take an unread reply away with the
    // pipe on Windows. A client that stays is left after CommandTimeout, or at once when the
    // device goes.
    const auto replied = std::chrono::steady_clock::now();
    while (sent && connection.state() == QLocalSocket::ConnectedState && !ending()
        && std::chrono::steady_clock::now() - replied < CommandTimeout) {
        connection.waitForDisconnected(ListenSliceMs);
    }
    connection.abort();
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
