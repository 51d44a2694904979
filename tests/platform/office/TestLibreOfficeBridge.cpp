// The bridge to LibreOffice without an office: what the operator is told when LibreOffice or
// its helper cannot be reached, that jobs run one at a time, in order, reporting only to a
// window that is still there, that an office that did not start is not waited for twice, that
// an office of ours is ended after a job's timeout and after a crash of its copy. The real
// office is driven by the end-to-end test.
#include "office/LibreOfficeBridge.h"

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvaro;

namespace {

// A stand-in helper: a shell script that answers every request with `answer`.
LibreOfficeBridge::Setup scriptedHelper(const QTemporaryDir& dir, const QByteArray& script)
{
    LibreOfficeBridge::Setup setup;
    setup.python = QStringLiteral("/bin/sh");
    setup.soffice = QStringLiteral("/usr/bin/soffice");
    setup.helper = dir.filePath(QStringLiteral("helper.sh"));
    QFile file(setup.helper);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) < 0)
        qFatal("cannot write the stand-in helper");
    return setup;
}

QString sheetFailure(LibreOfficeBridge& bridge, QObject* receiver)
{
    QString told = QStringLiteral("(kein Bericht)");
    bool done = false;
    bridge.exportSheet({ { "a" } }, receiver, [&](const QString& failure) {
        told = failure;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        return QStringLiteral("(keine Antwort)");
    return told;
}

} // namespace

class TestLibreOfficeBridge : public QObject {
    Q_OBJECT
private slots:
    void unreachableOfficeIsToldInWords_data()
    {
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QString>("told");
        QTest::newRow("no LibreOffice")
            << QByteArray("soffice") << QStringLiteral("LibreOffice wurde nicht gefunden.");
        QTest::newRow("no Python") << QByteArray("python") << QStringLiteral("Python 3 wurde nicht gefunden");
        QTest::newRow("no helper") << QByteArray("helper")
                                   << QStringLiteral("Das Hilfsprogramm für LibreOffice fehlt: ");
        QTest::newRow("helper breaks off")
            << QByteArray("garbage")
            << QStringLiteral("Die Verbindung zu LibreOffice ist abgebrochen.\n\nEinzelheiten (Ausgang 3):");
        QTest::newRow("no uno module")
            << QByteArray("uno")
            << QStringLiteral("Die Python-Anbindung von LibreOffice fehlt (Debian: python3-uno).\n\n"
                              "Einzelheiten: No module named 'uno'");
        QTest::newRow("a step fails")
            << QByteArray("step")
            << QStringLiteral("LibreOffice konnte den Schritt \u201EZellen schreiben\u201C nicht "
                              "ausf\u00FChren.\n\nEinzelheiten (Zellen schreiben): kaputt");
        // The cause in plain words first, the technical detail after it.
        QTest::newRow("a known cause")
            << QByteArray("cause")
            << QStringLiteral("Die Datei /a/b.doc ist gerade in einem Programm ge\u00F6ffnet.\n\n"
                              "Einzelheiten (Dokument speichern): IOException AlreadyExists");
    }
    void unreachableOfficeIsToldInWords()
    {
        QFETCH(QByteArray, what);
        QFETCH(QString, told);
        QTemporaryDir dir;
        QByteArray script = "echo '{\"ok\": true}'\n";
        if (what == "garbage")
            script = "echo 'Traceback'; exit 3\n";
        else if (what == "uno")
            script
                = "echo '{\"ok\": false, \"step\": \"uno\", \"error\": \"No module named '\\''uno'\\''\"}'\n";
        else if (what == "step")
            script = "echo '{\"ok\": false, \"step\": \"Zellen schreiben\", \"error\": \"kaputt\"}'\n";
        else if (what == "cause")
            script = "echo '{\"ok\": false, \"step\": \"Dokument speichern\", \"error\": \"IOException "
                     "AlreadyExists\", \"cause\": \"Die Datei /a/b.doc ist gerade in einem Programm "
                     "ge\u00f6ffnet.\"}'\n";
        LibreOfficeBridge::Setup setup = scriptedHelper(dir, script);
        if (what == "soffice")
            setup.soffice.clear();
        else if (what == "python")
            setup.python.clear();
        else if (what == "helper")
            setup.helper = dir.filePath(QStringLiteral("fehlt.py"));
        LibreOfficeBridge bridge(setup);
        QObject receiver;
        const QString failure = sheetFailure(bridge, &receiver);
        QVERIFY2(failure.startsWith(told), qPrintable(failure));
        QVERIFY(!bridge.ownsOffice());
    }

    void jobsRunOneAfterTheOtherAndReportOnlyToThoseStillThere()
    {
        QTemporaryDir dir;
        // Each helper appends its job's name to a log and answers after a moment.
        const QString log = dir.filePath(QStringLiteral("log"));
        LibreOfficeBridge bridge(scriptedHelper(dir,
            "read request; job=$(echo \"$request\" | sed 's/.*\"job\":\"\\([a-z]*\\)\".*/\\1/')\n"
            "echo \"start $job\" >> '"
                + log.toUtf8() + "'; sleep 0.2; echo \"end $job\" >> '" + log.toUtf8()
                + "'\necho '{\"ok\": true}'\n"));
        QStringList reported;
        QObject receiver;
        auto gone = std::make_unique<QObject>();
        bridge.run({ { "job", "eins" } }, &receiver, [&](const QJsonObject&) { reported << "eins"; });
        bridge.run({ { "job", "zwei" } }, gone.get(), [&](const QJsonObject&) { reported << "zwei"; });
        bridge.run({ { "job", "drei" } }, &receiver, [&](const QJsonObject&) { reported << "drei"; });
        gone.reset();
        QTRY_COMPARE_WITH_TIMEOUT(reported, (QStringList { "eins", "drei" }), 10000);
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
            (QStringList { "start eins", "end eins", "start zwei", "end zwei", "start drei", "end drei" }));
    }

    void officeThatDoesNotStartIsToldToQueuedJobsOnce()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("log"));
        LibreOfficeBridge bridge(scriptedHelper(dir,
            "echo start >> '" + log.toUtf8()
                + "'\necho '{\"ok\": false, \"step\": \"LibreOffice starten\", \"error\": \"Ausgang 1\", "
                  "\"cause\": \"LibreOffice hat sich gleich beim Start wieder beendet.\"}'\n"));
        QObject receiver;
        QStringList told;
        for (int i = 0; i < 3; ++i)
            bridge.exportSheet({ { "a" } }, &receiver, [&](const QString& failure) { told << failure; });
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 3, 10000);
        for (const QString& failure : told)
            QVERIFY2(
                failure.startsWith(QStringLiteral("LibreOffice hat sich gleich beim Start wieder beendet.")),
                qPrintable(failure));
        // One start was tried; the jobs that waited for it were not made to wait again.
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("start\n"));
        // A later job tries again.
        bridge.exportSheet({ { "a" } }, &receiver, [&](const QString& failure) { told << failure; });
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 4, 10000);
    }

    void jobThatTimesOutEndsTheOfficeItStarted()
    {
        QTemporaryDir dir;
        // The helper starts an "office" in a session of its own, says so, and then hangs.
        LibreOfficeBridge::Setup setup = scriptedHelper(dir,
            "setsid sleep 60 &\necho \"{\\\"started\\\": true, \\\"officePid\\\": $!}\"\nexec sleep 60\n");
        setup.timeoutMs = 1500;
        setup.timeoutMsPerRow = 0;
        LibreOfficeBridge bridge(setup);
        QObject receiver;
        const QString failure = sheetFailure(bridge, &receiver);
        QVERIFY2(failure.startsWith(QStringLiteral("LibreOffice antwortet nicht")), qPrintable(failure));
        const qint64 office = bridge.officePid();
        QVERIFY(office > 0);
        QVERIFY(!bridge.ownsOffice());
        QTRY_VERIFY_WITH_TIMEOUT(OfficeLeftovers::processStart(office) == 0, 10000);
    }

    void officeOfACrashedCopyIsEndedByTheNextStart()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("state"));
        OfficeLeftovers records(state);
        auto office = [] {
            qint64 pid = 0;
            // A process that leads a session of its own, as an office of ours does.
            QProcess::startDetached(QStringLiteral("/usr/bin/python3"),
                { QStringLiteral("-c"), QStringLiteral("import os, time; os.setsid(); time.sleep(60)") }, {},
                &pid);
            QTest::qWait(500);
            return pid;
        };
        // A copy that no longer runs (no such process) and one that runs (this test).
        const qint64 left = office();
        const qint64 kept = office();
        auto stopKept = qScopeGuard(
            [kept] { OfficeLeftovers::endProcessGroup(kept, OfficeLeftovers::processStart(kept), true); });
        records.write({ 999999999, 12345, left, OfficeLeftovers::processStart(left),
            QStringLiteral("kelvaro-x-1"), 1 });
        const qint64 self = QCoreApplication::applicationPid();
        records.write({ self, OfficeLeftovers::processStart(self), kept, OfficeLeftovers::processStart(kept),
            QStringLiteral("kelvaro-x-2"), 2 });
        QVERIFY(OfficeLeftovers::processStart(left) != 0);

        LibreOfficeBridge::Setup setup;
        setup.stateFolder = state;
        LibreOfficeBridge next(setup);
        QCOMPARE(next.endLeftovers(), QList<qint64> { left });
        QTRY_VERIFY_WITH_TIMEOUT(OfficeLeftovers::processStart(left) == 0, 10000);
        QVERIFY(OfficeLeftovers::processStart(kept) != 0);
        QCOMPARE(QDir(state).entryList({ QStringLiteral("*.json") }),
            QStringList { QStringLiteral("kelvaro-x-2.json") });
        // The running copy's slot is taken, the crashed one's is free again.
        QCOMPARE(records.freeSlot(), 1);
    }
};

QTEST_MAIN(TestLibreOfficeBridge)
#include "TestLibreOfficeBridge.moc"
