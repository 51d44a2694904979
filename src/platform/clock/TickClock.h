#pragma once

#include <QtGlobal>

namespace kelvaro {

// Milliseconds from a steady clock as a 32-bit count that wraps like the system
// tick count (after 49.7 days).
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual quint32 now() const = 0;
};

} // namespace kelvaro
