#pragma once

// Where the services meet: the interface of each lives in its own folder beside the
// implementations of each system.
#include "clock/TickClock.h"
#include "desktop/MonitorList.h"
#include "desktop/Prompts.h"
#include "desktop/Shell.h"
#include "office/OfficePrograms.h"
#include "sound/SoundPlayer.h"

namespace kelvaro {

class LiveServer;
class SerialService;
class SettingsStore;

// The services handed to the windows at construction.
struct Platform {
    TickClock& clock;
    SoundPlayer& sound;
    SettingsStore& settings;
    Shell& shell;
    MonitorList& monitors;
    Prompts& prompts;
    OfficePrograms& office;
    // The serial lines of the light barriers; none means the machine has no
    // serial ports to offer.
    SerialService* serial = nullptr;
    // The server of the live results on the local network; none where the program was built
    // without it.
    LiveServer* live = nullptr;
};

} // namespace kelvaro
