/*
 * Answers both kinds of export with a refusal text and leaves their data unused. Each goes through
 * refuse(), which builds the message with failure() and queues it, so the export call returns
 * before done runs.
 */
#include "office/UnavailableOfficePrograms.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace kelvaro {

UnavailableOfficePrograms::UnavailableOfficePrograms(QString systemName)
    : m_systemName(std::move(systemName))
{
}

void UnavailableOfficePrograms::exportWord(const WordJob& job, QObject* receiver, Done done)
{
    Q_UNUSED(job);
    refuse(QStringLiteral("Word"), receiver, std::move(done));
}

void UnavailableOfficePrograms::exportSheet(const QVector<QStringList>& cells, QObject* receiver, Done done)
{
    Q_UNUSED(cells);
    refuse(QStringLiteral("Excel"), receiver, std::move(done));
}

QString UnavailableOfficePrograms::failure(const QString& what) const
{
    return QStringLiteral("Der Export nach %1 ist unter %2 noch nicht verfügbar. Speichern Sie das "
                          "Protokoll als Text (.txt) oder CSV, das Tabellenkalkulation und Textverarbeitung "
                          "öffnen.")
        .arg(what, m_systemName);
}

void UnavailableOfficePrograms::refuse(const QString& what, QObject* receiver, Done done)
{
    // Like a real job: reported later on the GUI thread, and only while the receiver lives.
    const QString text = failure(what);
    // The receiver is the call's context, so Qt drops the call if the receiver is destroyed first.
    // The lambda holds its own copy of the text and does not touch this object, which may be gone
    // by then.
    QMetaObject::invokeMethod(
        receiver, [done = std::move(done), text] { done(text); }, Qt::QueuedConnection);
}

} // namespace kelvaro
