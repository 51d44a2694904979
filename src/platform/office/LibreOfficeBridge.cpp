/*
 * Queues office jobs and hands them one by one to a helper process: the request goes in as JSON on
 * its standard input, news and the reply come back as JSON lines on its output. run() queues,
 * startNext() starts the helper, takeNews() reads its lines, and finishCurrent() answers the
 * caller and starts the next job. A helper that breaks off or runs out of time leads to
 * finishCurrent() too, with a reply built here. Along the way the code tracks whether the office
 * belongs to this copy, since runNow() and killOffice() act on an owned one only.
 */
#include "office/LibreOfficeBridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#ifdef Q_OS_WIN
#include "office/LibreOfficeFinder.h"
#endif

namespace kelvaro {

namespace {

#ifndef Q_OS_WIN
// The first match wins, so the list is in order of preference. Empty entries are skipped because
// findExecutable() returns an empty path for a program it does not find.
QString firstExisting(const QStringList& candidates)
{
    for (const QString& path : candidates) {
        if (!path.isEmpty() && QFileInfo(path).isExecutable())
            return path;
    }
    return {};
}
#endif

QJsonArray toJson(const QVector<QStringList>& rows)
{
    QJsonArray array;
    for (const QStringList& row : rows)
        array.append(QJsonArray::fromStringList(row));
    return array;
}

// Has the shape of a failed reply from the helper, so failures found here pass through
// finishCurrent() and failureText() like the helper's own.
QJsonObject failure(const QString& step, const QString& error)
{
    return { { QStringLiteral("ok"), false }, { QStringLiteral("step"), step },
        { QStringLiteral("error"), error } };
}

// The helper's own step name for a missing uno module.
const QString MissingUno = QStringLiteral("uno");
// Marks failures already worded for the operator: failureText() returns their error text
// unchanged.
const QString Unreachable = QStringLiteral("unreachable");
// The helper's step for an office that did not start.
const QString StartStep = QStringLiteral("LibreOffice starten");

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

// A program that is not found leaves its path empty, which unavailable() turns into a message when
// a job is due. profileUrl stays empty too, so startNext() claims a slot.
LibreOfficeBridge::Setup LibreOfficeBridge::systemSetup(const QString& programFolder)
{
    Setup setup;
    setup.helper = QDir(programFolder).filePath(QStringLiteral("kelvaro-office.py"));
#ifdef Q_OS_WIN
    // LibreOffice brings its own Python with the uno module on Windows.
    const LibreOfficeFinder::Found found = LibreOfficeFinder::find();
    setup.soffice = found.soffice;
    setup.python = found.python;
#else
    setup.soffice = firstExisting({ QStandardPaths::findExecutable(QStringLiteral("soffice")),
        QStringLiteral("/usr/lib/libreoffice/program/soffice"),
        QStringLiteral("/opt/libreoffice/program/soffice") });
    // The distribution's own interpreter carries the uno module (Debian: python3-uno),
    // not one of a user's Python environments first in the search path.
    setup.python = firstExisting(
        { QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3")) });
#endif
    setup.pipe = pipeName();
    setup.stateFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/kelvaro/office");
    return setup;
}

QString LibreOfficeBridge::pipeName()
{
#ifdef Q_OS_WIN
    // A named pipe of the user's session: the process alone tells the copies apart.
    return QStringLiteral("kelvaro-%1").arg(QCoreApplication::applicationPid());
#else
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("WAYLAND_DISPLAY");
    // Characters other than ASCII letters and digits become underscores: display ":0" and process
    // 4242 give "kelvaro-_0-4242".
    for (QChar& c : display) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            c = QLatin1Char('_');
    }
    return QStringLiteral("kelvaro-%1-%2").arg(display).arg(QCoreApplication::applicationPid());
#endif
}

// m_records reads the folder from m_setup, because the parameter has been moved from by then. This
// needs m_setup declared before m_records in the class.
LibreOfficeBridge::LibreOfficeBridge(Setup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_records(m_setup.stateFolder)
{
}

LibreOfficeBridge::~LibreOfficeBridge()
{
    if (m_process) {
        // No report and no next job any more: the window that asked is gone, and the
        // operator chose not to wait for the job.
        disconnect(m_process, nullptr, this, nullptr);
        m_process->kill();
        m_process->waitForFinished(2000);
        QJsonObject reply;
        // The helper may have reported a new office just before it was killed. Its last lines are
        // read so that endOffice() below knows of that office.
        takeNews(*m_process, m_output, reply);
        takeOver(reply);
        delete m_process;
        m_process = nullptr;
    }
    m_queue.clear();
    endOffice();
}

QList<qint64> LibreOfficeBridge::endLeftovers() const
{
    return m_records.endLeftovers();
}

// The program paths are those found at setup and are not searched again; the helper file is looked
// for on each call. With several parts missing, the first one checked is named.
QString LibreOfficeBridge::unavailable() const
{
#ifdef Q_OS_WIN
    if (m_setup.soffice.isEmpty())
        return QStringLiteral("LibreOffice wurde nicht gefunden. Bitte installieren Sie LibreOffice "
                              "(mit Writer und Calc) von libreoffice.org.");
    if (m_setup.python.isEmpty())
        return QStringLiteral("Das Python von LibreOffice (python.exe im Programmordner von LibreOffice) "
                              "fehlt; es wird für die Verbindung gebraucht. Bitte installieren Sie "
                              "LibreOffice neu oder reparieren Sie die Installation.");
#else
    if (m_setup.soffice.isEmpty())
        return QStringLiteral("LibreOffice wurde nicht gefunden. Bitte installieren Sie LibreOffice "
                              "Writer und Calc (Debian: libreoffice-writer, libreoffice-calc).");
    if (m_setup.python.isEmpty())
        return QStringLiteral("Python 3 wurde nicht gefunden; es wird für die Verbindung zu "
                              "LibreOffice gebraucht (Debian: python3-uno).");
#endif
    if (!QFileInfo::exists(m_setup.helper))
        return QStringLiteral("Das Hilfsprogramm für LibreOffice fehlt: ") + m_setup.helper;
    return {};
}

QString LibreOfficeBridge::failureText(const QJsonObject& reply)
{
    if (reply.value(QStringLiteral("ok")).toBool())
        return {};
    const QString step = reply.value(QStringLiteral("step")).toString();
    const QString error = reply.value(QStringLiteral("error")).toString().trimmed();
    const QString cause = reply.value(QStringLiteral("cause")).toString();
    if (step == Unreachable)
        return error;
    if (step == MissingUno)
        return QStringLiteral("Die Python-Anbindung von LibreOffice fehlt (Debian: python3-uno).")
            + QStringLiteral("\n\nEinzelheiten: ") + error;
    // The cause in plain words first, the technical detail after it.
    QString text = !cause.isEmpty()
        ? cause
        : QStringLiteral("LibreOffice konnte den Schritt \u201E%1\u201C nicht ausf\u00FChren.").arg(step);
    // Both texts go into one arg() call: with two calls in a row, a "%2" inside the step would be
    // taken for a placeholder.
    if (!error.isEmpty())
        text += QStringLiteral("\n\nEinzelheiten (%1): %2").arg(step, error);
    return text;
}

// Called when a helper starts, not when its job is queued, because the profile, the ownership and
// the process number can change with the jobs before it. A field of the same name in the request
// is replaced.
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

// Turns the JSON reply into the text that Done expects; an empty text means success.
void LibreOfficeBridge::runDone(QObject* receiver, Done done, QJsonObject request, int rows)
{
    run(
        std::move(request), receiver,
        [done = std::move(done)](const QJsonObject& reply) { done(failureText(reply)); }, rows);
}

// Each CR LF in the text counts as one table row for the time limit.
void LibreOfficeBridge::exportWord(const WordJob& job, QObject* receiver, Done done)
{
    runDone(receiver, std::move(done),
        { { QStringLiteral("job"), QStringLiteral("word") }, { QStringLiteral("template"), job.templatePath },
            { QStringLiteral("text"), job.text }, { QStringLiteral("columns"), job.columns },
            { QStringLiteral("file"), job.fileName }, { QStringLiteral("mode"), job.keepOpen ? 0 : 1 } },
        int(job.text.count(QStringLiteral("\r\n"))));
}

void LibreOfficeBridge::exportSheet(const QVector<QStringList>& cells, QObject* receiver, Done done)
{
    runDone(receiver, std::move(done),
        { { QStringLiteral("job"), QStringLiteral("sheet") }, { QStringLiteral("rows"), toJson(cells) } },
        int(cells.size()));
}

void LibreOfficeBridge::run(QJsonObject request, QObject* receiver, Reply reply, int rows)
{
    m_queue.push_back({ std::move(request), receiver, std::move(reply), rows });
    if (!m_running)
        startNext();
}

void LibreOfficeBridge::startNext()
{
    if (m_queue.empty())
        return;
    // Set before the check below, so a job queued before the delayed failure arrives just waits.
    // Otherwise run() would start a second round for the same front job.
    m_running = true;
    const QString missing = unavailable();
    if (!missing.isEmpty()) {
        // Reported from the event loop, as a job that ran would be.
        QTimer::singleShot(0, this, [this, missing] { finishCurrent(failure(Unreachable, missing)); });
        return;
    }
    // Once profileUrl is filled, later jobs skip this and keep the slot. The two zeros in the
    // record mean that no office has been started yet.
    if (m_setup.profileUrl.isEmpty() && !m_setup.stateFolder.isEmpty()) {
        // This copy's own profile slot, claimed before its office starts.
        m_slot = m_records.freeSlot();
        m_setup.profileUrl = m_records.profileUrl(m_slot);
        m_records.write({ QCoreApplication::applicationPid(),
            OfficeLeftovers::processStart(QCoreApplication::applicationPid()), 0, 0, m_setup.pipe, m_slot });
    }
    m_output.clear();
    m_reply = {};
    m_timedOut = false;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // The timer is a child of the process object and is deleted with it, which is why the handlers
    // below only clear m_timeout.
    m_timeout = new QTimer(m_process);
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &LibreOfficeBridge::timedOut);
    connect(m_process, &QProcess::readyReadStandardOutput, this,
        [this] { takeNews(*m_process, m_output, m_reply); });
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus) {
        // A last line without its line end counts as well.
        m_output += m_process->readAllStandardOutput() + '\n';
        // If the output did end with a line end, the added one makes an empty line, which parses
        // to an empty object and is ignored.
        takeNews(*m_process, m_output, m_reply);
        const QByteArray errors = m_process->readAllStandardError().trimmed();
        QJsonObject reply = m_reply;
        // Checked first: a helper killed by the timeout usually leaves no reply and would
        // otherwise be reported as a broken connection.
        if (m_timedOut) {
            reply = failure(Unreachable,
                QStringLiteral("LibreOffice antwortet nicht; der Auftrag wurde nach %1 s abgebrochen.")
                    .arg(m_timeout->interval() / 1000));
        } else if (reply.isEmpty()) {
            // The end of the error output is kept, since a Python traceback names the exception in
            // its last lines.
            reply = failure(Unreachable,
                QStringLiteral(
                    "Die Verbindung zu LibreOffice ist abgebrochen.\n\nEinzelheiten (Ausgang %1): %2")
                    .arg(exitCode)
                    .arg(QString::fromLocal8Bit(errors.right(400))));
        }
        // Deleted later because this runs inside the process's own signal. The pointers are
        // cleared before finishCurrent(), which may start the next job and set them anew.
        m_process->deleteLater();
        m_process = nullptr;
        m_timeout = nullptr;
        finishCurrent(reply);
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A crash is followed by finished(), which completes the job. Completing it here as well
        // would take the next job off the queue unanswered.
        if (error != QProcess::FailedToStart)
            return;
        m_process->deleteLater();
        m_process = nullptr;
        m_timeout = nullptr;
        finishCurrent(failure(Unreachable,
            QStringLiteral("Python 3 für die Verbindung zu LibreOffice ließ sich nicht starten: ")
                + m_setup.python));
    });
    const Job& job = m_queue.front();
    const QByteArray input = QJsonDocument(withConnection(job.request)).toJson(QJsonDocument::Compact);
    m_process->start(m_setup.python, { m_setup.helper });
    m_process->write(input);
    // The channel closes once the request is written, so the helper sees the end of its input.
    m_process->closeWriteChannel();
    // With the default limits, a table of 500 rows gets 120000 + 500 * 40 = 140000 ms, and the
    // timeout message says 140 s.
    m_timeout->start(m_setup.timeoutMs + job.rows * m_setup.timeoutMsPerRow);
}

void LibreOfficeBridge::timedOut()
{
    // The helper and the office that hangs with it are ended: a later job starts afresh, and
    // no office of ours stays behind with a half-done document.
    m_timedOut = true;
    // The job is not completed here: the finished handler does that once the process has gone, and
    // finds m_timedOut set.
    m_process->kill();
    killOffice(false);
}

// Output arrives in pieces of any size, so only whole lines are taken and the rest stays in the
// buffer for the next call. News of a started office is acted on at once, before the job's reply,
// so that a timeout in between can still end that office. Lines that are not JSON objects are
// ignored.
void LibreOfficeBridge::takeNews(QProcess& process, QByteArray& buffer, QJsonObject& reply)
{
    buffer += process.readAllStandardOutput();
    for (;;) {
        const qsizetype end = buffer.indexOf('\n');
        if (end < 0)
            break;
        const QJsonObject line = QJsonDocument::fromJson(buffer.left(end)).object();
        buffer.remove(0, end + 1);
        if (line.contains(key("ok"))) {
            reply = line;
        } else if (line.contains(key("started"))) {
            // An office of ours launched (or handed over to one that is not ours).
            if (line.value(key("started")).toBool()) {
                m_ownsOffice = true;
                // The process number is kept together with the process's start, because systems
                // reuse the numbers of ended processes.
                m_officePid = qint64(line.value(key("officePid")).toDouble());
                m_officeStart = OfficeLeftovers::processStart(m_officePid);
                m_records.write({ QCoreApplication::applicationPid(),
                    OfficeLeftovers::processStart(QCoreApplication::applicationPid()), m_officePid,
                    m_officeStart, m_setup.pipe, m_slot });
            } else {
                forgetOffice();
            }
        } else if (line.value(key("asking")).toBool()) {
            m_asking = true;
        }
    }
}

// Takes in what the final reply itself says about the office, as takeNews() only stores a line
// with "ok". "started" comes before "ended", so a reply that holds both leaves no office owned.
void LibreOfficeBridge::takeOver(const QJsonObject& reply)
{
    if (reply.value(QStringLiteral("started")).toBool() && !m_ownsOffice) {
        m_ownsOffice = true;
        m_officePid = qint64(reply.value(QStringLiteral("officePid")).toDouble());
        m_officeStart = OfficeLeftovers::processStart(m_officePid);
    }
    if (reply.value(QStringLiteral("ended")).toBool())
        forgetOffice();
}

// Clears the ownership only. m_officePid and m_officeStart keep their values, which endOffice()
// needs for an office that has just reported its end. The record is rewritten without an office
// but still holds the slot.
void LibreOfficeBridge::forgetOffice()
{
    m_ownsOffice = false;
    m_records.write({ QCoreApplication::applicationPid(),
        OfficeLeftovers::processStart(QCoreApplication::applicationPid()), 0, 0, m_setup.pipe, m_slot });
}

void LibreOfficeBridge::killOffice(bool wait)
{
    if (!m_ownsOffice)
        return;
    OfficeLeftovers::endProcessGroup(m_officePid, m_officeStart, wait);
    forgetOffice();
}

void LibreOfficeBridge::finishCurrent(const QJsonObject& reply)
{
    takeOver(reply);
    // Cleared, and the job taken off the queue, before any reply is given: a reply may call run(),
    // which then starts the next job directly.
    m_running = false;
    std::deque<Job> done;
    done.push_back(std::move(m_queue.front()));
    m_queue.pop_front();
    // The jobs that waited for an office that did not start are told the same at once,
    // not made to wait for another start.
    if (reply.value(QStringLiteral("step")).toString() == StartStep) {
        while (!m_queue.empty()) {
            done.push_back(std::move(m_queue.front()));
            m_queue.pop_front();
        }
    }
    for (Job& job : done) {
        // The pointer turns null when the receiver is deleted, and its reply is then dropped,
        // since it may refer to the deleted object.
        if (job.receiver)
            job.reply(reply);
    }
    // A reply may already have started the next job through run(); starting again would run two
    // helpers for the same front job.
    if (!m_running)
        startNext();
}

// Blocks the caller instead of using signals, so it also works in the destructor, where no event
// loop brings them. With no office of ours there is nothing to do, which counts as success.
bool LibreOfficeBridge::runNow(const QString& job, int waitMs)
{
    if (!m_ownsOffice || !unavailable().isEmpty())
        return true;
    QProcess process;
    process.start(m_setup.python, { m_setup.helper });
    process.write(
        QJsonDocument(withConnection({ { QStringLiteral("job"), job } })).toJson(QJsonDocument::Compact));
    process.closeWriteChannel();
    QByteArray buffer;
    QJsonObject reply;
    QElapsedTimer waited;
    waited.start();
    bool finished = false;
    // Read as it comes: an office that asks the operator is not waited for.
    while (!finished && !m_asking && waited.elapsed() < waitMs) {
        // waitForFinished() also returns false for a process that never started or has already
        // ended; the state check keeps such a one from using up the whole wait.
        finished = process.waitForFinished(100) || process.state() == QProcess::NotRunning;
        takeNews(process, buffer, reply);
    }
    if (!finished) {
        process.kill();
        process.waitForFinished(2000);
    }
    buffer += process.readAllStandardOutput() + '\n';
    takeNews(process, buffer, reply);
    takeOver(reply);
    // A helper that had to be killed counts as failed, even if it had already written a good
    // reply.
    return finished && reply.value(QStringLiteral("ok")).toBool();
}

// The result is not needed: if the office ended, takeOver() has already given it up, and otherwise
// it stays ours for the next job.
void LibreOfficeBridge::release()
{
    runNow(QStringLiteral("release"), 30000);
}

void LibreOfficeBridge::endOffice()
{
    // Reset so that a question from an earlier job does not stop the wait in runNow() before it
    // begins.
    m_asking = false;
    const bool answered = runNow(QStringLiteral("end"), 20000);
    // Ownership shows the outcome: takeOver() clears it when the helper reports the end, so an
    // office still owned here is still running or did not answer.
    if (m_ownsOffice && !m_asking) {
        // It did not answer, or did not end: it is ended by force.
        killOffice(true);
    } else if (m_ownsOffice) {
        // It asks the operator about a changed document and ends after the answer.
        forgetOffice();
    } else if (answered) {
        // Ended: its process goes a moment later; forced if it hangs on the way out.
        OfficeLeftovers::endProcessGroup(m_officePid, m_officeStart, true);
    }
    // Comes last because forgetOffice(), reached on the ways above, writes the record again.
    m_records.remove(m_setup.pipe);
}

} // namespace kelvaro
