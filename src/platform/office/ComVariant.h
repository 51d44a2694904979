#pragma once

#include <QString>
#include <QVariant>

#include <oaidl.h>

namespace kelvaro {

// One automation value (VARIANT) that frees what it holds: its string, its object.
class ComVariant {
public:
    ComVariant();
    // A string, a whole number, a truth value or a floating-point number; anything else is empty.
    explicit ComVariant(const QVariant& value);
    ComVariant(const ComVariant& other);
    ComVariant& operator=(const ComVariant& other);
    ~ComVariant();

    // An automation object, or nullptr.
    IDispatch* object() const;
    bool isObject() const { return object() != nullptr; }
    // The value as Qt's: strings, numbers, truth values; an object or an error is invalid.
    QVariant toQVariant() const;

    VARIANT* get() { return &m_value; }
    const VARIANT* get() const { return &m_value; }

private:
    VARIANT m_value;
};

} // namespace kelvaro
