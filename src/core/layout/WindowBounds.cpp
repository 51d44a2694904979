#include "WindowBounds.h"

#include <algorithm>

namespace kelvaro {

namespace {

// How much of the window must lie on a monitor for the operator to reach its title bar.
constexpr int VisibleWidth = 100;
constexpr int VisibleHeight = 30;

} // namespace

QRect restoredWindowBounds(
    const StoredBounds& stored, const QPoint& current, const QSize& minimum, const QList<QRect>& monitors)
{
    int width = std::max(stored.width, minimum.width());
    int height = std::max(stored.height, minimum.height());
    QRect desktop;
    for (const QRect& monitor : monitors)
        desktop = desktop.united(monitor);
    if (!desktop.isEmpty()) {
        width = std::max(std::min(width, desktop.width()), minimum.width());
        height = std::max(std::min(height, desktop.height()), minimum.height());
    }
    QRect bounds(stored.left.value_or(current.x()), stored.top.value_or(current.y()), width, height);
    if (monitors.isEmpty())
        return bounds;
    const QRect titleBar(bounds.left(), bounds.top(), bounds.width(), VisibleHeight);
    const bool reachable = std::any_of(monitors.cbegin(), monitors.cend(), [&](const QRect& monitor) {
        const QRect seen = monitor.intersected(titleBar);
        return seen.width() >= std::min(VisibleWidth, bounds.width()) && seen.height() >= VisibleHeight;
    });
    if (!reachable)
        bounds.moveTopLeft(monitors.first().topLeft());
    return bounds;
}

} // namespace kelvaro
