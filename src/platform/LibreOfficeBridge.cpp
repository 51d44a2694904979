/*
 * Exports to LibreOffice through a Python helper, with a new process for each job that reads one
 * JSON request from stdin and answers with one JSON object on stdout. Jobs wait in a queue whose
 * front is the one in progress; finishCurrent takes it off, reports to its receiver and starts the
 * next. Failures on this side are put into the same form as the helper's replies, so failureText
 * serves both. Replies also tell whether an office was started or ended; that state goes into
 * later requests and lets the destructor end an office it owns.
 */
#include "LibreOfficeBridge.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace kelvaro {

namespace {

// The order of the candidates is their priority. findExecutable gives an empty string when it
// finds nothing, so empty entries are skipped; an empty result is what unavailable later reports.
QString firstExisting(const QStringList& candidates)
{
    for (const QString& path : candidates) {
        if (!path.isEmpty() && QFileInfo(path).isExecutable())
            return path;
    }
    return {};
}

QJsonArray toJson(const QVector<QStringList>& rows)
{
    QJsonArray array;
    for (const QStringList& row : rows)
        array.append(QJsonArray::fromStringList(row));
    return array;
}

QJsonObject failure(const QString& step, const QString& error)
{
    return { { QStringLiteral("ok"), false }, { QStringLiteral("step"), step },
        { QStringLiteral("error"), error } };
}

// The helper's own step name for a missing uno module.
const QString MissingUno = QStringLiteral("uno");
// Marks failures found on this side. Their text is already complete for the operator, so
// failureText passes it on unchanged.
const QString Unreachable = QStringLiteral("unreachable");

} // namespace

LibreOfficeBridge::Setup LibreOfficeBridge::systemSetup(const QString& programFolder)
{
    Setup setup;
    setup.helper = QDir(programFolder).filePath(QStringLiteral("kelvaro-office.py"));
#ifdef Q_OS_WIN
    const QString office = QStringLiteral("C:/Program Files/LibreOffice/program/");
    setup.soffice = firstExisting({ QStandardPaths::findExecutable(QStringLiteral("soffice")),
        office + QStringLiteral("soffice.exe") });
    // LibreOffice brings its own Python with the uno module on Windows.
    const QString officeFolder = QFileInfo(setup.soffice).absolutePath();
    setup.python = firstExisting({ officeFolder + QStringLiteral("/python.exe") });
#else
    setup.soffice = firstExisting({ QStandardPaths::findExecutable(QStringLiteral("soffice")),
        QStringLiteral("/usr/lib/libreoffice/program/soffice"),
        QStringLiteral("/opt/libreoffice/program/soffice") });
    // The distribution's own interpreter carries the uno module (Debian: python3-uno),
    // not one of a user's Python environments first in the search path.
    setup.python = firstExisting(
        { QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3")) });
#endif
    return setup;
}

LibreOfficeBridge::LibreOfficeBridge(Setup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
{
}

LibreOfficeBridge::~LibreOfficeBridge()
{
    if (m_process) {
        // No report and no next job any more: the window that asked is gone.
        disconnect(m_process, nullptr, this, nullptr);
        // A running export gets up to 30 seconds to finish before it is killed.
        if (!m_process->waitForFinished(30000))
            m_process->kill();
        // The finished handler is disconnected, so the reply is read here. It may say that this
        // very job started an office, which release must know in order to end it.
        const QJsonObject reply = QJsonDocument::fromJson(m_process->readAllStandardOutput()).object();
        takeOver(reply);
        // After a kill the process needs a moment to end; a QProcess should not be deleted while
        // its program runs.
        m_process->waitForFinished(2000);
        delete m_process;
        m_process = nullptr;
    }
    // Jobs still waiting are dropped without a reply.
    m_queue.clear();
    release();
}

QString LibreOfficeBridge::unavailable() const
{
    if (m_setup.soffice.isEmpty())
        return QStringLiteral("LibreOffice wurde nicht gefunden. Bitte installieren Sie LibreOffice "
                              "Writer und Calc (Debian: libreoffice-writer, libreoffice-calc).");
    if (m_setup.python.isEmpty())
        return QStringLiteral("Python 3 wurde nicht gefunden; es wird für die Verbindung zu "
                              "LibreOffice gebraucht (Debian: python3-uno).");
    // The two program paths were found once in systemSetup, while the helper's presence is checked
    // at each call.
    if (!QFileInfo::exists(m_setup.helper))
        return QStringLiteral("Das Hilfsprogramm für LibreOffice fehlt: ") + m_setup.helper;
    return {};
}

QString LibreOfficeBridge::failureText(const QJsonObject& reply)
{
    // A reply without "ok" reads as false here and so counts as a failure.
    if (reply.value(QStringLiteral("ok")).toBool())
        return {};
    const QString step = reply.value(QStringLiteral("step")).toString();
    const QString error = reply.value(QStringLiteral("error")).toString();
    if (step == Unreachable)
        return error;
    if (step == MissingUno)
        return QStringLiteral("Die Python-Anbindung von LibreOffice fehlt (Debian: python3-uno): ") + error;
    QString text = QStringLiteral("LibreOffice: Schritt \u201E%1\u201C fehlgeschlagen.").arg(step);
    if (!error.isEmpty())
        text += QLatin1Char('\n') + error;
    return text;
}

// Each helper process starts without memory of the last one, so every request carries the
// connection and the office's ownership in full.
QJsonObject LibreOfficeBridge::withConnection(QJsonObject request) const
{
    request.insert(QStringLiteral("pipe"), m_setup.pipe);
    request.insert(QStringLiteral("soffice"), m_setup.soffice);
    request.insert(QStringLiteral("headless"), m_setup.headless);
    request.insert(QStringLiteral("profile"), m_setup.profileUrl);
    request.insert(QStringLiteral("owned"), m_ownsOffice);
    request.insert(QStringLiteral("officePid"), m_officePid);
    return request;
}

void LibreOfficeBridge::runDone(QObject* receiver, Done done, QJsonObject request)
{
    // Adapts a callback that wants only an error text to the queue's JSON replies; an empty text
    // means success.
    run(std::move(request), receiver,
        [done = std::move(done)](const QJsonObject& reply) { done(failureText(reply)); });
}

void LibreOfficeBridge::exportWord(const WordJob& job, QObject* receiver, Done done)
{
    // The helper gets keepOpen as a number, 0 for true and 1 for false.
    runDone(receiver, std::move(done),
        { { QStringLiteral("job"), QStringLiteral("word") }, { QStringLiteral("template"), job.templatePath },
            { QStringLiteral("text"), job.text }, { QStringLiteral("columns"), job.columns },
            { QStringLiteral("file"), job.fileName }, { QStringLiteral("mode"), job.keepOpen ? 0 : 1 } });
}

void LibreOfficeBridge::exportSheet(const QVector<QStringList>& cells, QObject* receiver, Done done)
{
    runDone(receiver, std::move(done),
        { { QStringLiteral("job"), QStringLiteral("sheet") }, { QStringLiteral("rows"), toJson(cells) } });
}

void LibreOfficeBridge::run(QJsonObject request, QObject* receiver, Reply reply)
{
    // Appended before the test, so a job that finds another one running simply waits its turn.
    m_queue.push_back({ std::move(request), receiver, std::move(reply) });
    if (!m_running)
        startNext();
}

void LibreOfficeBridge::startNext()
{
    if (m_queue.empty())
        return;
    // Set before the check below as well: the report of a missing program comes later from the
    // event loop, and a run called in between must only queue.
    m_running = true;
    const QString missing = unavailable();
    if (!missing.isEmpty()) {
        // Reported from the event loop, as a job that ran would be.
        QTimer::singleShot(0, this, [this, missing] { finishCurrent(failure(Unreachable, missing)); });
        return;
    }
    m_process = new QProcess(this);
    // Messages on stderr must not mix with the JSON on stdout, or the reply could not be parsed.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // A child of the process, so it is deleted with it and the handlers only have to clear the
    // pointer.
    m_timeout = new QTimer(m_process);
    m_timeout->setSingleShot(true);
    // The kill does not finish the job itself; it leads to the finished handler, which builds the
    // reply.
    connect(m_timeout, &QTimer::timeout, m_process, [this] { m_process->kill(); });
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        const QByteArray output = m_process->readAllStandardOutput();
        const QByteArray errors = m_process->readAllStandardError().trimmed();
        QJsonParseError parse;
        QJsonObject reply = QJsonDocument::fromJson(output, &parse).object();
        // A readable, non-empty reply is used whatever the exit code. Otherwise the end of stderr
        // goes into the message, where Python names the error.
        if (parse.error != QJsonParseError::NoError || reply.isEmpty()) {
            // The single-shot timer is inactive once it has fired. A helper that crashes by itself
            // leaves it active and is reported as a broken connection instead.
            const bool timedOut = !m_timeout->isActive() && status == QProcess::CrashExit;
            reply = failure(Unreachable,
                timedOut ? QStringLiteral("LibreOffice antwortet nicht.")
                         : QStringLiteral("Die Verbindung zu LibreOffice ist abgebrochen (Ausgang %1).\n%2")
                               .arg(exitCode)
                               .arg(QString::fromLocal8Bit(errors.right(400))));
        }
        // This runs inside the process's own signal, so it is deleted later. The pointers are
        // cleared first because finishCurrent may start the next job and set them anew.
        m_process->deleteLater();
        m_process = nullptr;
        m_timeout = nullptr;
        finishCurrent(reply);
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that fails to start emits no finished signal, so the job ends here. After a
        // crash finished still follows, and handling it here too would finish two jobs.
        if (error != QProcess::FailedToStart)
            return;
        m_process->deleteLater();
        m_process = nullptr;
        m_timeout = nullptr;
        finishCurrent(failure(Unreachable,
            QStringLiteral("Python 3 für die Verbindung zu LibreOffice ließ sich nicht starten: ")
                + m_setup.python));
    });
    // Built only now and not in run, so that it carries the ownership and process id left by the
    // jobs before it.
    const QByteArray input
        = QJsonDocument(withConnection(m_queue.front().request)).toJson(QJsonDocument::Compact);
    m_process->start(m_setup.python, { m_setup.helper });
    m_process->write(input);
    // The helper sees the end of its input once the buffered request has been written.
    m_process->closeWriteChannel();
    m_timeout->start(m_setup.timeoutMs);
}

void LibreOfficeBridge::takeOver(const QJsonObject& reply)
{
    // A reply without "started" leaves the ownership as it was, since a later job may use the
    // office an earlier one started.
    if (reply.value(QStringLiteral("started")).toBool()) {
        m_ownsOffice = true;
        m_officePid = qint64(reply.value(QStringLiteral("officePid")).toDouble());
    }
    if (reply.value(QStringLiteral("ended")).toBool())
        m_ownsOffice = false;
}

void LibreOfficeBridge::finishCurrent(const QJsonObject& reply)
{
    // Comes before the next start, whose request must already name the office this job started.
    takeOver(reply);
    m_running = false;
    // Taken off the queue before the callback, which may call run itself. If A's callback adds C
    // while B waits, run starts B at once, and the test below keeps B from being started twice.
    Job job = std::move(m_queue.front());
    m_queue.pop_front();
    // With the receiver gone the result is dropped, but the queue goes on.
    if (job.receiver)
        job.reply(reply);
    if (!m_running)
        startNext();
}

void LibreOfficeBridge::release()
{
    // An office not started through the helper is left running.
    if (!m_ownsOffice || !unavailable().isEmpty())
        return;
    // Waits in place instead of using the queue, because the destructor calls this and no later
    // event could reach the object.
    QProcess process;
    process.start(m_setup.python, { m_setup.helper });
    process.write(QJsonDocument(withConnection({ { QStringLiteral("job"), QStringLiteral("release") } }))
                      .toJson(QJsonDocument::Compact));
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(2000);
        return;
    }
    takeOver(QJsonDocument::fromJson(process.readAllStandardOutput()).object());
}

} // namespace kelvaro
