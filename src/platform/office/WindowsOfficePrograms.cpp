/*
 * Chooses a route for each export: the registered automation object, else LibreOffice, else a
 * refusal. An automated job runs on the apartment's thread while its receiver and callback wait in
 * m_waiting under a number; only that number and the failure text come back, queued to finish().
 * m_waiting and m_nextId have no lock, so exports must be called on this object's own thread.
 */
#include "office/WindowsOfficePrograms.h"

#include "office/Automation.h"
#include "office/LibreOfficeFinder.h"
#include "office/MicrosoftOffice.h"

#include <QMetaObject>

namespace kelvaro {

namespace {

// How long the end of the program waits for a Word or Excel job under way.
constexpr unsigned long FinishMs = 5000;

} // namespace

WindowsOfficePrograms::Setup WindowsOfficePrograms::systemSetup(const QString& programFolder)
{
    Setup setup;
    // The program ids keep their defaults here; whether they are registered is asked at each
    // export.
    setup.libreOffice = LibreOfficeBridge::systemSetup(programFolder);
    return setup;
}

// m_libreOffice reads m_setup because the parameter has been moved from by then; this relies on
// m_setup being declared before it.
WindowsOfficePrograms::WindowsOfficePrograms(Setup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_libreOffice(m_setup.libreOffice)
    , m_answers(std::make_shared<Answers>())
    , m_apartment(new ComApartment)
{
    m_answers->owner = this;
}

WindowsOfficePrograms::~WindowsOfficePrograms()
{
    {
        // automate() holds the same lock while it queues an answer, so after this block no further
        // call can be queued to this object. Those already queued are dropped by Qt when the
        // object goes.
        std::lock_guard lock(m_answers->mutex);
        m_answers->owner = nullptr;
    }
    // The program ends: a call that hangs in Word or Excel must not keep it from ending.
    if (m_apartment->finish(FinishMs))
        delete m_apartment;
}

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
    // Copied into the job, which runs on another thread and must not read m_setup.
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
    // Stored before the job is posted, so that finish() finds the entry however quickly the answer
    // comes.
    m_waiting.insert(id, { receiver, std::move(done) });
    // The job captures the shared Answers and not this: it can outlast the object, and the shared
    // pointer keeps the mutex alive for it.
    m_apartment->post([answers = m_answers, id, job = std::move(job)] {
        const QString failure = job();
        // Back on the GUI thread, while this object is there.
        std::lock_guard lock(answers->mutex);
        if (WindowsOfficePrograms* owner = answers->owner)
            QMetaObject::invokeMethod(
                owner, [owner, id, failure] { owner->finish(id, failure); }, Qt::QueuedConnection);
    });
}

void WindowsOfficePrograms::finish(quint64 id, const QString& failure)
{
    // The entry leaves the table before the callback runs, so done may start another export. A
    // receiver destroyed meanwhile has turned its QPointer null, and the answer is dropped.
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
