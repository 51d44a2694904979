// The exports through a real LibreOffice, started headless with a profile of its own: the main
// window saves three runs as a Word document from the program's template, the document read back
// by LibreOffice holds the table of ten columns with the quoted team names; the sheet export's
// cells are read back through the same bridge; a damaged template is named at once; two running
// copies each have an office of their own, and the office of a crashed copy is ended by the next;
// a LibreOffice that ends at its start is noticed then; quitting during an export waits for it or
// says what was not written; and no office of ours is left running.
#include "FakePlatform.h"
#include "SortGrid.h"
#include "main/TFormMain.h"
#include "office/LibreOfficeBridge.h"
#include "office/OfficeLeftovers.h"
#include "results/OfficeExport.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <csignal>

using namespace kelvaro;

namespace {

QByteArray checksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

bool processRuns(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

QVector<QStringList> toRows(const QJsonArray& array)
{
    QVector<QStringList> rows;
    for (const QJsonValue& row : array) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

} // namespace

class TestOfficeEndToEnd : public QObject {
    Q_OBJECT

    // Asks the bridge and waits for its reply.
    QJsonObject ask(const QJsonObject& request)
    {
        QJsonObject answer;
        bool done = false;
        m_bridge->run(request, this, [&](const QJsonObject& reply) {
            answer = reply;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 240000))
            qWarning("no reply from the office helper");
        return answer;
    }

    void enter(const QString& nr, const QString& team, quint32 ms)
    {
        MainControls& ui = m_window->controls();
        ui.cbStartN->setEditText(nr);
        ui.ePferd->setText(team);
        QTest::keyClick(m_window.get(), Qt::Key_F5);
        m_fake.clock.advance(ms);
        QTest::keyClick(m_window.get(), Qt::Key_F9);
        QTest::keyClick(m_window.get(), Qt::Key_F12);
    }

private slots:
    void initTestCase()
    {
        LibreOfficeBridge::Setup setup
            = LibreOfficeBridge::systemSetup(QStringLiteral(KELVARO_BUILD_PROGRAM_DIR));
        if (setup.soffice.isEmpty() || setup.python.isEmpty()
            || QProcess::execute(setup.python, { QStringLiteral("-c"), QStringLiteral("import uno") }) != 0)
            QSKIP("LibreOffice with its Python bridge is not installed (./setup test installs it)");
        QVERIFY(m_dir.isValid());
        setup.headless = true;
        setup.stateFolder.clear(); // no records in the user's cache folder
        setup.pipe = QStringLiteral("kelvaro-test-%1").arg(QCoreApplication::applicationPid());
        setup.profileUrl = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString();
        m_bridge = std::make_unique<LibreOfficeBridge>(setup);

        m_paths = ProgramPaths::forExecutable(m_dir.filePath(QStringLiteral("lib/kelvaro/kelvaro")));
        QVERIFY(QDir().mkpath(m_paths.programFolder));
        QVERIFY(
            QFile::copy(QStringLiteral(KELVARO_BUILD_PROGRAM_DIR "/kelvaro.doc"), m_paths.wordTemplate()));
        QDir::setCurrent(m_dir.path());
        m_platform = std::make_unique<Platform>(Platform { m_fake.clock, m_fake.sound, m_fake.settings,
            m_fake.shell, m_fake.monitors, m_fake.prompts, *m_bridge });
        m_window = std::make_unique<TFormMain>(*m_platform, m_paths);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        enter(QStringLiteral("7"), QStringLiteral("Team Nord"), 65230);
        enter(QStringLiteral("3"), QStringLiteral("=SUMME(1;2)"), 58100);
        enter(QStringLiteral("12"), QStringLiteral("Blau Weiß"), 70000);
        QCOMPARE(m_window->controls().SortGrid1->rowCount(), 4);
    }

    void savedWordDocumentHoldsTheTable()
    {
        const QByteArray templateBefore = checksum(m_paths.wordTemplate());
        const QString saved = m_dir.filePath(QStringLiteral("protokoll.doc"));
        m_window->office().WordExport(1, saved);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->office().running() == 0, 240000);
        QCOMPARE(m_fake.prompts.errors, QStringList());
        QVERIFY(QFileInfo(saved).size() > 0);
        QCOMPARE(checksum(m_paths.wordTemplate()), templateBefore);
        // The quiet save ends the office it started: nothing hidden stays behind.
        const qint64 office = m_bridge->officePid();
        QVERIFY(office > 0);
        QVERIFY(!m_bridge->ownsOffice());
        QTRY_VERIFY_WITH_TIMEOUT(!processRuns(office), 30000);

        const QJsonObject read = ask({ { "job", "readWord" }, { "file", saved } });
        QVERIFY2(read.value("ok").toBool(), qPrintable(LibreOfficeBridge::failureText(read)));
        const QJsonArray tables = read.value("tables").toArray();
        QCOMPARE(tables.size(), 1);
        const QVector<QStringList> rows = toRows(tables[0].toArray());
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0],
            (QStringList {
                "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte", "Zeit", "Platz" }));
        QCOMPARE(rows[1], (QStringList { "3", "=SUMME(1;2)", "", "", "0", "0", "0", "0", "58,10", "1" }));
        QCOMPARE(rows[2], (QStringList { "7", "\"Team Nord\"", "", "", "0", "0", "0", "0", "65,23", "2" }));
        QCOMPARE(rows[3], (QStringList { "12", "\"Blau Weiß\"", "", "", "0", "0", "0", "0", "70,00", "3" }));
    }

    void wordButtonLeavesTheDocumentOpen()
    {
        QToolButton* word = m_window->findChild<QToolButton*>(QStringLiteral("sbWord"));
        QVERIFY(word->isEnabled());
        word->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->office().running() == 0, 240000);
        QCOMPARE(m_fake.prompts.errors, QStringList());
        // Saved under the stamp in the working folder, and still open in the office.
        const QStringList saved
            = QDir::current()
                  .entryList({ QStringLiteral("*.doc") })
                  .filter(QRegularExpression(QStringLiteral("^\\d{4}(-\\d\\d){4}\\.doc$")));
        QCOMPARE(saved.size(), 1);
        QVERIFY(m_bridge->ownsOffice());
        const qint64 office = m_bridge->officePid();
        m_bridge->release();
        QVERIFY(m_bridge->ownsOffice());
        QVERIFY(processRuns(office));

        // The open document read and closed: with no window left the office is ended.
        const QJsonObject read = ask(
            { { "job", "readWord" }, { "file", QDir::current().filePath(saved[0]) }, { "close", true } });
        QVERIFY2(read.value("ok").toBool(), qPrintable(LibreOfficeBridge::failureText(read)));
        QCOMPARE(read.value("tables").toArray().size(), 1);
        QCOMPARE(read.value("tables").toArray()[0].toArray().size(), 4);
        QVERIFY(!m_bridge->ownsOffice());
        QTRY_VERIFY_WITH_TIMEOUT(!processRuns(office), 30000);
    }

    void sheetHoldsTheCells()
    {
        m_window->findChild<QToolButton*>(QStringLiteral("sbExcel"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->office().running() == 0, 240000);
        QCOMPARE(m_fake.prompts.errors, QStringList());
        QVERIFY(m_bridge->ownsOffice());
        const qint64 office = m_bridge->officePid();

        // The same office answers: the next job finds it listening and starts none.
        const QJsonObject read = ask({ { "job", "readSheet" }, { "close", true } });
        QVERIFY2(read.value("ok").toBool(), qPrintable(LibreOfficeBridge::failureText(read)));
        QVERIFY(!read.value("started").toBool());
        QVERIFY(read.value("visible").toBool());
        const QVector<QStringList> rows = toRows(read.value("rows").toArray());
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0],
            (QStringList {
                "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte", "Zeit", "Platz" }));
        // Numbers arrive as numbers with the point; a text that looks like a formula stays text.
        QCOMPARE(rows[1], (QStringList { "3", "=SUMME(1;2)", "", "", "0", "0", "0", "0", "58.1", "1" }));
        QCOMPARE(rows[2], (QStringList { "7", "Team Nord", "", "", "0", "0", "0", "0", "65.23", "2" }));
        QCOMPARE(rows[3], (QStringList { "12", "Blau Weiß", "", "", "0", "0", "0", "0", "70", "3" }));
        // With the sheet closed the office shows nothing more and is ended.
        QVERIFY(!m_bridge->ownsOffice());
        QTRY_VERIFY_WITH_TIMEOUT(!processRuns(office), 30000);
    }

    void damagedTemplateIsNamedAtOnce()
    {
        // A Word file's head with nothing readable after it: LibreOffice would ask what it is.
        QFile templ(m_paths.wordTemplate());
        QVERIFY(templ.rename(m_dir.filePath(QStringLiteral("good.doc"))));
        auto restore = qScopeGuard([this] {
            QFile::remove(m_paths.wordTemplate());
            QFile::rename(m_dir.filePath(QStringLiteral("good.doc")), m_paths.wordTemplate());
        });
        QFile damaged(m_paths.wordTemplate());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(4096, 'x'));
        damaged.close();
        m_fake.prompts.errors.clear();
        QElapsedTimer timer;
        timer.start();
        m_window->office().WordExport(1, m_dir.filePath(QStringLiteral("kaputt.doc")));
        QTRY_VERIFY_WITH_TIMEOUT(m_window->office().running() == 0, 240000);
        QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(m_fake.prompts.errors.size(), 1);
        QVERIFY2(m_fake.prompts.errors[0].contains(QStringLiteral("Die Word-Vorlage ")
                     + m_paths.wordTemplate() + QStringLiteral(" l\u00E4sst sich nicht \u00F6ffnen")),
            qPrintable(m_fake.prompts.errors[0]));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("kaputt.doc"))));
        m_fake.prompts.errors.clear();
        // Nothing of the failed job stays: the office of ours that shows nothing is ended.
        const qint64 office = m_bridge->officePid();
        QVERIFY(!m_bridge->ownsOffice());
        QTRY_VERIFY_WITH_TIMEOUT(!processRuns(office), 30000);
    }

    void twoCopiesEachHaveTheirOwnOffice()
    {
        // Two copies of the program: own pipes, profile slots from the same records folder.
        const QString state = m_dir.filePath(QStringLiteral("state"));
        auto copy = [&](const char* name) {
            LibreOfficeBridge::Setup setup
                = LibreOfficeBridge::systemSetup(QStringLiteral(KELVARO_BUILD_PROGRAM_DIR));
            setup.headless = true;
            setup.pipe = QStringLiteral("kelvaro-test-%1-%2")
                             .arg(QLatin1String(name))
                             .arg(QCoreApplication::applicationPid());
            setup.stateFolder = state;
            return std::make_unique<LibreOfficeBridge>(setup);
        };
        auto sheet = [this](LibreOfficeBridge& bridge, const QString& cell) {
            QString told = QStringLiteral("(keine Antwort)");
            bridge.exportSheet({ { cell } }, this, [&](const QString& failure) { told = failure; });
            if (!QTest::qWaitFor([&] { return told != QStringLiteral("(keine Antwort)"); }, 240000))
                qWarning("no reply from the office helper");
            return told;
        };
        auto first = copy("eins");
        auto second = copy("zwei");
        QCOMPARE(sheet(*first, QStringLiteral("von eins")), QString());
        QCOMPARE(sheet(*second, QStringLiteral("von zwei")), QString());
        QVERIFY(first->ownsOffice());
        QVERIFY(second->ownsOffice());
        const qint64 firstOffice = first->officePid();
        const qint64 secondOffice = second->officePid();
        auto cleanUp = qScopeGuard([firstOffice, secondOffice] {
            for (const qint64 office : { firstOffice, secondOffice })
                OfficeLeftovers::endProcessGroup(office, OfficeLeftovers::processStart(office), true);
        });
        QVERIFY(firstOffice != secondOffice);
        QVERIFY(processRuns(firstOffice));
        QVERIFY(processRuns(secondOffice));
        // Each office holds its own copy's sheet only.
        const QJsonObject read = [&] {
            QJsonObject answer;
            bool done = false;
            second->run({ { "job", "readSheet" } }, this, [&](const QJsonObject& reply) {
                answer = reply;
                done = true;
            });
            if (!QTest::qWaitFor([&] { return done; }, 240000))
                qWarning("no reply from the office helper");
            return answer;
        }();
        QVERIFY2(read.value("ok").toBool(), qPrintable(LibreOfficeBridge::failureText(read)));
        QCOMPARE(toRows(read.value("rows").toArray()), (QVector<QStringList> { { "von zwei" } }));

        // The first copy crashes: its record stays, its process is gone (a process id that no
        // process has stands in for it). The next start of a copy ends its office.
        const QString record = QDir(state).filePath(
            QStringLiteral("kelvaro-test-eins-%1.json").arg(QCoreApplication::applicationPid()));
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        QCOMPARE(qint64(object.value("officePid").toDouble()), firstOffice);
        object.insert("programPid", 999999999);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(object).toJson());
        file.close();
        QCOMPARE(second->endLeftovers(), QList<qint64> { firstOffice });
        QTRY_VERIFY_WITH_TIMEOUT(!processRuns(firstOffice), 30000);
        QVERIFY(processRuns(secondOffice));
        first.reset();

        // The program's end ends its office, even one that shows a document.
        second.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!processRuns(secondOffice), 10000);
        QCOMPARE(QDir(state).entryList({ QStringLiteral("*.json") }), QStringList());
    }

    void officeThatEndsAtItsStartIsNoticedThen()
    {
        LibreOfficeBridge::Setup setup
            = LibreOfficeBridge::systemSetup(QStringLiteral(KELVARO_BUILD_PROGRAM_DIR));
        setup.soffice = QStringLiteral("/bin/false");
        setup.stateFolder.clear();
        setup.pipe = QStringLiteral("kelvaro-test-false-%1").arg(QCoreApplication::applicationPid());
        LibreOfficeBridge bridge(setup);
        QStringList told;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 2; ++i)
            bridge.exportSheet({ { "a" } }, this, [&](const QString& failure) { told << failure; });
        QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 60000);
        QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY2(told[0].startsWith(QStringLiteral("LibreOffice hat sich gleich beim Start wieder beendet.")),
            qPrintable(told[0]));
        QCOMPARE(told[1], told[0]);
    }

    void quittingWaitsForTheExport()
    {
        const QString saved = m_dir.filePath(QStringLiteral("beim-beenden.doc"));
        m_window->office().WordExport(1, saved);
        QVERIFY(m_window->office().running() > 0);
        m_fake.prompts.answers = { true, true }; // "Beenden?", then wait for the export
        m_window->close();
        QCOMPARE(m_fake.prompts.questions.mid(m_fake.prompts.questions.size() - 2),
            (QStringList {
                QStringLiteral("Beenden?"), QStringLiteral("Der Export l\u00E4uft noch. Warten?") }));
        QVERIFY(m_window->isVisible());
        QLabel* note = m_window->findChild<QLabel*>(QStringLiteral("ExportWaitNote"));
        QVERIFY(note && note->isVisible());
        // The window goes when the document is written, without asking again.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 240000);
        QCOMPARE(m_fake.prompts.questions.size(), 2);
        QVERIFY(QFileInfo(saved).size() > 0);
        QCOMPARE(m_fake.prompts.errors, QStringList());
    }

    void quittingWithoutWaitingSaysWhatWasNotWritten()
    {
        // A window of its own, as the one before is closed.
        m_window = std::make_unique<TFormMain>(*m_platform, m_paths);
        m_window->show();
        enter(QStringLiteral("7"), QStringLiteral("Team Nord"), 65230);
        enter(QStringLiteral("3"), QStringLiteral("Team S\u00FCd"), 58100);
        const QString saved = m_dir.filePath(QStringLiteral("nicht-gewartet.doc"));
        m_window->office().WordExport(1, saved);
        // Wait until the office of ours is starting: the program's end must end it.
        QTRY_VERIFY_WITH_TIMEOUT(m_bridge->ownsOffice(), 60000);
        const qint64 office = m_bridge->officePid();
        m_fake.prompts.questions.clear();
        // "Beenden?" when the table holds runs, then do not wait for the export.
        if (m_window->controls().SortGrid1->rowCount() > 2)
            m_fake.prompts.answers = { true, false };
        else
            m_fake.prompts.answers = { false };
        m_window->close();
        QCOMPARE(m_fake.prompts.questions.last(), QStringLiteral("Der Export l\u00E4uft noch. Warten?"));
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_fake.prompts.infos.mid(m_fake.prompts.infos.size() - 1),
            QStringList {
                QStringLiteral("Export abgebrochen|Der Export wurde abgebrochen. Nicht geschrieben wurde:\n")
                + saved });
        // The program ends: the window, then the bridge with the office it started.
        QElapsedTimer timer;
        timer.start();
        m_window.reset();
        m_bridge.reset();
        QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
        // Ended; its process is gone once the system has collected it.
        QTRY_VERIFY_WITH_TIMEOUT(!processRuns(office), 10000);
    }

    void cleanupTestCase()
    {
        m_window.reset();
        const qint64 office = m_bridge ? m_bridge->officePid() : 0;
        m_bridge.reset();
        // After a failed step the office may still show a document: its process group (it was
        // started in a session of its own) is ended here, so the test leaves nothing behind.
        auto cleanUp = qScopeGuard([office] {
            if (processRuns(office))
                ::kill(-pid_t(office), SIGTERM);
        });
        QTRY_VERIFY_WITH_TIMEOUT(!processRuns(office), 30000);
    }

private:
    QTemporaryDir m_dir;
    FakePlatform m_fake;
    ProgramPaths m_paths;
    std::unique_ptr<LibreOfficeBridge> m_bridge;
    std::unique_ptr<Platform> m_platform;
    std::unique_ptr<TFormMain> m_window;
};

QTEST_MAIN(TestOfficeEndToEnd)
#include "TestOfficeEndToEnd.moc"
