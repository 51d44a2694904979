#include "clock/SystemTickClock.h"
#include "desktop/DesktopShell.h"
#include "desktop/FontConfigWarmUp.h"
#include "desktop/GermanTranslations.h"
#include "desktop/ProgramPrinter.h"
#include "desktop/ScreenMonitorList.h"
#include "desktop/SingleInstance.h"
#include "dialogs/DialogPrompts.h"
#include "dialogs/TCfgDialog.h"
#include "main/AfterFirstFrame.h"
#include "main/Look.h"
#include "main/TFormMain.h"
#include "monitor/TFormMonitor2.h"
#include "results/SessionJournal.h"
#include "serial/SystemSerialService.h"

#ifdef Q_OS_WIN
#include "office/WindowsOfficePrograms.h"
#include "settings/RegistrySettingsStore.h"
#include "sound/SystemWavePlayer.h"
#else
#include "office/LibreOfficeBridge.h"
#include "settings/IniSettingsStore.h"
#include "sound/DeferredSoundPlayer.h"
#endif
#include "web/LiveResults.h"
#ifdef KELVARO_HAVE_WEB
#include "web/HttpLiveServer.h"
#endif

#include <QApplication>
#include <QFileInfo>
#include <QWindow>

#include <memory>

int main(int argc, char* argv[])
{
    // Read while the application object below waits for the display server.
    kelvaro::FontConfigWarmUp fontConfig;
    QApplication app(argc, argv);
    const kelvaro::ProgramPaths paths
        = kelvaro::ProgramPaths::forExecutable(QCoreApplication::applicationFilePath());
    QApplication::setApplicationName(paths.title);
    // One copy per user and results journal: a second start brings the running copy's window to
    // the front and ends. When the running copy does not answer, this one goes on and its journal
    // says that its results are not protected.
    kelvaro::SingleInstance instance(
        QFileInfo(kelvaro::SessionJournal::journalPath(paths.title)).absolutePath());
    if (instance.claim() == kelvaro::SingleInstance::Start::Answered)
        return 0;
    kelvaro::installGermanTranslations(paths.programFolder);
    // The program's font for every window and dialog, so the system's default family is never
    // loaded beside it.
    QApplication::setFont(kelvaro::sansSerifFont(11));

    kelvaro::SystemTickClock clock;
#ifdef Q_OS_WIN
    // The system's wave player; the settings in the registry under HKEY_CURRENT_USER\Software\<title>.
    kelvaro::SystemWavePlayer sound(&QApplication::beep);
    kelvaro::RegistrySettingsStore settings(paths.title);
#else
    kelvaro::DeferredSoundPlayer sound(paths.programFolder, &QApplication::beep);
    kelvaro::IniSettingsStore settings(paths.title);
#endif
    kelvaro::ProgramPrinter printer;
    kelvaro::DesktopShell shell;
    shell.usePrinter(&printer);
    kelvaro::ScreenMonitorList monitors;
    kelvaro::DialogPrompts prompts;
    prompts.usePrinter(&printer);
#ifdef Q_OS_WIN
    // Word and Excel when installed, else LibreOffice; outlives the window like the bridge below.
    kelvaro::WindowsOfficePrograms office(kelvaro::WindowsOfficePrograms::systemSetup(paths.programFolder));
    // The port table: the subkey Ports of the settings key.
    const QSettings::Format portTable = QSettings::NativeFormat;
#else
    // Outlives the window: when the program ends it ends the office it started.
    kelvaro::LibreOfficeBridge office(kelvaro::LibreOfficeBridge::systemSetup(paths.programFolder));
    // The port table: the group [Ports] of the settings file.
    const QSettings::Format portTable = QSettings::IniFormat;
#endif
    kelvaro::SystemSerialService serial(
        kelvaro::SystemSerialService::readMapping(settings.location(), portTable), clock);
    kelvaro::Platform platform { clock, sound, settings, shell, monitors, prompts, office, &serial };
#ifdef KELVARO_HAVE_WEB
    // The live results on the local network, served from a thread of its own when switched on.
    kelvaro::HttpLiveServer live;
    platform.live = &live;
#endif

    kelvaro::TFormMain window(platform, paths);
    prompts.attach(&window, paths.title);
    instance.onRaise([&window] {
        // A window hidden from outside (another desktop, unmapped) is shown anew where the user is.
        if (window.windowHandle() && !window.windowHandle()->isExposed())
            window.hide();
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
    });
    std::unique_ptr<kelvaro::TFormMonitor2> monitor2;
    std::unique_ptr<kelvaro::TCfgDialog> settingsDialog;
    // Once the operator's window is on screen: the public window, which decides at its creation
    // whether it shows and where (a moment after the main window); the settings dialog, which no
    // key reaches before; the audio libraries and the sounds, in time for the first START.
    kelvaro::afterFirstFrame(&window, [&sound, &window, &paths, &settingsDialog, &monitor2, &office] {
        // An office that a crashed copy of the program left behind is ended.
        office.endLeftovers();
        monitor2 = std::make_unique<kelvaro::TFormMonitor2>(window);
        settingsDialog = std::make_unique<kelvaro::TCfgDialog>(window);
        settingsDialog->setMonitorWindow(monitor2.get());
        const kelvaro::Settings& s = window.settings();
        const QStringList sounds { s.Sound3, s.Sound4, s.Sound1, s.Sound0, s.Sound2, paths.warningSound() };
#ifdef Q_OS_WIN
        for (const QString& path : sounds)
            sound.preload(path);
#else
        sound.load(sounds);
#endif
        // The live page on the local network, when the operator switched it on.
        window.live().begin();
        // The results journal: its lock and first record. After an unclean end the last
        // session's results are offered back; that question waits for its answer, so it comes
        // last. No run can be entered this early, so nothing goes unrecorded.
        window.journal().begin();
    });
    window.show();
    // The operator's keys work at once, also where no window manager hands out the focus.
    window.activateWindow();
    return app.exec();
}
