#pragma once

#include "main/MainContext.h"

#include <QMainWindow>

#include <memory>

namespace kelvaro {

class BarrierArming;
class BarrierPorts;
class ClockDisplay;
class GeneralCommands;
class LiveResults;
class ProtocolFiles;
class SessionJournal;
class OfficeExport;
class Penalties;
class ResultsProtocol;
class RunCommands;
class StarterListPanel;

// The operator's main window. Its creation prepares the program from the stored
// settings; its destruction writes them back.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    TFormMain(Platform& platform, const ProgramPaths& paths, QWidget* parent = nullptr);
    ~TFormMain() override;

    MainControls& controls() { return m_ui; }
    MainContext& context() { return m_context; }
    Settings& settings() { return m_settings; }
    RunState& runState() { return m_state; }
    ResultsTable& table() { return m_table; }
    ClockDisplay& clock() { return *m_clock; }
    StarterListPanel& starters() { return *m_starters; }
    RunCommands& commands() { return *m_commands; }
    ResultsProtocol& results() { return *m_results; }
    ProtocolFiles& files() { return *m_files; }
    SessionJournal& journal() { return *m_journal; }
    // The light barriers' ports: AvailablePorts, openPort, closePort, deviceName, the LEDs.
    BarrierPorts& barriers() { return *m_barrierPorts; }
    // The Word, spreadsheet and clipboard exports; `WordExport(1, path)` saves a Word document.
    OfficeExport& office() { return *m_office; }
    // The live results on the local network: its setting, address dialog and feed.
    LiveResults& live() { return *m_live; }

    bool suppressWriteBack() const { return m_suppressWriteBack; }
    void setSuppressWriteBack(bool on) { m_suppressWriteBack = on; }

    void TimerDateTimer();
    void bExitClick();
    bool FormCloseQuery();
    void FormResize();
    // The column widths for the width the grid leaves its rows now.
    void fitResultColumns();
    // Writes the settings (unless suppressed); runs once, when the window goes.
    void FormDestroy();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    // Closes the window once the exports the operator waited for are done.
    void closeAfterExports();
    void applyReadSettings();
    void captureWindowSettings();

    Platform& m_platform;
    ProgramPaths m_paths;
    Settings m_settings;
    RunState m_state;
    ResultsTable m_table;
    MainControls m_ui;
    MainContext m_context;
    bool m_suppressWriteBack = false;
    bool m_destroyed = false;
    bool m_closeConfirmed = false;

    ClockDisplay* m_clock = nullptr;
    Penalties* m_penalties = nullptr;
    BarrierArming* m_barriers = nullptr;
    BarrierPorts* m_barrierPorts = nullptr;
    ResultsProtocol* m_results = nullptr;
    StarterListPanel* m_starters = nullptr;
    RunCommands* m_commands = nullptr;
    GeneralCommands* m_general = nullptr;
    ProtocolFiles* m_files = nullptr;
    SessionJournal* m_journal = nullptr;
    OfficeExport* m_office = nullptr;
    LiveResults* m_live = nullptr;
};

// The window's outer size as stored, from its client size, and back: the stored
// width and height count the frame as on Windows (800 × 505 outside holds a
// client area of 792 × 471).
inline constexpr int FrameWidth = 8;
inline constexpr int FrameHeight = 34;

} // namespace kelvaro
