#pragma once

#include <QObject>

namespace kelvaro {

struct MainContext;

enum class Barrier { Start, Stop };

// The armed flags of the two light barriers and their LEDs: green while armed,
// red while not. The commands of a run arm and disarm them; F2 and F3 or a click
// on an LED toggle them.
class BarrierArming : public QObject {
    Q_OBJECT
public:
    explicit BarrierArming(MainContext& context, QObject* parent = nullptr);

    void SetBarrierArmed(Barrier barrier, bool armed);
    bool isArmed(Barrier barrier) const;
    void LockSTART1Click();
    void LockSTOP1Click();

signals:
    // The flag and the LED colour of `barrier` were set.
    void armedChanged(kelvaro::Barrier barrier);

private:
    MainContext& m_context;
};

} // namespace kelvaro
