/*
 * Gathers candidate folders, those named in the registry first and the usual ones after them, and
 * returns the first that holds soffice.exe as a file. registryKeys() and usualFolders() only
 * supply the default arguments of find(), so a caller can pass lists of its own. An entry is no
 * more than a hint: one that points to a folder without the file is passed over for the next.
 */
#include "office/LibreOfficeFinder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kelvaro {

namespace {

// A registry key's own (default) value, seen as a 64-bit or a 32-bit program would.
QString defaultValue(const QString& key, QSettings::Format view)
{
    const QSettings settings(key, view);
    // QSettings reads a registry key's unnamed value as "Default"; a missing key gives an empty
    // string, which find() skips.
    return settings.value(QStringLiteral("Default")).toString();
}

} // namespace

QStringList LibreOfficeFinder::registryKeys()
{
    const QString key = QStringLiteral("\\SOFTWARE\\LibreOffice\\UNO\\InstallPath");
    return { QStringLiteral("HKEY_LOCAL_MACHINE") + key, QStringLiteral("HKEY_CURRENT_USER") + key };
}

QStringList LibreOfficeFinder::usualFolders()
{
    QStringList folders;
    // In a 32-bit process ProgramFiles names the x86 folder, while ProgramW6432 still names the
    // 64-bit one.
    for (const char* variable : { "ProgramFiles", "ProgramW6432", "ProgramFiles(x86)" }) {
        const QString root = qEnvironmentVariable(variable);
        if (!root.isEmpty())
            folders << QDir::fromNativeSeparators(root) + QStringLiteral("/LibreOffice/program");
    }
    folders << QStringLiteral("C:/Program Files/LibreOffice/program");
    folders.removeDuplicates();
    return folders;
}

LibreOfficeFinder::Found LibreOfficeFinder::find(const QStringList& keys, const QStringList& folders)
{
    QStringList candidates;
    for (const QString& key : keys) {
        // A 64-bit LibreOffice writes the 64-bit view, a 32-bit one the 32-bit view.
        for (const QSettings::Format view : { QSettings::Registry64Format, QSettings::Registry32Format }) {
            const QString folder = defaultValue(key, view);
            if (!folder.isEmpty())
                candidates << QDir::fromNativeSeparators(folder);
        }
    }
    candidates << folders;
    for (const QString& folder : std::as_const(candidates)) {
        const QDir dir(folder);
        const QString soffice = dir.filePath(QStringLiteral("soffice.exe"));
        if (!QFileInfo(soffice).isFile())
            continue;
        // A missing python.exe does not continue the search: python just stays empty.
        const QString python = dir.filePath(QStringLiteral("python.exe"));
        return { soffice, QFileInfo(python).isFile() ? python : QString() };
    }
    return {};
}

} // namespace kelvaro
