// The entry point of the sound module: the program loads it after its window is on screen, so
// the audio libraries cost nothing on the way to the first window.
#include "sound/SoundModule.h"
#include "sound/module/WaveSoundPlayer.h"

extern "C" Q_DECL_EXPORT kelvaro::SoundPlayer* kelvaroCreateSoundPlayer(
    const std::function<void()>& defaultSound)
{
    return new kelvaro::WaveSoundPlayer(defaultSound);
}
