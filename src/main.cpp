#include "DesktopShell.h"
#include "DialogPrompts.h"
#include "IniSettingsStore.h"
#include "ScreenMonitorList.h"
#include "SystemSerialService.h"
#include "SystemTickClock.h"
#include "TCfgDialog.h"
#include "TFDlgYesNo.h"
#include "TFormMain.h"
#include "TFormMonitor2.h"
#include "WaveSoundPlayer.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const kelvaro::ProgramPaths paths
        = kelvaro::ProgramPaths::forExecutable(QCoreApplication::applicationFilePath());
    QApplication::setApplicationName(paths.title);

    kelvaro::SystemTickClock clock;
    kelvaro::WaveSoundPlayer sound;
    kelvaro::IniSettingsStore settings(paths.title);
    kelvaro::DesktopShell shell;
    kelvaro::ScreenMonitorList monitors;
    kelvaro::DialogPrompts prompts;
    kelvaro::SystemSerialService serial(
        kelvaro::SystemSerialService::readMapping(settings.fileName()), clock);
    kelvaro::Platform platform { clock, sound, settings, shell, monitors, prompts, &serial };

    kelvaro::TFormMain window(platform, paths);
    kelvaro::TCfgDialog settingsDialog(window);
    kelvaro::TFDlgYesNo yesNo(paths.title, &window);
    prompts.attach(&window, &yesNo);
    kelvaro::TFormMonitor2 monitor2(window);
    settingsDialog.setMonitorWindow(&monitor2);
    window.show();
    return app.exec();
}
