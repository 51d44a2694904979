#pragma once

#include "settings/SettingsStore.h"

#include <QSettings>
#include <QString>

namespace kelvaro {

// The settings key in the Windows registry: HKEY_CURRENT_USER\Software\<program title>. Registry
// values carry their type: a DWORD reads as an integer, a string value as a string, and either
// read of the other type, or of any other type, is a mistyped value.
class RegistrySettingsStore : public SettingsStore {
public:
    explicit RegistrySettingsStore(const QString& programTitle);

    // "HKEY_CURRENT_USER\Software\<title>"
    static QString keyPath(const QString& programTitle);

    bool exists() const override;
    Read readInt(const QString& name, qint32& value) const override;
    Read readString(const QString& name, QString& value) const override;
    bool writeInt(const QString& name, qint32 value) override;
    bool writeString(const QString& name, const QString& value) override;
    bool flush() override;
    void removeKey() override;
    QString location() const override { return m_path; }
    QString failure() const override { return m_failure; }

private:
    QString m_path;
    mutable QSettings m_settings;
    QString m_failure;
};

} // namespace kelvaro
