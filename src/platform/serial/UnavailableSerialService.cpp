/*
 * Answers for ports without opening a device: port numbers from 1 up still get a COMn name, while
 * createLine() yields null and unusableReason() builds the German text from port number and system
 * name.
 */
#include "serial/UnavailableSerialService.h"

namespace kelvaro {

UnavailableSerialService::UnavailableSerialService(QString systemName)
    : m_systemName(std::move(systemName))
{
}

QString UnavailableSerialService::deviceName(int portNumber) const
{
    return portNumber >= 1 ? QStringLiteral("COM%1").arg(portNumber) : QString();
}

std::unique_ptr<SerialLine> UnavailableSerialService::createLine(int portNumber)
{
    Q_UNUSED(portNumber);
    return nullptr;
}

QString UnavailableSerialService::unusableReason(int portNumber) const
{
    return QStringLiteral("Lichtschranken an COM%1 sind unter %2 noch nicht verfügbar")
        .arg(portNumber)
        .arg(m_systemName);
}

} // namespace kelvaro
