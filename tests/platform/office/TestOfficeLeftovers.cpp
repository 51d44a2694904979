#include "office/OfficeLeftovers.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

#include <tlhelp32.h>

using kelvaro::OfficeLeftovers;

// On Windows an office is a launcher with the office it started below it (soffice.exe and
// soffice.bin); here a command interpreter that waits in a second one stands in for it.
class TestOfficeLeftovers : public QObject {
    Q_OBJECT

private slots:
    void aProcessIsKnownByItsStart();
    void anOfficeOfACrashedCopyIsEndedWithWhatItStarted();

private:
    static QList<qint64> children(qint64 parent)
    {
        QList<qint64> found;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        PROCESSENTRY32W entry {};
        entry.dwSize = sizeof(entry);
        for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
            if (qint64(entry.th32ParentProcessID) == parent)
                found << qint64(entry.th32ProcessID);
        }
        CloseHandle(snapshot);
        return found;
    }
    // The outer interpreter runs the inner one, which waits for commands on the open input.
    static void startTree(QProcess& process)
    {
        process.start(QStringLiteral("cmd.exe"), { QStringLiteral("/c"), QStringLiteral("cmd.exe") });
        QVERIFY(process.waitForStarted(10000));
    }
};

void TestOfficeLeftovers::aProcessIsKnownByItsStart()
{
    QProcess process;
    startTree(process);
    const qint64 start = OfficeLeftovers::processStart(process.processId());
    QVERIFY(start != 0);
    QCOMPARE(OfficeLeftovers::processStart(process.processId()), start);
    // Another start under the same number is another process: it is left alone.
    OfficeLeftovers::endProcessGroup(process.processId(), start + 1, true);
    QVERIFY(!process.waitForFinished(300));
    OfficeLeftovers::endProcessGroup(process.processId(), start, true);
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(OfficeLeftovers::processStart(process.processId()), 0);
}

void TestOfficeLeftovers::anOfficeOfACrashedCopyIsEndedWithWhatItStarted()
{
    QProcess office;
    startTree(office);
    const qint64 pid = office.processId();
    QList<qint64> started;
    QTRY_VERIFY_WITH_TIMEOUT(!(started = children(pid)).isEmpty(), 10000);
    const qint64 inner = started.first();
    QVERIFY(OfficeLeftovers::processStart(inner) != 0);

    QTemporaryDir folder;
    OfficeLeftovers records(folder.path());
    // A copy that no longer runs (its process number with another start) and its office.
    records.write({ qint64(GetCurrentProcessId()), 1, pid, OfficeLeftovers::processStart(pid),
        QStringLiteral("kelvaro-crashed"), 1 });
    QCOMPARE(records.endLeftovers(), QList<qint64> { pid });
    QVERIFY(office.waitForFinished(5000));
    QTRY_COMPARE_WITH_TIMEOUT(OfficeLeftovers::processStart(inner), 0, 5000);
    QCOMPARE(records.freeSlot(), 1); // its record is gone
}

QTEST_GUILESS_MAIN(TestOfficeLeftovers)
#include "TestOfficeLeftovers.moc"
