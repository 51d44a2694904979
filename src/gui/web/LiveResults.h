#pragma once

#include "settings/WebSettings.h"
#include "web/LiveView.h"

#include <QObject>
#include <QTimer>

#include <optional>

class QAction;
class QMainWindow;
class QToolButton;

namespace kelvaro {

class ClockDisplay;
class LiveAddressDialog;
class LiveServer;
class SettingsStore;
struct MainContext;

// The live results on the local network, as the operator meets them: the setting, the toolbar
// button and key (Strg+Alt+W) that show the page's address as text and as a QR code, and the
// feed of the server: the results rows after every change of the table, and what the public
// window shows after every event of the clock (start, halt, stop, a reading, a colour), never
// the clock's ticks: the pages run the clock themselves.
class LiveResults : public QObject {
    Q_OBJECT
public:
    // `server` is none where the program was built without it: the setting then says
    // "nicht verfügbar".
    LiveResults(MainContext& context, ClockDisplay& clock, QMainWindow& window, LiveServer* server);
    ~LiveResults() override;

    bool available() const { return m_server != nullptr; }
    const WebSettings& settings() const { return m_settings; }
    bool isServing() const;
    // The stored settings, read with the others at the start.
    void readSettings(const SettingsStore& store);
    // Writes the group when the operator changed it; false when it could not be written.
    bool writeSettings(SettingsStore& store) const;
    // After the first frame: serves the page when the settings say so. A port that cannot be
    // taken is told to the operator.
    void begin();
    // The settings dialog's OK: starts, moves or stops the server. False with the reason when the
    // page cannot be served; the settings are taken over all the same.
    bool apply(const WebSettings& web, QString& error);

    // The page's addresses, the chosen interface's or every address of the machine's networks.
    QStringList addresses() const;
    // The toolbar button and Strg+Alt+W: the address dialog.
    void mLiveAddressClick();
    LiveAddressDialog* addressDialog() const { return m_dialog; }

    // What the public window shows now.
    LiveView currentView() const;

private:
    bool startServer(QString& error);
    void publishView();
    void publishResults();

    MainContext& m_context;
    ClockDisplay& m_clock;
    QMainWindow& m_window;
    LiveServer* m_server;
    WebSettings m_settings;
    WebSettings m_readSettings;
    QToolButton* m_button = nullptr; // sbLive
    QAction* m_action = nullptr; // mLiveAddress
    LiveAddressDialog* m_dialog = nullptr;
    QTimer m_resultsNotice; // one push per burst of table changes
    QTimer m_viewNotice;
    // The last view pushed, with a running clock's elapsed time left out, and the start it ran
    // from: an equal view is not pushed again.
    std::optional<LiveView> m_lastView;
    quint32 m_lastStart = 0;
};

} // namespace kelvaro
