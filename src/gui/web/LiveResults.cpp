/*
 * Supplies the web server with the two things its pages show, the results rows and a snapshot of
 * clock, titles and message, and gives the operator a button and shortcut for the page's address.
 * Signals from the table, the clock and the input fields start zero-interval timers, whose slots
 * push to the server once control is back in the event loop. begin and apply both go through
 * startServer, which publishes both parts before it opens the port. Changes made while the server
 * is stopped are not pushed, so that first full push is what brings a new page up to date.
 */
#include "web/LiveResults.h"

#include "main/Look.h"
#include "main/MainContext.h"
#include "run/ClockDisplay.h"
#include "settings/SettingsStore.h"
#include "web/LiveAddressDialog.h"
#include "web/LiveServer.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QNetworkInterface>
#include <QPainter>
#include <QToolButton>

namespace kelvaro {

namespace {

// The toolbar button's picture: a small QR code's three corner squares.
QIcon liveIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Without a pen drawRect fills exactly the given size. An outline would add a pixel and close
    // the one-pixel white ring between the 8-pixel and 4-pixel squares.
    p.setPen(Qt::NoPen);
    for (const QPoint corner : { QPoint(1, 1), QPoint(15, 1), QPoint(1, 15) }) {
        p.setBrush(Qt::black);
        p.drawRect(QRect(corner, QSize(8, 8)));
        p.setBrush(Qt::white);
        p.drawRect(QRect(corner + QPoint(1, 1), QSize(6, 6)));
        p.setBrush(Qt::black);
        p.drawRect(QRect(corner + QPoint(2, 2), QSize(4, 4)));
    }
    p.setBrush(Qt::black);
    for (const QPoint module : { QPoint(16, 16), QPoint(19, 19), QPoint(22, 16), QPoint(16, 22),
             QPoint(21, 22), QPoint(11, 3), QPoint(11, 11), QPoint(3, 11), QPoint(12, 19) })
        p.drawRect(QRect(module, QSize(2, 2)));
    return QIcon(pixmap);
}

QString pageAddress(const QHostAddress& address, int port)
{
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
        : address.toString();
    return QStringLiteral("http://%1:%2/").arg(host).arg(port);
}

} // namespace

LiveResults::LiveResults(MainContext& context, ClockDisplay& clock, QMainWindow& window, LiveServer* server)
    : QObject(&window)
    , m_context(context)
    , m_clock(clock)
    , m_window(window)
    , m_server(server)
{
    MainControls& ui = m_context.ui;
    m_button = new QToolButton(ui.Panel4);
    m_button->setObjectName(QStringLiteral("sbLive"));
    m_button->setGeometry(317, 3, 36, 36);
    m_button->setIcon(liveIcon());
    m_button->setIconSize(QSize(24, 24));
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setProperty("keyText", QStringLiteral("Strg+Alt+W"));
    setHintWithKey(m_button, QStringLiteral("Ergebnisse im Netz: Adresse und QR-Code"));
    m_action = new QAction(QStringLiteral("Ergebnisse im Netz"), &window);
    m_action->setObjectName(QStringLiteral("mLiveAddress"));
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
    m_action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(m_action);
    connect(m_action, &QAction::triggered, this, &LiveResults::mLiveAddressClick);
    connect(m_button, &QToolButton::clicked, this, &LiveResults::mLiveAddressClick);

    // The slot reads the table when the timer fires, not when the signal came, so ten changes in
    // one event handler give one push with the state after the tenth.
    m_resultsNotice.setSingleShot(true);
    m_resultsNotice.setInterval(0);
    connect(&m_resultsNotice, &QTimer::timeout, this, &LiveResults::publishResults);
    m_viewNotice.setSingleShot(true);
    m_viewNotice.setInterval(0);
    connect(&m_viewNotice, &QTimer::timeout, this, &LiveResults::publishView);
    const auto viewMayChange = [this] {
        if (isServing() && !m_viewNotice.isActive())
            m_viewNotice.start();
    };
    connect(&m_context.table, &ResultsTable::changed, this, [this] {
        if (isServing() && !m_resultsNotice.isActive())
            m_resultsNotice.start();
    });
    connect(&m_clock, &ClockDisplay::displayChanged, this, viewMayChange);
    // The bottom band: the date's minute, and the penalty sum while a run is under way.
    connect(ui.TimerDate, &QTimer::timeout, this, viewMayChange);
    // currentView does not read the first three fields; they count through the text of PanelDate.
    // The deferred push lets the other slots of the same signal run first.
    for (QLineEdit* field : { ui.eHindPkt, ui.ePktSek, ui.eStrafPkt, ui.eFText1, ui.eFText2 })
        connect(field, &QLineEdit::textChanged, this, viewMayChange);
}

LiveResults::~LiveResults()
{
    // The server is not owned here and outlives the window in main, so it is stopped but not
    // deleted.
    if (m_server)
        m_server->stop();
}

bool LiveResults::isServing() const
{
    // True also means that m_server is not null, so callers may use the pointer after this test.
    return m_server && m_server->isRunning();
}

void LiveResults::readSettings(const SettingsStore& store)
{
    ReadWebSettings(store, m_settings);
    m_readSettings = m_settings;
}

bool LiveResults::writeSettings(SettingsStore& store) const
{
    // Settings equal to those read count as success without touching the store. Otherwise flush is
    // reached only after a successful write, and a failure of either gives false.
    if (m_settings == m_readSettings)
        return true;
    return WriteWebSettings(store, m_settings) && store.flush();
}

void LiveResults::begin()
{
    if (!m_settings.Enabled || !m_server)
        return;
    QString error;
    if (!startServer(error))
        m_context.platform.prompts.error(error);
}

bool LiveResults::apply(const WebSettings& web, QString& error)
{
    const bool wasServing = isServing();
    const bool same = web == m_settings;
    // Stored before the server is touched, because startServer takes interface and port from
    // m_settings.
    m_settings = web;
    if (!m_server)
        return true;
    if (!web.Enabled) {
        m_server->stop();
        return true;
    }
    // Unchanged settings leave a running server and its pages alone. If it is not running, the
    // same settings try again, for instance after another program has given up the port.
    if (same && wasServing)
        return true;
    return startServer(error);
}

bool LiveResults::startServer(QString& error)
{
    // An empty interface setting listens on all addresses. A text that does not parse as an
    // address ends here, before anything is published or opened.
    QHostAddress address(QHostAddress::Any);
    if (!m_settings.Interface.isEmpty() && !address.setAddress(m_settings.Interface)) {
        error = QStringLiteral("Ergebnisse im Netz: \"%1\" ist keine Netzwerkadresse.")
                    .arg(m_settings.Interface);
        return false;
    }
    // The latest of both go out before the first page can ask.
    m_lastView.reset();
    m_server->publishResults(liveRows(m_context.table.rows()));
    // Called directly because publishView drops everything while the server is not running.
    // m_lastView stays empty, so the next notice pushes even an equal view.
    m_server->publishView(currentView(), steadyNowMs());
    QString reason;
    if (!m_server->start(address, quint16(m_settings.Port), reason)) {
        error = QStringLiteral("Ergebnisse im Netz: Port %1 kann nicht geöffnet werden (%2).")
                    .arg(m_settings.Port)
                    .arg(reason);
        return false;
    }
    return true;
}

QStringList LiveResults::addresses() const
{
    if (!isServing())
        return {};
    // A chosen interface gives exactly one address, and the machine's networks are not searched.
    if (!m_settings.Interface.isEmpty())
        return { pageAddress(QHostAddress(m_settings.Interface), m_settings.Port) };
    QStringList list;
    QStringList later; // IPv6 and link-local ones after the plain IPv4 ones
    for (const QNetworkInterface& net : QNetworkInterface::allInterfaces()) {
        const auto flags = net.flags();
        // Interfaces that are down or loop back cannot be reached from another device, so their
        // addresses would be useless in a QR code.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : net.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLinkLocal())
                list << pageAddress(a, m_settings.Port);
            else if (a.protocol() == QAbstractSocket::IPv6Protocol && !a.isLinkLocal())
                later << pageAddress(a, m_settings.Port);
        }
    }
    list << later;
    // Without a usable network the loopback address still opens the page on this machine and keeps
    // the list from being empty while the server runs.
    if (list.isEmpty())
        list << pageAddress(QHostAddress(QHostAddress::LocalHost), m_settings.Port);
    return list;
}

void LiveResults::mLiveAddressClick()
{
    // Created at the first call and reused afterwards; the window is its parent and deletes it.
    if (!m_dialog)
        m_dialog = new LiveAddressDialog(m_context.platform.shell, &m_window);
    QString note;
    // The first matching reason wins, from the most basic to the most specific. While the page is
    // served the note stays empty.
    if (!m_server)
        note = QStringLiteral("Ergebnisse im Netz sind in diesem Programm nicht verfügbar.");
    else if (!m_settings.Enabled)
        note = QStringLiteral("Ergebnisse im Netz sind ausgeschaltet. Einschalten unter Einstellungen "
                              "(Alt+E), \"Ergebnisse im Netz\".");
    else if (!isServing())
        note = QStringLiteral("Ergebnisse im Netz: Port %1 ist nicht geöffnet. Bitte in den Einstellungen "
                              "einen anderen Port wählen.")
                   .arg(m_settings.Port);
    m_dialog->showAddresses(addresses(), note);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

LiveView LiveResults::currentView() const
{
    const MainControls& ui = m_context.ui;
    const RunState& state = m_context.state;
    const ClockDisplay::Competitor& shown = m_clock.pushedCompetitor();
    LiveView v;
    v.title1 = ui.eFText1->text();
    v.title2 = ui.eFText2->text();
    v.number = shown.number;
    v.team = shown.team;
    v.place = shown.place;
    v.leader = shown.leader;
    // A result message takes the place of the date line until it is empty again.
    v.message = state.ResultMessage.isEmpty() ? ui.PanelDate->text() : state.ResultMessage;
    LiveClock& c = v.clock;
    c.running = ui.Clock->isActive();
    c.countdown = state.CountdownActive;
    // Zero while the clock stands, so that an old start tick does not leak into the view.
    c.elapsedMs = c.running ? tickDifference(m_context.platform.clock.now(), state.StartTick) : 0;
    c.seconds = m_clock.shownSeconds();
    c.fraction = m_clock.shownFraction();
    c.timer = m_context.settings.Timer;
    c.acc = m_clock.resolution();
    c.activeColour = m_clock.activeColour().name();
    c.passiveColour = m_clock.passiveColour().name();
    c.displayColour = toQColor(m_context.settings.C0).name();
    return v;
}

void LiveResults::publishView()
{
    if (!isServing())
        return;
    // Taken before the view is read, so that the time spent collecting the other fields does not
    // make elapsedMs look fresher than it is.
    const qint64 taken = steadyNowMs();
    const LiveView view = currentView();
    LiveView key = view;
    // Elapsed time would make each view of a running clock differ. With it zeroed, views at 5000
    // ms and 6200 ms of the same run are equal and the second is not pushed.
    key.clock.elapsedMs = 0;
    const quint32 start = m_context.state.StartTick;
    // A new start that leaves the other fields equal is still noticed by its start tick. With the
    // clock halted the start tick does not matter.
    if (m_lastView && *m_lastView == key && (!view.clock.running || start == m_lastStart))
        return;
    m_lastView = key;
    m_lastStart = start;
    // The full view goes out, not the key: the pages need the real elapsed time together with the
    // moment it was taken.
    m_server->publishView(view, taken);
}

void LiveResults::publishResults()
{
    if (isServing())
        m_server->publishResults(liveRows(m_context.table.rows()));
}

} // namespace kelvaro
