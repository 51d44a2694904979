#include "DesktopShell.h"
#include "DialogPrompts.h"
#include "IniSettingsStore.h"
#include "ScreenMonitorList.h"
#include "SessionJournal.h"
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

    kelvaro::SystemTickClock clock;
    kelvaro::WaveSoundPlayer sound;
    kelvaro::IniSettingsStore settings(paths.title);
    kelvaro::DesktopShell shell;
    kelvaro::ScreenMonitorList monitors;
    kelvaro::DialogPrompts prompts;
    kelvaro::Platform platform { clock, sound, settings, shell, monitors, prompts };

    kelvaro::TFormMain window(platform, paths);
    kelvaro::TFDlgYesNo yesNo(paths.title, &window);
    prompts.attach(&window, &yesNo);
    window.show();
    // After an unclean end the last session's results are offered back.
    window.journal().begin();
    return app.exec();
}
