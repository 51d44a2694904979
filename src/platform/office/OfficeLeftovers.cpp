/*
 * Remembers across program runs, in one JSON file per pipe, which office belongs to which program
 * process, and ends offices whose program is gone. A process is known by its id together with its
 * start value, because the system reuses ids; runs() makes that test. The files are read afresh on
 * each call and nothing is cached. freeSlot() reserves nothing: a slot counts as used only once
 * write() has stored a record with it and one of the record's processes runs.
 */
#include "office/OfficeLeftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <csignal>
#endif
#ifdef Q_OS_WIN
#include <windows.h>

#include <tlhelp32.h>
#endif

namespace kelvaro {

namespace {

constexpr int ForceAfterMs = 3000;

// A missing or non-numeric field reads as 0, which runs() counts as not running.
qint64 number(const QJsonObject& object, const char* key)
{
    return qint64(object.value(QLatin1String(key)).toDouble());
}

// The test for start != 0 is needed because processStart() returns 0 for a process that is gone: a
// record with pid 4711 and start 0 would otherwise match once 4711 has ended.
bool runs(qint64 pid, qint64 start)
{
    return pid > 0 && start != 0 && OfficeLeftovers::processStart(pid) == start;
}

#ifdef Q_OS_WIN
// The process and those it started, and theirs in turn (soffice.exe starts soffice.bin): a child
// counts only when it started after its parent, so a reused process id is not taken for one.
QList<qint64> processTree(qint64 pid, qint64 start)
{
    QList<QPair<qint64, qint64>> tree { { pid, start } };
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot != INVALID_HANDLE_VALUE) {
        QList<QPair<qint64, qint64>> all; // process, parent
        PROCESSENTRY32W entry {};
        // Process32FirstW fails unless the structure's size is filled in beforehand.
        entry.dwSize = sizeof(entry);
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
            all.append({ qint64(entry.th32ProcessID), qint64(entry.th32ParentProcessID) });
        CloseHandle(snapshot);
        // The list grows while it is walked, hence the index and the size read anew each time.
        // With soffice.exe as 100 and soffice.bin as 200 below it, i = 0 appends 200, and i = 1
        // then looks for the children of 200.
        for (qsizetype i = 0; i < tree.size(); ++i) {
            for (const auto& [child, parent] : std::as_const(all)) {
                if (parent != tree[i].first || child == parent
                    || std::any_of(
                        tree.cbegin(), tree.cend(), [child](const auto& p) { return p.first == child; }))
                    continue;
                const qint64 childStart = OfficeLeftovers::processStart(child);
                // Equal times are accepted, since the values are whole milliseconds and a child
                // can start within the same one as its parent. A start of 0 means the child has
                // ended or cannot be opened.
                if (childStart != 0 && childStart >= tree[i].second)
                    tree.append({ child, childStart });
            }
        }
    }
    QList<qint64> ids;
    for (const auto& [id, idStart] : std::as_const(tree))
        ids << id;
    return ids;
}
#endif

// A first start of LibreOffice in a fresh profile asks nothing and shows no tips.
const char FreshProfileSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="WarnAlienFormat" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Recovery/RecoveryInfo"><prop oor:name="Enabled" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";

} // namespace

OfficeLeftovers::OfficeLeftovers(QString folder)
    : m_folder(std::move(folder))
{
}

qint64 OfficeLeftovers::processStart(qint64 pid)
{
#ifdef Q_OS_LINUX
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    // In "812 (a b) S 1 ..." the text kept begins at "S", field 3 of the line, so field n has
    // index n - 3 and field 22 has index 19. State Z is a zombie, ended but not yet collected by
    // its parent, and counts as not running.
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks: the fields after its last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Field 22 of the line is the start time; after the name it is the 20th.
    if (fields.size() < 20 || fields[0] == "Z")
        return 0;
    return fields[19].toLongLong();
#elif defined(Q_OS_WIN)
    // The creation time in milliseconds stands for the start (the records keep it as a JSON number,
    // exact only up to 2^53); an ended process, or none, is 0.
    if (pid <= 0)
        return 0;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return 0;
    DWORD code = 0;
    FILETIME created {}, exited {}, kernel {}, user {};
    qint64 start = 0;
    // An ended process can still be opened while another handle to it exists, so the exit code
    // decides whether it runs. FILETIME counts in units of 100 ns; dividing by 10000 gives
    // milliseconds.
    if (GetExitCodeProcess(process, &code) && code == STILL_ACTIVE
        && GetProcessTimes(process, &created, &exited, &kernel, &user))
        start = ((qint64(created.dwHighDateTime) << 32) | created.dwLowDateTime) / 10000;
    CloseHandle(process);
    return start;
#else
    Q_UNUSED(pid);
    return 0;
#endif
}

void OfficeLeftovers::endProcessGroup(qint64 pid, qint64 start, bool wait)
{
#ifdef Q_OS_UNIX
    // The negated id below addresses the process group whose id is pid. runs() also keeps out pid
    // 0, which would mean the caller's own group.
    if (!runs(pid, start))
        return;
    ::kill(-pid_t(pid), SIGTERM);
    if (!wait) {
        // The process is tested again when the timer fires, as its id may belong to another one by
        // then. The timer needs a running event loop and is dropped if the application object goes
        // first.
        QTimer::singleShot(ForceAfterMs, QCoreApplication::instance(), [pid, start] {
            if (runs(pid, start))
                ::kill(-pid_t(pid), SIGKILL);
        });
        return;
    }
    // Blocks the calling thread for at most 60 rounds of 50 ms, and leaves early once pid itself
    // no longer runs.
    for (int waited = 0; waited < ForceAfterMs && runs(pid, start); waited += 50)
        QThread::msleep(50);
    if (runs(pid, start))
        ::kill(-pid_t(pid), SIGKILL);
#elif defined(Q_OS_WIN)
    // Windows has no polite request to a process; the office was asked through its own interface
    // before it comes to this, so the launcher and the office it started are ended at once.
    if (!runs(pid, start))
        return;
    // The whole tree is collected before the first process is ended: an ended process is missing
    // from a snapshot, which would cut the link to those below it.
    for (const qint64 id : processTree(pid, start)) {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, DWORD(id));
        if (!process)
            continue;
        // TerminateProcess returns before the process is gone, so the wait on the handle, opened
        // with SYNCHRONIZE for it, follows. The limit applies to each process, not to the whole
        // tree.
        TerminateProcess(process, 1);
        if (wait)
            WaitForSingleObject(process, ForceAfterMs);
        CloseHandle(process);
    }
#else
    Q_UNUSED(pid);
    Q_UNUSED(start);
    Q_UNUSED(wait);
#endif
}

QList<OfficeLeftovers::Record> OfficeLeftovers::records() const
{
    QList<Record> result;
    // An empty folder name means that no records are kept; QDir would take it for the current
    // directory.
    if (m_folder.isEmpty())
        return result;
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList({ QStringLiteral("*.json") }, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Unreadable JSON gives an empty object and so a record of zeros, which matches no process
        // and holds no slot.
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        Record record;
        record.programPid = number(object, "programPid");
        record.programStart = number(object, "programStart");
        record.officePid = number(object, "officePid");
        record.officeStart = number(object, "officeStart");
        record.pipe = object.value(QStringLiteral("pipe")).toString();
        record.slot = int(number(object, "slot"));
        result << record;
    }
    return result;
}

QList<qint64> OfficeLeftovers::endLeftovers() const
{
    QList<qint64> ended;
    for (const Record& record : records()) {
        if (runs(record.programPid, record.programStart))
            continue;
        // Only offices that still ran are reported; when the office is gone too, just the record
        // is removed. Ending without wait keeps the caller from being held up.
        if (runs(record.officePid, record.officeStart)) {
            endProcessGroup(record.officePid, record.officeStart, false);
            ended << record.officePid;
        }
        remove(record.pipe);
    }
    return ended;
}

int OfficeLeftovers::freeSlot() const
{
    QList<int> used;
    for (const Record& record : records()) {
        // Either process is enough to hold the slot, since an office that outlived its program
        // still works in that profile. With slots 1 and 3 held, the loop below returns 2.
        if (runs(record.programPid, record.programStart) || runs(record.officePid, record.officeStart))
            used << record.slot;
    }
    int slot = 1;
    while (used.contains(slot))
        ++slot;
    return slot;
}

QString OfficeLeftovers::profileUrl(int slot) const
{
    const QString profile = QDir(m_folder).filePath(QStringLiteral("profile-%1").arg(slot));
    const QString settings = profile + QStringLiteral("/user/registrymodifications.xcu");
    // Written only when missing, so settings the office has stored in this profile since then are
    // kept.
    if (!QFile::exists(settings) && QDir().mkpath(profile + QStringLiteral("/user"))) {
        QFile file(settings);
        if (file.open(QIODevice::WriteOnly))
            file.write(FreshProfileSettings);
    }
    return QUrl::fromLocalFile(profile).toString();
}

void OfficeLeftovers::write(const Record& record) const
{
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return;
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a reader finds the
    // old record or the new one, not half of one. Writing again with the same pipe replaces the
    // record.
    QSaveFile file(QDir(m_folder).filePath(record.pipe + QStringLiteral(".json")));
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QJsonObject object { { QStringLiteral("programPid"), record.programPid },
        { QStringLiteral("programStart"), record.programStart },
        { QStringLiteral("officePid"), record.officePid },
        { QStringLiteral("officeStart"), record.officeStart }, { QStringLiteral("pipe"), record.pipe },
        { QStringLiteral("slot"), record.slot } };
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    file.commit();
}

void OfficeLeftovers::remove(const QString& pipe) const
{
    if (!m_folder.isEmpty() && !pipe.isEmpty())
        QFile::remove(QDir(m_folder).filePath(pipe + QStringLiteral(".json")));
}

} // namespace kelvaro
