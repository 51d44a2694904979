#pragma once

#include <QString>

namespace kelvaro::barrierlink {

#ifndef Q_OS_WIN
// The folder of the simulated lines' endpoints, private to the user:
// $XDG_RUNTIME_DIR/kelvaro-barrier, or /tmp/kelvaro-barrier-<uid> without it.
// With `create` a missing folder is made with mode 0700. False with a reason
// when the folder is missing, or is not a folder owned by the user and closed
// to everyone else.
bool endpointFolder(bool create, QString& folder, QString& error);
QString endpointPath(const QString& folder, const QString& name);
#endif

// Where the simulated line `name` listens, as a name for QLocalServer and QLocalSocket: on Linux
// a socket in the private endpoint folder (the folder made with `create`), on Windows a named
// pipe of the user, "kelvaro-barrier-USER-NAME", which only the user may open. False with a
// reason when there is no private place for it.
bool endpoint(const QString& name, bool create, QString& endpoint, QString& error);

enum class Outcome { Ok, NoProgram, Refused };

// Sends one command line to the program that has the simulated line `name`
// open and waits up to `timeoutMs` for its one-line reply.
Outcome request(const QString& name, const QString& command, int timeoutMs, QString& reply);

// The tick clock of the program (milliseconds of the monotonic clock, 32 bits).
quint32 monotonicTick();

} // namespace kelvaro::barrierlink
