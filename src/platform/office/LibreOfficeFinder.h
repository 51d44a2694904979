#pragma once

#include <QString>
#include <QStringList>

namespace kelvaro {

// Where LibreOffice is installed on Windows: its program folder with soffice.exe and the Python
// it brings along (python.exe, with the uno module), from the registry entries its installer
// writes, else from the usual folders.
class LibreOfficeFinder {
public:
    struct Found {
        QString soffice; // empty: not found
        QString python; // empty: not found beside it
    };

    // The registry values that name LibreOffice's program folder, in the order they are asked:
    // "HKEY_LOCAL_MACHINE\SOFTWARE\LibreOffice\UNO\InstallPath" and the like.
    static QStringList registryKeys();
    // The program folders where LibreOffice usually lies.
    static QStringList usualFolders();

    // The first folder with soffice.exe: those the registry names first, then the usual ones.
    static Found find(const QStringList& keys = registryKeys(), const QStringList& folders = usualFolders());
};

} // namespace kelvaro
