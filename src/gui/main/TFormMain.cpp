#include "main/TFormMain.h"

#include "ColorButton.h"
#include "Led.h"
#include "SortGrid.h"
#include "barriers/BarrierArming.h"
#include "barriers/BarrierPorts.h"
#include "layout/ColumnWidths.h"
#include "layout/WindowBounds.h"
#include "main/GeneralCommands.h"
#include "main/Look.h"
#include "monitor/SecondScreen.h"
#include "results/OfficeExport.h"
#include "results/ProtocolFiles.h"
#include "results/ResultsProtocol.h"
#include "results/SessionJournal.h"
#include "results/StarterListPanel.h"
#include "run/ClockDisplay.h"
#include "run/Penalties.h"
#include "run/RunCommands.h"
#include "run/ShortcutPrecedence.h"
#include "settings/SettingsStore.h"
#include "web/LiveResults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace kelvaro {

TFormMain::TFormMain(Platform& platform, const ProgramPaths& paths, QWidget* parent)
    : QMainWindow(parent)
    , m_platform(platform)
    , m_paths(paths)
    , m_context { m_ui, m_settings, m_state, m_platform, m_paths, m_table }
{
    setObjectName(QStringLiteral("FormMain"));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormMainClient"));
    setCentralWidget(central);
    setFont(sansSerifFont(11));
    buildMainControls(this, m_ui);
    m_ui.SortGrid1->setTable(&m_table);
    // The panels live in the client area; the command menus stay on the window.
    for (QFrame* panel : { m_ui.Panel1, m_ui.Panel2, m_ui.Panel3 })
        panel->setParent(central);
    setMinimumSize(MinimumWindowWidth - FrameWidth, MinimumWindowHeight - FrameHeight);
    resize(800 - FrameWidth, 505 - FrameHeight);

    m_clock = new ClockDisplay(m_context, this);
    m_penalties = new Penalties(m_context, *m_clock, this);
    m_barriers = new BarrierArming(m_context, this);
    m_results = new ResultsProtocol(m_context, this);
    m_starters = new StarterListPanel(m_context, this);
    m_commands = new RunCommands(m_context, *m_clock, *m_penalties, *m_barriers, *m_results, this);
    m_general = new GeneralCommands(m_context, this);
    m_office = new OfficeExport(m_context, this);
    connect(m_office, &OfficeExport::readyToClose, this, &TFormMain::closeAfterExports);
    m_files = new ProtocolFiles(
        m_context, *m_results, *m_commands, *m_office, [this] { FormResize(); }, this);
    m_journal = new SessionJournal(
        m_context, *m_results, [this] { FormResize(); }, this);
    m_barrierPorts = new BarrierPorts(m_context, *m_barriers, this);
    m_live = new LiveResults(m_context, *m_clock, *this, m_platform.live);
    new ShortcutPrecedence(this);
    // A command that disables the focused control (STOPP at a halt, START at the start) would let
    // Qt pass the focus on down the chain, into the title fields that the public sees. The focus
    // goes to the clock side instead, where typing changes nothing and the command keys work.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && !old->isEnabled() && old->window() == this && (!now || now->window() == this)
            && now != m_ui.PanelLeft && isActiveWindow())
            m_ui.PanelLeft->setFocus();
    });

    connect(m_ui.TimerDate, &QTimer::timeout, this, &TFormMain::TimerDateTimer);
    // When the vertical scroll bar comes, the columns shrink to keep "Platz" in view.
    connect(m_ui.SortGrid1, &SortGrid::clientWidthChanged, this, &TFormMain::fitResultColumns);
    connect(m_ui.bBeenden, &QPushButton::clicked, this, &TFormMain::bExitClick);
    connect(m_ui.Beenden1, &QAction::triggered, this, &TFormMain::bExitClick);

    FormCreate();
}

TFormMain::~TFormMain()
{
    FormDestroy();
    // The controls go after this object's own part: their last signals (the grid's scroll bar
    // hiding, the focus leaving) must not reach it any more.
    disconnect(qApp, nullptr, this, nullptr);
    m_ui.SortGrid1->disconnect(this);
    // The grid outlives the table, a member of this window.
    m_ui.SortGrid1->setTable(nullptr);
}

void TFormMain::FormCreate()
{
    setWindowTitle(m_paths.caption());
    m_settings = Settings::defaults(m_paths.mediaFolder());

    m_suppressWriteBack = true;
    ReadSettings(m_platform.settings, m_settings);
    m_live->readSettings(m_platform.settings);
    applyReadSettings();
    m_suppressWriteBack = false;

    const int monitors = int(m_platform.monitors.monitors().size());
    if (m_settings.Monitor > monitors - 1)
        m_settings.Monitor = 0;
    m_ui.bMon2->setEnabled(monitors > 1);

    m_ui.Led1->setVisible(m_settings.Port1 != 0);
    m_ui.Led2->setVisible(!m_ui.Led1->isHidden());
    m_ui.bTimer->setVisible(m_settings.Timer > 0);
    m_ui.cbEliminieren->setVisible(!m_ui.bTimer->isHidden());
    m_clock->SetResolution(m_settings.Acc);
    m_clock->ApplyColours();
    m_state.CountdownActive = m_settings.Timer > 0;
    m_clock->ShowTime(0);
    TimerDateTimer();
    m_ui.TimerDate->start();
    m_barrierPorts->startUp(); // the port probe, then the configured ports
    m_results->UpdateProtocolButtons();
    m_results->writeHeader();
    setHintWithKey(m_ui.sbCLS, QStringLiteral("Protokoll löschen"));
    setHintWithKey(m_ui.sbLoad, QStringLiteral("Protokoll öffnen"));
    setHintWithKey(m_ui.bDB, QStringLiteral("Starterliste öffnen"));
    FormResize();
    m_ui.cbStartN->setFocus(); // the panel's focus order begins with the start number
}

void TFormMain::applyReadSettings()
{
    const Settings& s = m_settings;
    // A stored size larger than the desktop, or a place off every monitor (a monitor that is no
    // longer there), would leave the window unusable: it is fitted to the monitors present.
    const QRect bounds = restoredWindowBounds({ s.Left, s.Top, s.Width, s.Height }, pos(),
        QSize(MinimumWindowWidth, MinimumWindowHeight), m_platform.monitors.monitors());
    resize(bounds.width() - FrameWidth, bounds.height() - FrameHeight);
    if (s.Left || s.Top)
        move(bounds.topLeft());
    m_ui.cbEliminieren->setChecked(s.Eli);
    m_ui.eFText1->setText(s.Zeile1);
    m_ui.eFText2->setText(s.Zeile2);
}

void TFormMain::captureWindowSettings()
{
    Settings& s = m_settings;
    s.Left = pos().x();
    s.Top = pos().y();
    s.Width = width() + FrameWidth;
    s.Height = height() + FrameHeight;
    s.Eli = m_ui.cbEliminieren->isChecked();
    s.Zeile1 = m_ui.eFText1->text();
    s.Zeile2 = m_ui.eFText2->text();
}

void TFormMain::TimerDateTimer()
{
    // The German short date and time, whatever the system's locale.
    const QString text = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy   HH:mm"));
    m_ui.PanelDate->setText(text);
    if (SecondScreen* second = m_clock->secondScreen())
        second->setBottomBand(m_state.ResultMessage.isEmpty() ? text : m_state.ResultMessage);
}

void TFormMain::closeAfterExports()
{
    m_closeConfirmed = true;
    close();
}

void TFormMain::bExitClick()
{
    close();
}

bool TFormMain::FormCloseQuery()
{
    if (m_ui.Clock->isActive() || m_table.rowCount() > 1)
        return m_platform.prompts.askYesNo(QStringLiteral("Beenden?"));
    return true;
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    // After waiting for the exports the operator already confirmed the end.
    if (m_closeConfirmed || (FormCloseQuery() && m_office->mayClose()))
        event->accept();
    else
        event->ignore();
}

void TFormMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TFormMain::fitResultColumns()
{
    const QVector<int> widths = resultColumnWidths(m_ui.SortGrid1->clientWidth());
    for (int col = 0; col < widths.size(); ++col)
        m_ui.SortGrid1->setColumnWidth(col, widths[col]);
}

void TFormMain::FormResize()
{
    layoutMainPanels(this, m_ui);
    fitResultColumns();
    m_ui.Led1->move(m_ui.bSTART->x() + m_ui.bSTART->width() + 1, m_ui.Led1->y());
    m_ui.Led2->move(m_ui.bSTOP->x() + m_ui.bSTOP->width() + 1, m_ui.Led2->y());
    for (QLineEdit* field : { m_ui.ePferd, m_ui.editStartN, m_ui.eVerein })
        field->resize(m_ui.Panel5->width() - field->x() - 4, field->height());
}

void TFormMain::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_barrierPorts->shutDown();
    if (m_suppressWriteBack)
        return;
    captureWindowSettings();
    if (!WriteSettings(m_platform.settings, m_settings)) {
        QString text = QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.");
        const QString where = m_platform.settings.location();
        const QString why = m_platform.settings.failure();
        if (!where.isEmpty())
            text += QStringLiteral("\n\n") + where;
        if (!why.isEmpty())
            text += (where.isEmpty() ? QStringLiteral("\n\n") : QStringLiteral(": ")) + why;
        m_platform.prompts.error(text);
        return;
    }
    if (!m_live->writeSettings(m_platform.settings))
        m_platform.prompts.error(QStringLiteral("Die Einstellungen \"Ergebnisse im Netz\" konnten nicht "
                                                "gespeichert werden.\n\n")
            + m_platform.settings.location());
}

} // namespace kelvaro
