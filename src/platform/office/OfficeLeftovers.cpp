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

#ifdef Q_OS_UNIX
#include <csignal>
#endif

namespace kelvaro {

namespace {

constexpr int ForceAfterMs = 3000;

qint64 number(const QJsonObject& object, const char* key)
{
    return qint64(object.value(QLatin1String(key)).toDouble());
}

bool runs(qint64 pid, qint64 start)
{
    return pid > 0 && start != 0 && OfficeLeftovers::processStart(pid) == start;
}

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
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks: the fields after its last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Field 22 of the line is the start time; after the name it is the 20th.
    if (fields.size() < 20 || fields[0] == "Z")
        return 0;
    return fields[19].toLongLong();
#else
    Q_UNUSED(pid);
    return 0;
#endif
}

void OfficeLeftovers::endProcessGroup(qint64 pid, qint64 start, bool wait)
{
#ifdef Q_OS_UNIX
    if (!runs(pid, start))
        return;
    ::kill(-pid_t(pid), SIGTERM);
    if (!wait) {
        QTimer::singleShot(ForceAfterMs, QCoreApplication::instance(), [pid, start] {
            if (runs(pid, start))
                ::kill(-pid_t(pid), SIGKILL);
        });
        return;
    }
    for (int waited = 0; waited < ForceAfterMs && runs(pid, start); waited += 50)
        QThread::msleep(50);
    if (runs(pid, start))
        ::kill(-pid_t(pid), SIGKILL);
#else
    Q_UNUSED(pid);
    Q_UNUSED(start);
    Q_UNUSED(wait);
#endif
}

QList<OfficeLeftovers::Record> OfficeLeftovers::records() const
{
    QList<Record> result;
    if (m_folder.isEmpty())
        return result;
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList({ QStringLiteral("*.json") }, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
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
