/*
 * Repeats a sound through the platform service; a count of 0 or below still plays it once.
 */
#include "main/MainContext.h"

namespace kelvaro {

void PlaySoundFile(MainContext& context, const QString& path, int count)
{
    if (!context.settings.Sound || path.isEmpty())
        return;
    for (int i = 1; i < count; ++i)
        context.platform.sound.play(path, true);
    context.platform.sound.play(path, false);
}

} // namespace kelvaro
