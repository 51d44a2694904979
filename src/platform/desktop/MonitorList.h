#pragma once

#include <QList>
#include <QRect>

class QScreen;

namespace kelvaro {

// The screens the windows may go onto.
class MonitorList {
public:
    virtual ~MonitorList() = default;
    // The screens in the system's order, the primary one first, with their geometry.
    virtual QList<QRect> monitors() const = 0;
    // The system's screen at a position of that list, where there is one: a window
    // goes onto it before it takes the bounds (separate X screens all start at 0,0).
    virtual QScreen* screenAt(int index) const
    {
        Q_UNUSED(index);
        return nullptr;
    }
};

} // namespace kelvaro
