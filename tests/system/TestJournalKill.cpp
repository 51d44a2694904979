// The real program under Xvfb, driven by xdotool and killed with SIGKILL: after an entry, after a
// delete and at a random moment of a competition. Started again and answered "Ja", it shows the
// table the killed program had shown; the journal it starts anew holds that table.
#include "journal/JournalFormat.h"

#include "VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

using namespace kelvaro;

namespace {

// Upper limit in milliseconds for the server start, for one xdotool call and for each polling
// loop. A wait ends as soon as its condition holds, so the full time passes only when something
// fails to appear.
constexpr int WaitMs = 15000;

// Where the window's controls are, in its client area, with the window's default size.
const QPoint ResetButton(752, 262);
// A point inside a data row, counted from 1: row 1 lies at y 316 and row 2 at 316 + 23 = 339.
QPoint dataRow(int row)
{
    return { 100, 316 + (row - 1) * 23 };
}

// A file that cannot be opened reads as empty, so the polling loops can ask for the journal before
// it exists.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first cell of each row, joined for messages and counting. A row without cells adds an empty
// piece, because value(0) does not fail on it.
QString numbers(const JournalTable& table)
{
    QStringList nr;
    for (const QStringList& row : table.rows)
        nr << row.value(0);
    return nr.join(QLatin1Char('|'));
}

} // namespace

// The X server serves all tests, while each test has its own home folder. The input helpers aim at
// m_window, so startProgram() must come before them, and again after each kill.
class TestJournalKill : public QObject {
    Q_OBJECT

private slots:
    // A skip or a failure here keeps QtTest from running the test functions at all.
    void initTestCase()
    {
        const QString missing = VirtualDisplay::missingTool();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing + QStringLiteral(" is not installed")));
        QVERIFY(QFileInfo::exists(QStringLiteral(KELVARO_EXECUTABLE)));
        m_display = m_xvfb.start(WaitMs);
        QVERIFY2(!m_display.isEmpty(), "Xvfb gave no display");
    }

    // The program is a client of the X server, so it has to end before the server does.
    void cleanupTestCase()
    {
        m_program.kill();
        m_program.waitForFinished();
        m_xvfb.stop();
    }

    // A fresh folder for each test, so that no journal of an earlier one raises the restore
    // question. Assigning it removes the previous folder.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_journal = m_home->filePath(QStringLiteral("data/kelvaro/kelvaro.journal"));
    }

    void cleanup() { killProgram(); }

    void killAfterAnEntryAndAfterADelete()
    {
        startProgram();
        for (const char* nr : { "12", "7", "5" })
            enterRun(QLatin1String(nr));
        // xdotool returns once the keys are sent, not once the program has handled them, so the
        // journal has to be polled.
        QVERIFY(waitForRows(3));
        killProgram(); // right after the third entry reached the table
        const JournalTable entered = journal::read(fileBytes(m_journal)).table;
        QCOMPARE(entered.rows.size(), 3);
        QCOMPARE(QStringList(numbers(entered).split('|')).size(), 3);

        startProgram();
        answerRestore();
        QCOMPARE(restoredTable(), entered);

        // Delete the second row with the popup menu and "Ja".
        xdotool({ "mousemove", "--window", m_window, QString::number(dataRow(2).x()),
            QString::number(dataRow(2).y()), "click", "3" });
        // Gives the popup menu time to open; keys sent earlier would not reach it.
        QThread::msleep(300);
        xdotool({ "key", "Down", "Return" });
        answerDialog();
        QVERIFY(waitForRows(2));
        killProgram();
        const JournalTable afterDelete = journal::read(fileBytes(m_journal)).table;
        QCOMPARE(afterDelete.rows.size(), 2);
        QCOMPARE(afterDelete.rows[0], entered.rows[0]);
        // The former third row has moved up to index 1. Only its cells 0 to 8 are compared, so a
        // later cell may differ after the delete.
        QCOMPARE(afterDelete.rows[1].mid(0, 9), entered.rows[2].mid(0, 9));

        startProgram();
        answerRestore();
        QCOMPARE(restoredTable(), afterDelete);
    }

    void killAtARandomMomentOfACompetition()
    {
        const int runs = qEnvironmentVariableIsSet("KELVARO_KILL_RUNS")
            ? qEnvironmentVariableIntValue("KELVARO_KILL_RUNS")
            : 20;
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        // bounded(20) gives 0 to 19, so the kill falls in one of the runs 1 to 20.
        const int killRun = int(random.bounded(runs)) + 1;
        const int killDelayMs = int(random.bounded(120));
        // Logged before the program starts, so that a failure can be matched to its run and delay.
        qInfo("seed %u: kill during run %d of %d, %d ms after its keys", seed, killRun, runs, killDelayMs);

        startProgram();
        for (int run = 1; run <= killRun; ++run) {
            enterRun(QString::number(100 + run));
            // The last run is not waited for, so the kill can fall before, during or after its
            // entry. With killRun 3, rows 1 and 2 are awaited and the kill comes up to 119 ms
            // after the keys of run 3.
            if (run < killRun)
                QVERIFY(waitForRows(run));
        }
        QThread::msleep(killDelayMs);
        killProgram();
        const journal::Reading crash = journal::read(fileBytes(m_journal));
        QVERIFY(crash.recognised);
        // SIGKILL leaves no time for an orderly end, so the journal must not read as closed.
        QVERIFY(!crash.closed);
        // Every run seen in the table before the kill is there; the last may or may not be.
        QVERIFY2(crash.table.rows.size() >= killRun - 1, qPrintable(numbers(crash.table)));

        startProgram();
        // With killRun 1 the journal may hold no numbered row yet. Then no dialog is expected, and
        // waiting for one would fail the test.
        if (crash.table.rows.size() > 0 && !crash.table.rows[0].value(0).isEmpty())
            answerRestore();
        QCOMPARE(restoredTable(), crash.table);
    }

private:
    // Sends the program to the test's display and puts its data below m_home, which is where
    // m_journal points.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), m_home->path());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.multimedia*=false"));
        return env;
    }

    QString xdotool(const QStringList& args) { return m_xvfb.xdotool(args, WaitMs); }

    // With --sync xdotool waits until a window matches; if none does within WaitMs the result is
    // empty. Of several matches the first is taken.
    QString visibleWindow(const QString& name)
    {
        return xdotool({ "search", "--sync", "--onlyvisible", "--name", name }).section('\n', 0, 0);
    }

    void startProgram()
    {
        // Must be read before the launch, because the new session replaces the journal. It stays
        // empty when there is none.
        m_journalStarted.clear();
        if (QFileInfo::exists(m_journal))
            m_journalStarted = journal::read(fileBytes(m_journal)).started;
        m_program.setProcessEnvironment(environment());
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(QStringLiteral(KELVARO_EXECUTABLE), {});
        QVERIFY(m_program.waitForStarted());
        m_window = visibleWindow(QStringLiteral("^kelvaro 2.6$"));
        QVERIFY(!m_window.isEmpty());
        // The later "key" and "type" commands name no window, so they go to the one with the
        // focus.
        xdotool({ "windowfocus", "--sync", m_window });
    }

    void killProgram()
    {
        if (m_program.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_program.processId()), SIGKILL);
        // m_program can be started again only after the killed process has been collected.
        m_program.waitForFinished();
    }

    // Answers the yes/no dialog with its default button, "Ja".
    void answerDialog()
    {
        // The pattern is anchored at both ends, so the main window, whose title goes on after the
        // name, does not match.
        const QString dialog = visibleWindow(QStringLiteral("^kelvaro$"));
        QVERIFY(!dialog.isEmpty());
        xdotool({ "windowfocus", "--sync", dialog, "key", "Return" });
    }

    void answerRestore() { answerDialog(); }

    // The table of the journal that the new session starts: what its window shows.
    JournalTable restoredTable()
    {
        QElapsedTimer waited;
        waited.start();
        journal::Reading reading;
        // The killed session's journal stays in place until the new one replaces it. A different
        // start value tells the two apart; without that check the old table could be compared with
        // itself.
        do {
            QThread::msleep(50);
            reading = journal::read(fileBytes(m_journal));
        } while ((!reading.recognised || reading.started == m_journalStarted) && waited.elapsed() < WaitMs);
        return reading.table;
    }

    // Waits for exactly this many rows, the last with a number in its first cell. rows must be at
    // least 1, since last() needs a row.
    bool waitForRows(int rows)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < WaitMs) {
            const JournalTable table = journal::read(fileBytes(m_journal)).table;
            if (table.rows.size() == rows && !table.rows.last().value(0).isEmpty())
                return true;
            QThread::msleep(5);
        }
        return false;
    }

    // One run as the operator times it: reset, start number, F5, F9, F12.
    void enterRun(const QString& nr)
    {
        xdotool({ "mousemove", "--window", m_window, QString::number(ResetButton.x()),
            QString::number(ResetButton.y()), "click", "1" });
        xdotool({ "type", "--delay", "20", nr });
        xdotool({ "key", "F5" });
        QThread::msleep(30);
        xdotool({ "key", "F9", "F12" });
    }

    // Declared before m_program and so destroyed after it: the server outlives its client.
    VirtualDisplay m_xvfb;
    QProcess m_program;
    QString m_display;
    QString m_window;
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_journal;
    // The start value of the journal found before the present launch, for restoredTable() to
    // compare with.
    QString m_journalStarted;
};

QTEST_GUILESS_MAIN(TestJournalKill)
#include "TestJournalKill.moc"
