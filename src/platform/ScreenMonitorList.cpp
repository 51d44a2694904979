/*
 * Lists the geometry of the session's screens, the primary one first and the others in the order
 * Qt reports them; with no screen the list is empty.
 */
#include "ScreenMonitorList.h"

#include <QGuiApplication>
#include <QScreen>

namespace kelvaro {

QList<QRect> ScreenMonitorList::monitors() const
{
    QList<QRect> result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        result.append(primary->geometry());
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        if (screen != primary)
            result.append(screen->geometry());
    }
    return result;
}

} // namespace kelvaro
