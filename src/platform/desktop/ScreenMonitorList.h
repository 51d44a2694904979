#pragma once

#include "Platform.h"

namespace kelvaro {

// The screens of the running session, the primary one first.
class ScreenMonitorList : public MonitorList {
public:
    QList<QRect> monitors() const override;
    QScreen* screenAt(int index) const override;
};

} // namespace kelvaro
