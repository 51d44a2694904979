#pragma once

#include "office/ComVariant.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace kelvaro {

// Late-bound calls into an automation object of another program (Word, Excel) by the names of its
// members, on a thread whose apartment is open (CoInitializeEx). The first failure is kept, in
// words for the operator with the program's own explanation and the error code, and every call
// after it is skipped: a sequence of calls is written straight down and checked once at its end.
class Automation {
public:
    using NamedArguments = QList<QPair<QString, QVariant>>;

    // The program's name for the messages ("Word", "Excel").
    explicit Automation(QString program);

    // Whether an automation object of that name is registered on this system.
    static bool registered(const QString& progId);

    // A new instance of the object.
    ComVariant create(const QString& progId);
    // The instance that is running, or an empty value (no failure) when none runs.
    ComVariant attach(const QString& progId);
    // A method; its result, empty when it has none.
    ComVariant call(const ComVariant& object, const QString& member, const QVariantList& arguments = {},
        const NamedArguments& named = {});
    // A property, read with its index arguments if it has any.
    ComVariant get(const ComVariant& object, const QString& member, const QVariantList& arguments = {});
    // A property, set with its index arguments if it has any.
    void put(const ComVariant& object, const QString& member, const QVariantList& arguments,
        const QVariant& value);

    bool failed() const { return !m_failure.isEmpty(); }
    QString failure() const { return m_failure; }

    // "Fehler 0x80020006: <the system's text>"
    static QString describe(long result);

private:
    ComVariant invoke(const ComVariant& object, const QString& member, unsigned short kind,
        const QVariantList& arguments, const NamedArguments& named, const QVariant* value);
    void fail(const QString& what, long result, const QString& detail = {});

    QString m_program;
    QString m_failure;
};

} // namespace kelvaro
