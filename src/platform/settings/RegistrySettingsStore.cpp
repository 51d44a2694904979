/*
 * Reads and writes one registry key through QSettings and checks the type of a value before
 * handing it out. Both reads first ask whether the name is there, then look at the stored type,
 * and set the caller's variable only when they return Ok. A write returns just whether QSettings
 * can write to the key; errors are collected by flush(), which alone sets or clears the failure
 * text.
 */
#include "settings/RegistrySettingsStore.h"

#include <QVariant>

namespace kelvaro {

namespace {

// A 64-bit number is refused here, so readInt() reports WrongType and its cast never drops high
// bits.
bool isWholeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        return true;
    default:
        return false;
    }
}

} // namespace

QString RegistrySettingsStore::keyPath(const QString& programTitle)
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\") + programTitle;
}

RegistrySettingsStore::RegistrySettingsStore(const QString& programTitle)
    : m_path(keyPath(programTitle))
    , m_settings(m_path, QSettings::NativeFormat)
{
    m_settings.setFallbacksEnabled(false);
}

// A key without values and subkeys counts as absent, while one left with just a subkey after
// removeKey() still exists.
bool RegistrySettingsStore::exists() const
{
    return !m_settings.childKeys().isEmpty() || !m_settings.childGroups().isEmpty();
}

SettingsStore::Read RegistrySettingsStore::readInt(const QString& name, qint32& value) const
{
    if (!m_settings.contains(name))
        return Read::Missing;
    const QVariant stored = m_settings.value(name);
    if (!isWholeNumber(stored))
        return Read::WrongType;
    // A stored 4294967295 has all 32 bits set and comes out as -1.
    value = static_cast<qint32>(stored.toLongLong()); // a DWORD holds the 32 bits as they are
    return Read::Ok;
}

SettingsStore::Read RegistrySettingsStore::readString(const QString& name, QString& value) const
{
    if (!m_settings.contains(name))
        return Read::Missing;
    const QVariant stored = m_settings.value(name);
    if (stored.typeId() != QMetaType::QString)
        return Read::WrongType;
    value = stored.toString();
    return Read::Ok;
}

bool RegistrySettingsStore::writeInt(const QString& name, qint32 value)
{
    m_settings.setValue(name, value);
    return m_settings.isWritable();
}

bool RegistrySettingsStore::writeString(const QString& name, const QString& value)
{
    m_settings.setValue(name, value);
    return m_settings.isWritable();
}

bool RegistrySettingsStore::flush()
{
    m_settings.sync();
    m_failure.clear();
    if (m_settings.status() == QSettings::NoError)
        return true;
    m_failure = QStringLiteral("Der Registrierungsschlüssel kann nicht geschrieben werden.");
    return false;
}

void RegistrySettingsStore::removeKey()
{
    // Subkeys (a port table written by hand, like the INI file's [Ports]) are no values of the
    // program and stay; so does the key while it holds one.
    for (const QString& name : m_settings.childKeys())
        m_settings.remove(name);
    m_settings.sync();
}

} // namespace kelvaro
