/*
 * Connects two serial lines to the START and STOPP actions and reports their health on two LEDs
 * and a banner. startUp scans and opens the configured ports; after that a line change passes
 * through ComPort1DSR, where the duplicate filter and the polarity pick out the edges that count,
 * to BarrierTriggered, which fires the action and starts a one-second lock-out. A lost device, or
 * one that could not be opened yet, is marked for retry, and one shared timer reopens it through
 * retryOpen. The LEDs are refreshed in pairs because without a stop port the second LED mirrors
 * the start port.
 */
#include "barriers/BarrierPorts.h"

#include "ColorButton.h"
#include "Led.h"
#include "main/MainContext.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <algorithm>

namespace kelvaro {

namespace {

const QColor Grey(0x80, 0x80, 0x80);
constexpr int RetryInterval = 500; // ms between attempts to open a lost port again
constexpr int RecoveredNotice = 5000; // ms the "wieder verbunden" notice stays
constexpr int BannerHeight = 30;

QString barrierName(Barrier barrier)
{
    return barrier == Barrier::Start ? QStringLiteral("Start") : QStringLiteral("Stopp");
}

// The operator's reading of an open failure: what it means, then the message.
QString explain(const QString& device, const QString& error)
{
    // The error code is the last word of the message: "Unable to open com port: 2" gives 2. A last
    // word that is no number gives 0, and the message is then returned as it is.
    const int code = error.section(QLatin1Char(' '), -1).toInt();
    if (isNoSerialDevice(code) && error.startsWith(QLatin1String("Unable to set com state: ")))
        return QStringLiteral("%1 ist kein serielles Gerät (%2)").arg(device, error);
    return code ? QStringLiteral("%1 (%2)").arg(serialErrorText(code), error) : error;
}

} // namespace

BarrierPorts::BarrierPorts(MainContext& context, BarrierArming& arming, QWidget* window)
    : QObject(window)
    , m_context(context)
    , m_arming(arming)
    , m_window(window)
{
    // A child of the window, not of this object, under the name TimerGesperrt. It is single-shot,
    // so isActive() alone tells whether the lock-out is running.
    m_lockOut = new QTimer(window);
    m_lockOut->setObjectName(QStringLiteral("TimerGesperrt"));
    m_lockOut->setInterval(1000);
    m_lockOut->setSingleShot(true);
    m_lockOut->setTimerType(Qt::PreciseTimer); // a coarse timer may end the lock-out 50 ms early
    connect(m_lockOut, &QTimer::timeout, this, &BarrierPorts::TimerGesperrtTimer);

    m_retry = new QTimer(this);
    m_retry->setInterval(RetryInterval);
    connect(m_retry, &QTimer::timeout, this, &BarrierPorts::retryOpen);
    // The timer is no longer active when this runs, so refreshBanner finds neither a failure nor a
    // running notice and hides the banner. If a port is down by then, the red text is shown
    // instead.
    m_bannerHide = new QTimer(this);
    m_bannerHide->setSingleShot(true);
    m_bannerHide->setInterval(RecoveredNotice);
    connect(m_bannerHide, &QTimer::timeout, this, [this] { refreshBanner(); });

    // The banner lies over the central widget, so that widget must be set before this object is
    // made; otherwise the banner goes onto the window itself.
    auto* main = qobject_cast<QMainWindow*>(window);
    QWidget* client = main && main->centralWidget() ? main->centralWidget() : window;
    m_bannerHost = client;
    m_banner = new QLabel(client);
    m_banner->setObjectName(QStringLiteral("BarrierAlarm"));
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setWordWrap(true);
    m_banner->setAttribute(Qt::WA_TransparentForMouseEvents); // the table below stays usable
    m_banner->setFocusPolicy(Qt::NoFocus);
    QFont font = m_banner->font();
    font.setBold(true);
    font.setPixelSize(16);
    m_banner->setFont(font);
    m_banner->hide();
    // The banner is in no layout, so the host's resize events are what keeps it at the bottom
    // edge.
    client->installEventFilter(this);

    connect(&m_arming, &BarrierArming::armedChanged, this, &BarrierPorts::refreshLed);
}

BarrierPorts::~BarrierPorts()
{
    // The window's controls may be gone by now: only end the event threads.
    m_start.line.reset();
    m_stop.line.reset();
}

// Read from the settings at each call, so a changed setting counts at once. 0 means that no port
// is set for the barrier.
int BarrierPorts::portNumber(Barrier barrier) const
{
    return barrier == Barrier::Start ? m_context.settings.Port1 : m_context.settings.Port2;
}

qint32 BarrierPorts::algorithm(Barrier barrier) const
{
    return barrier == Barrier::Start ? m_context.settings.Alg1 : m_context.settings.Alg2;
}

void BarrierPorts::startUp()
{
    // Without a serial service no port counts as available; openPort then reports each configured
    // port as missing.
    m_available = m_context.platform.serial ? m_context.platform.serial->ScanComPorts() : 0;
    QString ignored; // shown on the LED and the banner, never in a box
    // The start port goes first: if both settings name one device, it gets the line and
    // unusableReason refuses the stop port.
    if (m_context.settings.Port1 != 0)
        openPort(Barrier::Start, ignored);
    if (m_context.settings.Port2 != 0)
        openPort(Barrier::Stop, ignored);
    // openPort is skipped for a port set to 0, so its LED gets its first colour and hint here.
    refreshLed(Barrier::Start);
    refreshLed(Barrier::Stop);
    refreshBanner();
}

void BarrierPorts::shutDown()
{
    // Stopped first so that no retry opens a port again behind the two closes. closePort updates
    // the LEDs, so this must run while the window's controls exist; the destructor does without
    // them.
    m_retry->stop();
    closePort(Barrier::Start);
    closePort(Barrier::Stop);
}

QString BarrierPorts::deviceName(int portNumber) const
{
    return m_context.platform.serial ? m_context.platform.serial->deviceName(portNumber) : QString();
}

bool BarrierPorts::isPortOpen(Barrier barrier) const
{
    const Port& p = port(barrier);
    return p.line && p.line->isOpen();
}

quint32 BarrierPorts::LastModemStatus(Barrier barrier) const
{
    return port(barrier).filter.LastModemStatus();
}

// Starts from a closed port and reads the number from the settings, so the caller must store the
// new Port1 or Port2 before calling. A setting of 0 leaves the port closed and counts as success.
bool BarrierPorts::openPort(Barrier barrier, QString& error)
{
    closePort(barrier);
    const int number = portNumber(barrier);
    if (number == 0)
        return true;
    Port& p = port(barrier);
    SerialService* serial = m_context.platform.serial;
    if (!serial) {
        p.device = QStringLiteral("COM%1").arg(number);
        error = openPortMessage(lineerror::Missing);
        openFailed(barrier, error);
        return false;
    }
    p.device = deviceName(number);
    if (p.device.isEmpty())
        p.device = QStringLiteral("COM%1").arg(number);
    // Checked before a line object exists. openFailed needs p.line to allow a retry, so a wrong
    // set-up is reported once and not tried again every half second.
    if (const QString reason = unusableReason(barrier); !reason.isEmpty()) {
        error = reason;
        openFailed(barrier, error);
        return false;
    }
    // The line object stays in the record even if the open fails, because retryOpen calls open on
    // this same object and relies on these connections.
    p.line = serial->createLine(number);
    p.device = p.line->device();
    connect(p.line.get(), &SerialLine::changed, this,
        [this, barrier](const LineEvent& event) { ComPort1DSR(barrier, event); });
    connect(p.line.get(), &SerialLine::lost, this,
        [this, barrier](const QString& reason) { lineLost(barrier, reason); });
    if (!p.line->open(error)) {
        openFailed(barrier, error);
        return false;
    }
    // Ends any earlier failure state; refreshBanner would otherwise have no way to tell that this
    // port needs no retry text.
    p.reason.clear();
    p.retry = false;
    p.lost = false;
    opened(barrier);
    refreshLed(Barrier::Start);
    refreshLed(Barrier::Stop);
    refreshBanner();
    return true;
}

void BarrierPorts::opened(Barrier barrier)
{
    Port& p = port(barrier);
    // On the first open the filter keeps the initial word it was built with. On later opens it
    // restarts from the present level, so a beam interrupted while the device was away is taken as
    // state and not as an edge.
    const quint32 word = p.line->modemStatus();
    if (p.openedBefore)
        p.filter = ModemStatusFilter(word);
    p.openedBefore = true;
    p.active = lineActive(algorithm(barrier), word);
}

QString BarrierPorts::unusableReason(Barrier barrier) const
{
    const int number = portNumber(barrier);
    const Barrier other = barrier == Barrier::Start ? Barrier::Stop : Barrier::Start;
    const int otherNumber = portNumber(other);
    // Two different COM numbers can lead to one device, so the device names are compared as well;
    // an empty name proves nothing and is ignored. With Port1 and Port2 both 3, Start may open
    // while Stop is closed, and Stop is refused.
    const QString device = deviceName(number);
    // One line serves both barriers only without a stop port: two opens of one
    // device would refuse each other. The start barrier keeps the line, unless
    // the stop barrier has it open already.
    const bool sameLine = otherNumber != 0
        && (otherNumber == number || (!device.isEmpty() && deviceName(otherNumber) == device));
    if (sameLine && (barrier == Barrier::Stop || isPortOpen(other)))
        return QStringLiteral("Start- und Stopp-Lichtschranke auf derselben Leitung (COM%1: %2) – für "
                              "beide an einer Leitung unter „Ampel:“ „Kein“ wählen")
            .arg(number)
            .arg(device.isEmpty() ? QStringLiteral("COM%1").arg(number) : device);
    return m_context.platform.serial ? m_context.platform.serial->unusableReason(number) : QString();
}

void BarrierPorts::openFailed(Barrier barrier, const QString& error)
{
    // Messages that begin with "Unable to " carry an error code for explain; other reasons are
    // already written for the operator.
    Port& p = port(barrier);
    p.reason = error.startsWith(QLatin1String("Unable to ")) ? explain(p.device, error) : error;
    p.active = false;
    // A device that is missing, busy or not allowed may come; one that refuses
    // the line settings will not change by waiting.
    p.retry = p.line && error.startsWith(QLatin1String("Unable to open com port: "));
    if (p.retry)
        m_retry->start();
    refreshLed(Barrier::Start);
    refreshLed(Barrier::Stop);
    refreshBanner();
}

// Dropping the line object also takes the port out of retryOpen. The retry timer may still be
// running; its next tick finds nothing waiting and stops it. The filter and openedBefore survive,
// so a later open continues from them.
void BarrierPorts::closePort(Barrier barrier)
{
    Port& p = port(barrier);
    p.line.reset();
    p.retry = false;
    p.lost = false;
    p.active = false;
    p.reason = QStringLiteral("nicht geöffnet");
    refreshLed(Barrier::Start);
    refreshLed(Barrier::Stop);
    refreshBanner();
}

void BarrierPorts::updateLedVisibility()
{
    const bool start = m_context.settings.Port1 != 0;
    // Led2 also shows with Port1 alone, because the start port then serves the stop barrier too.
    setLedsVisible(start, start || m_context.settings.Port2 != 0);
}

void BarrierPorts::setLedsVisible(bool start, bool stop)
{
    m_context.ui.Led1->setVisible(start);
    m_context.ui.Led2->setVisible(stop);
    refreshLed(Barrier::Start);
    refreshLed(Barrier::Stop);
}

// One event can hold several transitions, and they share its tick. The level kept for the LED
// comes from the event's final status, whatever the single words led to.
void BarrierPorts::ComPort1DSR(Barrier barrier, const LineEvent& event)
{
    Port& p = port(barrier);
    const qint32 alg = algorithm(barrier);
    // A pulse over before its status was read still counts: the transitions the
    // driver counted are judged one by one, each as its own notification.
    const QList<quint32> words
        = notificationWords(event.previousStatus, event.modemStatus, event.dsrTransitions, event.counted);
    for (const quint32 word : words) {
        // The filter comes before the polarity so that it sees the words of the wrong polarity
        // too; with the order turned round it would miss the return edge between two triggers.
        if (!p.filter.pass(word))
            continue;
        if (!passesPolarity(alg, word))
            continue;
        BarrierTriggered(barrier, event.tick);
    }
    p.active = lineActive(alg, event.modemStatus);
    refreshLed(Barrier::Start);
    refreshLed(Barrier::Stop);
}

void BarrierPorts::BarrierTriggered(Barrier from, quint32 tick)
{
    const MainControls& ui = m_context.ui;
    RunState& state = m_context.state;
    BarrierConditions conditions;
    // When one event yields two triggers, the second finds the lock-out that the first one
    // started.
    conditions.lockedOut = m_lockOut->isActive();
    conditions.startEnabled = ui.bSTART->isEnabled();
    conditions.startArmed = state.StartBarrierArmed;
    conditions.timerBlocks = ui.bTimer->isEnabled() && m_context.settings.Timer != 0;
    conditions.stopEnabled = ui.bSTOP->isEnabled();
    conditions.stopArmed = state.StopBarrierArmed;
    conditions.port2 = m_context.settings.Port2;
    // The qualified name reaches the free function, which this method would otherwise hide. It
    // decides from the collected conditions alone; the effects follow below.
    const BarrierDecision decision = kelvaro::BarrierTriggered(
        from == Barrier::Start ? BarrierPort::Start : BarrierPort::Stop, conditions);
    if (decision == BarrierDecision::Nothing)
        return;
    // The command runs exactly as the operator's would, but takes the edge's tick.
    state.EdgeTick = tick;
    (decision == BarrierDecision::Start ? ui.mStart : ui.mStop)->trigger();
    state.EdgeTick.reset();
    StartLockOut();
}

void BarrierPorts::StartLockOut()
{
    // A running lock-out is not extended: its second counts from the trigger that started it.
    if (!m_lockOut->isActive())
        m_lockOut->start();
}

void BarrierPorts::TimerGesperrtTimer()
{
    m_lockOut->stop();
}

// The line object is kept, for it is the sender of this signal and the one retryOpen will open
// again. Setting lost protects the reason given here from being replaced by the open errors of the
// retries.
void BarrierPorts::lineLost(Barrier barrier, const QString& reason)
{
    Port& p = port(barrier);
    p.reason = reason;
    p.active = false;
    p.retry = true;
    p.lost = true;
    m_retry->start();
    refreshLed(Barrier::Start);
    refreshLed(Barrier::Stop);
    m_context.platform.sound.play(QString(), false); // the default sound: something is wrong
    refreshBanner();
}

// Runs every 500 ms while a port waits. Unlike openFailed it does not sort the errors: a port once
// marked for retry stays marked until it opens or is closed.
void BarrierPorts::retryOpen()
{
    QStringList recovered;
    bool waiting = false;
    for (const Barrier barrier : { Barrier::Start, Barrier::Stop }) {
        Port& p = port(barrier);
        if (!p.retry || !p.line)
            continue;
        QString error;
        if (p.line->open(error)) {
            p.retry = false;
            p.lost = false;
            p.reason.clear();
            opened(barrier);
            recovered << QStringLiteral("LS %1 wieder verbunden: %2").arg(barrierName(barrier), p.device);
        } else {
            if (!p.lost) // a lost device keeps its reason until it is back
                p.reason = explain(p.device, error);
            waiting = true;
        }
    }
    // One timer serves both ports, so it stops only when neither is still waiting.
    if (!waiting)
        m_retry->stop();
    refreshLed(Barrier::Start);
    refreshLed(Barrier::Stop);
    // The notice appears only if no port is down; with one barrier back and the other still
    // missing, the red alarm stays.
    refreshBanner(recovered.join(QStringLiteral("   ")));
}

// Colour and texts belong to the barrier asked for, while the port state comes from the source.
// With Port2 at 0, Led2 turns grey when the start port fails but keeps its own name and armed
// colour otherwise.
void BarrierPorts::refreshLed(Barrier barrier)
{
    // Without a stop port the start port serves the stop barrier too.
    const Barrier source
        = barrier == Barrier::Stop && m_context.settings.Port2 == 0 ? Barrier::Start : barrier;
    const Port& p = port(source);
    const int number = portNumber(source);
    Led* led = barrier == Barrier::Start ? m_context.ui.Led1 : m_context.ui.Led2;
    const QString base = barrier == Barrier::Start ? QStringLiteral("LS Start Ein/Aus (F2)")
                                                   : QStringLiteral("LS Stopp Ein/Aus (F3)");
    // A number of 0 means a barrier worked by hand, so it is not shown as failed but in its armed
    // colour.
    if (number != 0 && !isPortOpen(source)) {
        led->setColor(Grey);
        led->setMarked(false);
        led->setToolTip(QStringLiteral("LS %1: %2 – %3\n%4")
                            .arg(barrierName(barrier), p.device.isEmpty() ? deviceName(number) : p.device,
                                p.reason, base));
        return;
    }
    led->setColor(m_arming.isArmed(barrier) ? QColor(0, 0xFF, 0) : QColor(0xFF, 0, 0));
    led->setMarked(number != 0 && p.active);
    QString hint = base;
    if (number != 0) {
        hint += QStringLiteral("\nCOM%1: %2").arg(number).arg(p.device);
        if (p.line && !p.line->hasTransitionCounter())
            hint += QStringLiteral("\nTreiber ohne Flankenzähler: sehr kurze Unterbrechungen können fehlen");
        if (p.active)
            hint += QStringLiteral("\nLeitung aktiv (Strahl unterbrochen)");
    }
    led->setToolTip(hint);
}

// Failures win over the recovery notice, and the notice wins over hiding. The plain calls from
// other methods must not cut the notice short, hence the check of m_bannerHide.
void BarrierPorts::refreshBanner(const QString& recovered)
{
    if (!m_banner)
        return; // the window is ending
    QStringList down;
    for (const Barrier barrier : { Barrier::Start, Barrier::Stop }) {
        const Port& p = port(barrier);
        if (portNumber(barrier) != 0 && !isPortOpen(barrier))
            down << QStringLiteral("Lichtschranke %1 ausgefallen: %2 – %3%4")
                        .arg(barrierName(barrier), p.device, p.reason,
                            p.retry ? QStringLiteral(" – wird automatisch wieder geöffnet") : QString());
    }
    if (!down.isEmpty()) {
        // A notice still counting down would otherwise hide the alarm when its time ends.
        m_bannerHide->stop();
        m_banner->setStyleSheet(QStringLiteral("QLabel { background: #C00000; color: white; }"));
        m_banner->setText(down.join(QStringLiteral("   ")));
    } else if (!recovered.isEmpty()) {
        m_banner->setStyleSheet(QStringLiteral("QLabel { background: #006000; color: white; }"));
        m_banner->setText(recovered);
        m_bannerHide->start();
    } else if (!m_bannerHide->isActive()) {
        m_banner->hide();
        return;
    } else {
        return;
    }
    // Placed after the text is set, because the height depends on how the new text wraps.
    placeBanner();
    m_banner->show();
    m_banner->raise();
}

void BarrierPorts::placeBanner()
{
    const QWidget* client = m_banner->parentWidget();
    // Text that wraps to 38 pixels gives 46 with the margin; a 19-pixel line gives 27 and is
    // raised to 30. heightForWidth relies on the word wrap set in the constructor.
    const int height = std::max(BannerHeight, m_banner->heightForWidth(client->width()) + 8);
    m_banner->setGeometry(0, client->height() - height, client->width(), height);
}

bool BarrierPorts::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and goes on to the host, which still needs it for its own layout.
    if (watched == m_bannerHost && event->type() == QEvent::Resize && m_banner)
        placeBanner();
    return QObject::eventFilter(watched, event);
}

} // namespace kelvaro
