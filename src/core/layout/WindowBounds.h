#pragma once

#include <QList>
#include <QRect>

#include <optional>

namespace kelvaro {

// The stored outer bounds of the main window, as far as they were read.
struct StoredBounds {
    std::optional<int> left;
    std::optional<int> top;
    int width = 0;
    int height = 0;
};

// Where the main window goes at start-up: the stored size, at least `minimum` and at most the
// desktop that is present (the bounding box of the monitors); the stored place where it was read
// (else `current`'s); and a window that would show too little of itself on every monitor moves
// to the top left of the first monitor (the primary one). Without monitors the size is only
// kept at its minimum.
QRect restoredWindowBounds(
    const StoredBounds& stored, const QPoint& current, const QSize& minimum, const QList<QRect>& monitors);

} // namespace kelvaro
