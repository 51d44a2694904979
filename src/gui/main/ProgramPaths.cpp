#include "main/ProgramPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelvaro {

namespace {

// The executable's path with its extension replaced (or added, where it has none).
QString besideExecutable(const QString& executable, const QString& extension)
{
    const QFileInfo info(executable);
    return info.dir().filePath(info.completeBaseName() + extension);
}

} // namespace

ProgramPaths ProgramPaths::forExecutable(const QString& executablePath)
{
    const QFileInfo info(executablePath);
    ProgramPaths paths;
    paths.executable = info.absoluteFilePath();
    paths.title = info.completeBaseName();
    paths.programFolder = info.absolutePath();
    // The build tree and an installation both keep the program in lib/kelvaro
    // and the shared data in share/kelvaro.
    paths.dataFolder = QDir::cleanPath(paths.programFolder + QStringLiteral("/../../share/kelvaro"));
    return paths;
}

QString ProgramPaths::helpFile() const
{
    return besideExecutable(executable, QStringLiteral("-hilfe.html"));
}

QString ProgramPaths::wordTemplate() const
{
    return besideExecutable(executable, QStringLiteral(".doc"));
}

QString dialogStartFolder(const QString& lastUsed)
{
    if (!lastUsed.isEmpty() && QFileInfo(lastUsed).isDir())
        return lastUsed;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

} // namespace kelvaro
