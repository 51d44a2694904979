// The bridge to LibreOffice without an office: what the operator is told when LibreOffice or
// its helper cannot be reached, and that jobs run one at a time, in order, reporting only to a
// window that is still there. The real office is driven by the end-to-end test.
#include "LibreOfficeBridge.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvaro;

namespace {

// A stand-in helper: a shell script that answers every request with `answer`.
LibreOfficeBridge::Setup scriptedHelper(const QTemporaryDir& dir, const QByteArray& script)
{
    // The shell takes the place of Python and the script that of the helper, so the bridge starts
    // a real process without needing Python or LibreOffice. The file is closed when the function
    // returns, so the script is completely written before a bridge can start it.
    LibreOfficeBridge::Setup setup;
    setup.python = QStringLiteral("/bin/sh");
    setup.soffice = QStringLiteral("/usr/bin/soffice");
    setup.helper = dir.filePath(QStringLiteral("helper.sh"));
    QFile file(setup.helper);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) < 0)
        qFatal("cannot write the stand-in helper");
    return setup;
}

// Turns the answer given through the callback into a return value by running the event loop until
// it comes. After ten seconds without one the text is "(keine Antwort)", which matches none of the
// expected messages.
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
        // `what` names the part that is broken, `told` the beginning of the message expected for
        // it.
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<QString>("told");
        QTest::newRow("no LibreOffice")
            << QByteArray("soffice") << QStringLiteral("LibreOffice wurde nicht gefunden.");
        QTest::newRow("no Python") << QByteArray("python") << QStringLiteral("Python 3 wurde nicht gefunden");
        QTest::newRow("no helper") << QByteArray("helper")
                                   << QStringLiteral("Das Hilfsprogramm für LibreOffice fehlt: ");
        // The script prints a line that is not JSON and leaves with exit code 3, the number found
        // in the message.
        QTest::newRow("helper breaks off") << QByteArray(
            "garbage") << QStringLiteral("Die Verbindung zu LibreOffice ist abgebrochen (Ausgang 3).");
        // A failure in the step "uno" gets a text of its own that names the missing package; the
        // step in the next row goes into the general text with its name and error.
        QTest::newRow("no uno module")
            << QByteArray("uno")
            << QStringLiteral("Die Python-Anbindung von LibreOffice fehlt (Debian: python3-uno): "
                              "No module named 'uno'");
        QTest::newRow("a step fails")
            << QByteArray("step")
            << QStringLiteral("LibreOffice: Schritt \u201EZellen schreiben\u201C fehlgeschlagen.\n"
                              "kaputt");
    }
    void unreachableOfficeIsToldInWords()
    {
        QFETCH(QByteArray, what);
        QFETCH(QString, told);
        QTemporaryDir dir;
        // Rows that break the set-up keep this answer of success, so a bridge that started the
        // helper regardless would report no failure and the row would fail. In the "uno" script,
        // '\'' ends the quoted text, adds one apostrophe and opens it again.
        QByteArray script = "echo '{\"ok\": true}'\n";
        if (what == "garbage")
            script = "echo 'Traceback'; exit 3\n";
        else if (what == "uno")
            script
                = "echo '{\"ok\": false, \"step\": \"uno\", \"error\": \"No module named '\\''uno'\\''\"}'\n";
        else if (what == "step")
            script = "echo '{\"ok\": false, \"step\": \"Zellen schreiben\", \"error\": \"kaputt\"}'\n";
        LibreOfficeBridge::Setup setup = scriptedHelper(dir, script);
        // One part is spoiled for each row and the others stay valid, so the message can be traced
        // to that part.
        if (what == "soffice")
            setup.soffice.clear();
        else if (what == "python")
            setup.python.clear();
        else if (what == "helper")
            setup.helper = dir.filePath(QStringLiteral("fehlt.py"));
        LibreOfficeBridge bridge(setup);
        QObject receiver;
        const QString failure = sheetFailure(bridge, &receiver);
        // Only the beginning is compared because a message may go on, as the one for the missing
        // helper does with a path that differs on each run.
        QVERIFY2(failure.startsWith(told), qPrintable(failure));
        QVERIFY(!bridge.ownsOffice());
    }

    void jobsRunOneAfterTheOtherAndReportOnlyToThoseStillThere()
    {
        QTemporaryDir dir;
        // Each helper appends its job's name to a log and answers after a moment.
        const QString log = dir.filePath(QStringLiteral("log"));
        // sed cuts the name out of the request line: {"job":"eins"} gives "eins". The pattern
        // needs compact JSON without a space after the colon and a name of lower-case letters. The
        // pause of 0.2 seconds between the two log lines would let jobs that overlap show up as
        // "start zwei" before "end eins".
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
        // The receiver goes before the event loop has turned, while its job is still unreported.
        gone.reset();
        // Once "drei" is reported the log is complete, as each helper writes its "end" line before
        // it answers.
        QTRY_COMPARE_WITH_TIMEOUT(reported, (QStringList { "eins", "drei" }), 10000);
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // "zwei" stands in the log although nobody was told: a vanished receiver silences the
        // report but does not cancel the job.
        QCOMPARE(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
            (QStringList { "start eins", "end eins", "start zwei", "end zwei", "start drei", "end drei" }));
    }
};

QTEST_MAIN(TestLibreOfficeBridge)
#include "TestLibreOfficeBridge.moc"
