#include "DesktopShell.h"
#include "DialogPrompts.h"
#include "GermanTranslations.h"
#include "IniSettingsStore.h"
#include "LibreOfficeBridge.h"
#include "ProgramPrinter.h"
#include "ScreenMonitorList.h"
#include "SystemTickClock.h"
#include "TFDlgYesNo.h"
#include "TFormMain.h"
#include "WaveSoundPlayer.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const kelvaro::ProgramPaths paths
        = kelvaro::ProgramPaths::forExecutable(QCoreApplication::applicationFilePath());
    QApplication::setApplicationName(paths.title);
    kelvaro::installGermanTranslations(paths.programFolder);

    kelvaro::SystemTickClock clock;
    kelvaro::WaveSoundPlayer sound;
    kelvaro::IniSettingsStore settings(paths.title);
    kelvaro::ProgramPrinter printer;
    kelvaro::DesktopShell shell;
    shell.usePrinter(&printer);
    kelvaro::ScreenMonitorList monitors;
    kelvaro::DialogPrompts prompts;
    prompts.usePrinter(&printer);
    // Outlives the window: when the program ends it ends an office it started that shows no window.
    kelvaro::LibreOfficeBridge office(kelvaro::LibreOfficeBridge::systemSetup(paths.programFolder));
    kelvaro::Platform platform { clock, sound, settings, shell, monitors, prompts, office };

    kelvaro::TFormMain window(platform, paths);
    kelvaro::TFDlgYesNo yesNo(paths.title, &window);
    prompts.attach(&window, &yesNo);
    window.show();
    // The operator's keys work at once, also where no window manager hands out the focus.
    window.activateWindow();
    return app.exec();
}
