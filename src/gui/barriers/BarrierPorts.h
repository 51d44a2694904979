#pragma once

#include "barrier/BarrierRules.h"
#include "barriers/BarrierArming.h"
#include "serial/SerialLines.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>

class QLabel;
class QTimer;
class QWidget;

namespace kelvaro {

struct MainContext;

// The two light barriers' ports: the probe at start-up, opening and closing,
// the DSR notification with its duplicate filter, polarity and start/stop
// decision, the lock-out, and the health of each port on its LED.
//
// Every change arrives with the tick its event thread read when the line
// changed; a START or STOPP the barrier gives takes that tick as its time. A
// configured port that is not open shows its LED grey with the reason in the
// hint; a device that goes away during a competition is announced by a sound
// and a banner over the results table, and the port is opened again by itself
// when the device returns, keeping the armed flags and LastModemStatus.
class BarrierPorts : public QObject {
    Q_OBJECT
public:
    BarrierPorts(MainContext& context, BarrierArming& arming, QWidget* window);
    ~BarrierPorts() override;

    // Start-up: the probe, then the configured ports; a failure shows on the LED
    // and the banner, never as a message box.
    void startUp();
    // Shutdown: closes the start port, then the stop port.
    void shutDown();

    quint32 AvailablePorts() const { return m_available; }
    // The device behind port n, as the operator should see it beside "COMn".
    QString deviceName(int portNumber) const;
    // Opens the barrier's port from its setting (Port1 or Port2); a port that is
    // open is closed first. False with the message for the operator.
    bool openPort(Barrier barrier, QString& error);
    void closePort(Barrier barrier);
    bool isPortOpen(Barrier barrier) const;
    // LED visibility after the settings have changed: Led1 while Port1 is set,
    // Led2 while Led1 shows or Port2 is set.
    void updateLedVisibility();
    void setLedsVisible(bool start, bool stop);

    void ComPort1DSR(Barrier port, const LineEvent& event);
    quint32 LastModemStatus(Barrier port) const;
    void TimerGesperrtTimer();

private:
    struct Port {
        explicit Port(quint32 initial)
            : filter(initial)
        {
        }
        std::unique_ptr<SerialLine> line;
        QString device;
        QString reason; // why a configured port is not open
        bool retry = false; // open again when the device may come back
        bool lost = false; // the device went away while open; its reason stays until it is back
        bool active = false; // the line stands at its triggering level
        bool openedBefore = false; // a later open takes the line's word as the filter's last one
        ModemStatusFilter filter;
    };

    Port& port(Barrier barrier) { return barrier == Barrier::Start ? m_start : m_stop; }
    const Port& port(Barrier barrier) const { return barrier == Barrier::Start ? m_start : m_stop; }
    int portNumber(Barrier barrier) const;
    qint32 algorithm(Barrier barrier) const;
    void BarrierTriggered(Barrier from, quint32 tick);
    void StartLockOut();
    void lineLost(Barrier barrier, const QString& reason);
    void retryOpen();
    void openFailed(Barrier barrier, const QString& error);
    // The line's word at an open is its state, no edge: after the first open of
    // the program it becomes the duplicate filter's last word.
    void opened(Barrier barrier);
    // Why the barrier's port cannot be opened as set up (no retry), empty when it may.
    QString unusableReason(Barrier barrier) const;
    void refreshLed(Barrier barrier);
    void refreshBanner(const QString& recovered = {});
    void placeBanner();
    bool eventFilter(QObject* watched, QEvent* event) override;

    MainContext& m_context;
    BarrierArming& m_arming;
    QWidget* m_window;
    quint32 m_available = 0;
    Port m_start { InitialStartModemStatus };
    Port m_stop { InitialStopModemStatus };
    QTimer* m_lockOut = nullptr; // TimerGesperrt
    QTimer* m_retry = nullptr;
    QTimer* m_bannerHide = nullptr;
    // Children of the window's client area, which may go before this object when the window ends.
    QPointer<QLabel> m_banner;
    QPointer<QWidget> m_bannerHost;
};

} // namespace kelvaro
