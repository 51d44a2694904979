/*
 * Turns system error numbers into text: two builders put the bare number into a fixed English
 * message, while serialErrorText groups numbers into short German causes. That function and
 * isNoSerialDevice exist once per system, because the same cause has different numbers on Windows
 * and Linux.
 */
#include "serial/SerialLines.h"

#include <cerrno>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kelvaro {

QString openPortMessage(int error)
{
    return QStringLiteral("Unable to open com port: %1").arg(error);
}

QString comStateMessage(int error)
{
    return QStringLiteral("Unable to set com state: %1").arg(error);
}

#ifdef Q_OS_WIN
QString serialErrorText(int error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("Gerät nicht vorhanden");
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
    case ERROR_GEN_FAILURE:
    case ERROR_BAD_COMMAND:
        return QStringLiteral("Gerät getrennt");
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
        return QStringLiteral("von einem anderen Programm belegt");
    case ERROR_INVALID_FUNCTION:
    case ERROR_INVALID_HANDLE:
    case ERROR_NOT_SUPPORTED:
        return QStringLiteral("keine Modemleitungen");
    // Kept apart from the group above: a port that refuses the settings is still a port, so
    // isNoSerialDevice gives false for this number.
    case ERROR_INVALID_PARAMETER:
        return QStringLiteral("Leitungseinstellung vom Treiber abgelehnt");
    default:
        return QStringLiteral("Fehler %1").arg(error);
    }
}

bool isNoSerialDevice(int error)
{
    return error == ERROR_INVALID_FUNCTION || error == ERROR_INVALID_HANDLE || error == ERROR_NOT_SUPPORTED;
}
#else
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
    // A number without a text of its own stays visible: ENAMETOOLONG, 36 on Linux, becomes "Fehler
    // 36".
    default:
        return QStringLiteral("Fehler %1").arg(error);
    }
}

// Narrower than the text "keine Modemleitungen": EINVAL gets that text too but gives false here.
bool isNoSerialDevice(int error)
{
    return error == ENOTTY;
}
#endif

} // namespace kelvaro
