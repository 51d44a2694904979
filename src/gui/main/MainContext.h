#pragma once

#include "Platform.h"
#include "main/MainControls.h"
#include "main/ProgramPaths.h"
#include "protocol/ResultsTable.h"
#include "run/RunState.h"
#include "settings/Settings.h"

namespace kelvaro {

// What the main window's behaviours share: its controls, the settings, the run
// state, the platform services, the program's paths and the results rows.
struct MainContext {
    MainControls& ui;
    Settings& settings;
    RunState& state;
    Platform& platform;
    const ProgramPaths& paths;
    // The one owner of the results rows; the grid SortGrid1 shows it.
    ResultsTable& table;
};

// Plays a wave file when sounds are on and the path is not empty: count - 1
// times waiting, then once without waiting.
void PlaySoundFile(MainContext& context, const QString& path, int count = 1);

} // namespace kelvaro
