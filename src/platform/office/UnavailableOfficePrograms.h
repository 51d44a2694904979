#pragma once

#include "office/OfficePrograms.h"

namespace kelvaro {

// The word processor and the spreadsheet where the program cannot reach them yet (Windows): every
// export ends at once with a message that says so; nothing is written.
class UnavailableOfficePrograms : public OfficePrograms {
public:
    explicit UnavailableOfficePrograms(QString systemName);

    void exportWord(const WordJob& job, QObject* receiver, Done done) override;
    void exportSheet(const QVector<QStringList>& cells, QObject* receiver, Done done) override;

    // "Der Export nach Word ist unter Windows noch nicht verfügbar." and the like.
    QString failure(const QString& what) const;

private:
    void refuse(const QString& what, QObject* receiver, Done done);

    QString m_systemName;
};

} // namespace kelvaro
