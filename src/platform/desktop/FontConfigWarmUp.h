#pragma once

#include <thread>

namespace kelvaro {

// Reads the system's font configuration (Fontconfig's files and caches) on a thread of its own,
// started before the application object: the application waits for the display server most of
// the time it is being set up, and the first font the window asks for is then found at once
// instead of after those files are read. Where the system has no Fontconfig it does nothing.
// Destroying it waits for the thread.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

private:
    std::thread m_thread;
};

} // namespace kelvaro
