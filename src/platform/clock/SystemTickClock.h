#pragma once

#include "Platform.h"

namespace kelvaro {

// Milliseconds of the monotonic clock since its reference (the system start on
// Linux), truncated to 32 bits like the system tick count: it never jumps with the
// wall clock and wraps after 49.7 days.
class SystemTickClock : public TickClock {
public:
    quint32 now() const override;
};

} // namespace kelvaro
