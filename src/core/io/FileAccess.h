#pragma once

#include <QByteArray>
#include <QString>

namespace kelvaro {

// Whole-file reading and writing for the program's files.

// Writes the bytes to a temporary file beside the target, flushes it to the
// disk and only then puts it in the target's place: the file is written whole
// or not at all, and a failure leaves an existing file as it was. False, with
// the reason, when anything fails.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString& reason);

// Reads a whole file of at most maxBytes. False, with the reason, when it
// cannot be opened or read or is larger.
bool readWholeFile(const QString& path, qint64 maxBytes, QByteArray& bytes, QString& reason);

// The system's reason for a failed file operation (an errno value) in the
// operator's words, with a way out where there is one: a full disk, a
// read-only medium, missing rights on `path`'s folder.
QString systemReason(int error, const QString& path);

// Flushes what was written through the descriptor to the disk (fsync).
bool syncToDisk(int fd);

// Flushes the folder's entries (a renamed or created file) to the disk; a
// no-op where the system has no such thing.
void syncFolder(const QString& folder);

} // namespace kelvaro
