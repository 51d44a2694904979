/*
 * Both methods take their order from one helper, so a position in monitors() means the same screen
 * in screenAt() as long as the screens do not change in between.
 */
#include "desktop/ScreenMonitorList.h"

#include <QGuiApplication>
#include <QScreen>

namespace kelvaro {

namespace {

QList<QScreen*> orderedScreens()
{
    QList<QScreen*> result;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        result.append(primary);
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        if (screen != primary)
            result.append(screen);
    }
    return result;
}

} // namespace

QList<QRect> ScreenMonitorList::monitors() const
{
    QList<QRect> result;
    for (const QScreen* screen : orderedScreens())
        result.append(screen->geometry());
    return result;
}

QScreen* ScreenMonitorList::screenAt(int index) const
{
    const QList<QScreen*> screens = orderedScreens();
    // An index kept from an earlier list can lie past the end once a screen is unplugged.
    return index >= 0 && index < screens.size() ? screens[index] : nullptr;
}

} // namespace kelvaro
