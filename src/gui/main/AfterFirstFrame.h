#pragma once

#include <functional>

class QWidget;

namespace kelvaro {

// Runs `task` once, in the event loop turn after the window's first frame reached the screen
// (its first expose has been painted): work that the first window does not need waits for it.
// The window must not be shown yet.
void afterFirstFrame(QWidget* window, std::function<void()> task);

} // namespace kelvaro
