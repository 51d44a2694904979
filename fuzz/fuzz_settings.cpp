// The settings reading: an INI file of any content through the settings store into the record.
#include "settings/IniSettingsStore.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <unistd.h>

using namespace kelvaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One file per process, in memory where the system has a place for it.
    static const QString path
        = QDir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
              .filePath(QStringLiteral("kelvaro-fuzz-%1.ini").arg(::getpid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const auto store = IniSettingsStore::atFile(path);
    Settings settings = Settings::defaults(QStringLiteral("/media"));
    ReadSettings(*store, settings);
    return 0;
}
