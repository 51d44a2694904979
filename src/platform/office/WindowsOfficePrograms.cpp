#include "office/WindowsOfficePrograms.h"

#include "office/Automation.h"
#include "office/LibreOfficeFinder.h"
#include "office/MicrosoftOffice.h"

#include <QMetaObject>

namespace kelvaro {

WindowsOfficePrograms::Setup WindowsOfficePrograms::systemSetup(const QString& programFolder)
{
    Setup setup;
    setup.libreOffice = LibreOfficeBridge::systemSetup(programFolder);
    return setup;
}

WindowsOfficePrograms::WindowsOfficePrograms(Setup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_libreOffice(m_setup.libreOffice)
{
}

WindowsOfficePrograms::~WindowsOfficePrograms() = default;

QString WindowsOfficePrograms::nothingInstalled(
    const QString& what, const QString& office, const QString& libreOffice)
{
    return QStringLiteral("F\u00FCr den Export nach %1 wird Microsoft %2 oder LibreOffice %3 gebraucht; "
                          "keines von beiden ist auf diesem Rechner installiert. Installieren Sie eines "
                          "davon, oder speichern Sie das Protokoll als Text (.txt) oder CSV, das "
                          "Tabellenkalkulation und Textverarbeitung \u00F6ffnen.")
        .arg(what, office, libreOffice);
}

void WindowsOfficePrograms::exportWord(const WordJob& job, QObject* receiver, Done done)
{
    const QString progId = m_setup.wordProgId;
    if (Automation::registered(progId)) {
        automate(
            [job, progId] { return MicrosoftOffice::exportWord(job, progId); }, receiver, std::move(done));
    } else if (!m_setup.libreOffice.soffice.isEmpty()) {
        m_libreOffice.exportWord(job, receiver, std::move(done));
    } else {
        refuse(nothingInstalled(QStringLiteral("Word"), QStringLiteral("Word"), QStringLiteral("Writer")),
            receiver, std::move(done));
    }
}

void WindowsOfficePrograms::exportSheet(const QVector<QStringList>& cells, QObject* receiver, Done done)
{
    const QString progId = m_setup.excelProgId;
    if (Automation::registered(progId)) {
        automate([cells, progId] { return MicrosoftOffice::exportSheet(cells, progId); }, receiver,
            std::move(done));
    } else if (!m_setup.libreOffice.soffice.isEmpty()) {
        m_libreOffice.exportSheet(cells, receiver, std::move(done));
    } else {
        refuse(nothingInstalled(QStringLiteral("Excel"), QStringLiteral("Excel"), QStringLiteral("Calc")),
            receiver, std::move(done));
    }
}

void WindowsOfficePrograms::automate(std::function<QString()> job, QObject* receiver, Done done)
{
    const quint64 id = m_nextId++;
    m_waiting.insert(id, { receiver, std::move(done) });
    m_apartment.post([this, id, job = std::move(job)] {
        const QString failure = job();
        // Back on the GUI thread; this object outlives the thread that posts it.
        QMetaObject::invokeMethod(
            this, [this, id, failure] { finish(id, failure); }, Qt::QueuedConnection);
    });
}

void WindowsOfficePrograms::finish(quint64 id, const QString& failure)
{
    const Waiting waiting = m_waiting.take(id);
    if (waiting.receiver && waiting.done)
        waiting.done(failure);
}

void WindowsOfficePrograms::refuse(const QString& text, QObject* receiver, Done done)
{
    // Like a job that ran: reported later on the GUI thread, and only while the receiver lives.
    QMetaObject::invokeMethod(
        receiver, [done = std::move(done), text] { done(text); }, Qt::QueuedConnection);
}

} // namespace kelvaro
