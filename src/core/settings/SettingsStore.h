#pragma once

#include <QString>

namespace kelvaro {

// One settings key with typed values: what the program needs of the registry
// (Windows) or the INI file (Linux). Reads tell a missing value from one stored
// with another type.
class SettingsStore {
public:
    enum class Read { Ok, Missing, WrongType };

    virtual ~SettingsStore() = default;

    virtual bool exists() const = 0;
    virtual Read readInt(const QString& name, qint32& value) const = 0;
    virtual Read readString(const QString& name, QString& value) const = 0;
    // Each write creates the key when it is missing; false when it cannot be written.
    virtual bool writeInt(const QString& name, qint32 value) = 0;
    virtual bool writeString(const QString& name, const QString& value) = 0;
    // Makes the written values durable; false when the key cannot be stored.
    virtual bool flush() = 0;
    // Deletes all the program's values. A port table kept beside them (the group
    // [Ports] of the INI file, which the program only reads) stays.
    virtual void removeKey() = 0;
    // Where the key lives and why it last failed to be stored, for the operator's message.
    virtual QString location() const { return {}; }
    virtual QString failure() const { return {}; }
};

} // namespace kelvaro
