#pragma once

#include "settings/SettingsStore.h"

#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace kelvaro {

// The settings key as an INI file, by default $XDG_CONFIG_HOME/Software/<program
// title>.ini (~/.config/... when the variable is not set). INI texts carry no
// type: a value reads as an integer when its text is a whole decimal number in
// 32 bits, and as a string unless it is another stored type; a text with commas
// and no quotes, as a person types it, reads as that text. Writes
// are atomic; the file is only replaced by flush().
class IniSettingsStore : public SettingsStore {
public:
    explicit IniSettingsStore(const QString& programTitle);
    // The store in the given file, for tests and other places than the standard one.
    static std::unique_ptr<IniSettingsStore> atFile(const QString& filePath);
    ~IniSettingsStore() override;

    IniSettingsStore(const IniSettingsStore&) = delete;
    IniSettingsStore& operator=(const IniSettingsStore&) = delete;

    QString fileName() const;

    bool exists() const override;
    Read readInt(const QString& name, qint32& value) const override;
    Read readString(const QString& name, QString& value) const override;
    bool writeInt(const QString& name, qint32 value) override;
    bool writeString(const QString& name, const QString& value) override;
    bool flush() override;
    void removeKey() override;
    QString location() const override { return fileName(); }
    QString failure() const override { return m_failure; }

private:
    explicit IniSettingsStore(std::unique_ptr<QSettings> settings);
    // The text after "name=" as the file holds it, for a value QSettings took for a list.
    std::optional<QString> textInFile(const QString& name) const;
    std::optional<QString> valueText(const QString& name) const;

    std::unique_ptr<QSettings> m_settings;
    QString m_failure;
};

} // namespace kelvaro
