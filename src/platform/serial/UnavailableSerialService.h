#pragma once

#include "serial/SerialLines.h"

namespace kelvaro {

// The serial lines where the program cannot drive them yet (Windows): no port is offered, and a
// barrier set up on a port says so in the window instead of waiting for a device forever.
class UnavailableSerialService : public SerialService {
public:
    explicit UnavailableSerialService(QString systemName);

    quint32 ScanComPorts() override { return 0; }
    QString deviceName(int portNumber) const override;
    // Never asked for: every port is unusable.
    std::unique_ptr<SerialLine> createLine(int portNumber) override;
    QString unusableReason(int portNumber) const override;

private:
    QString m_systemName;
};

} // namespace kelvaro
