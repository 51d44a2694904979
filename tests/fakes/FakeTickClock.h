#pragma once

#include "Platform.h"

namespace kelvaro {

// A clock that moves only when the test says so.
class FakeTickClock : public TickClock {
public:
    quint32 now() const override { return m_now; }
    void set(quint32 ms) { m_now = ms; }
    void advance(quint32 ms) { m_now += ms; }

private:
    quint32 m_now = 1000000;
};

} // namespace kelvaro
