/*
 * Reads and writes the web group value by value; unlike ReadSettings, one unusable value does not
 * keep the others from being read.
 */
#include "WebSettings.h"

#include "SettingsStore.h"

namespace kelvaro {

namespace {
const QString EnabledKey = QStringLiteral("Web/Enabled");
const QString PortKey = QStringLiteral("Web/Port");
const QString InterfaceKey = QStringLiteral("Web/Interface");
} // namespace

void ReadWebSettings(const SettingsStore& store, WebSettings& web)
{
    qint32 value = 0;
    // Only 0 and 1 are accepted; another integer leaves Enabled as it was.
    if (store.readInt(EnabledKey, value) == SettingsStore::Read::Ok && (value == 0 || value == 1))
        web.Enabled = value == 1;
    if (store.readInt(PortKey, value) == SettingsStore::Read::Ok && value >= LowestWebPort
        && value <= HighestWebPort)
        web.Port = value;
    QString text;
    if (store.readString(InterfaceKey, text) == SettingsStore::Read::Ok)
        web.Interface = text.trimmed();
}

bool WriteWebSettings(SettingsStore& store, const WebSettings& web)
{
    // Stops at the first failed write and does not flush, so making the values durable is left to
    // the caller.
    return store.writeInt(EnabledKey, web.Enabled ? 1 : 0) && store.writeInt(PortKey, web.Port)
        && store.writeString(InterfaceKey, web.Interface);
}

} // namespace kelvaro
