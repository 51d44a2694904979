#pragma once

#include "Platform.h"

#include <functional>

// The sound module, a library loaded at run time beside the executable: the wave player and the
// audio libraries it brings.
namespace kelvaro {

// The module's file name without prefix and suffix, and its one exported function, which creates
// the player (owned by the caller) with the sound that stands in for an unplayable file.
inline constexpr char SoundModuleName[] = "kelvaro_sound";
inline constexpr char SoundModuleFactory[] = "kelvaroCreateSoundPlayer";
using SoundModuleFactoryFunction = SoundPlayer* (*)(const std::function<void()>& defaultSound);

} // namespace kelvaro
