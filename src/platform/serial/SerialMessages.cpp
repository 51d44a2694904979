#include "serial/SerialLines.h"

#include <cerrno>

namespace kelvaro {

QString openPortMessage(int error)
{
    return QStringLiteral("Unable to open com port: %1").arg(error);
}

QString comStateMessage(int error)
{
    return QStringLiteral("Unable to set com state: %1").arg(error);
}

QString serialErrorText(int error)
{
    switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return QStringLiteral("Gerät nicht vorhanden");
    case EIO:
        return QStringLiteral("Gerät getrennt");
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Berechtigung (Gruppe dialout?)");
    case EBUSY:
    case EADDRINUSE:
        return QStringLiteral("von einem anderen Programm belegt");
    case ENOTTY:
    case EINVAL:
        return QStringLiteral("keine Modemleitungen");
    default:
        return QStringLiteral("Fehler %1").arg(error);
    }
}

} // namespace kelvaro
