// The real program started twice under Xvfb with the same results folder: the second start brings
// the running copy's window to the front and ends; only when the running copy does not answer
// (stopped with SIGSTOP) does the second go on and say that its results are not protected.
#include "VirtualDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {

constexpr int WaitMs = 15000;

} // namespace

class TestSecondStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = VirtualDisplay::missingTool();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing + QStringLiteral(" is not installed")));
        QVERIFY(QFileInfo::exists(QStringLiteral(KELVARO_EXECUTABLE)));
        m_display = m_xvfb.start(WaitMs);
        QVERIFY2(!m_display.isEmpty(), "Xvfb gave no display");
    }

    void cleanupTestCase() { m_xvfb.stop(); }

    void init() { QVERIFY(m_home.isValid()); }

    void cleanup()
    {
        for (QProcess* program : { &m_first, &m_second }) {
            if (program->state() == QProcess::NotRunning)
                continue;
            ::kill(pid_t(program->processId()), SIGCONT);
            ::kill(pid_t(program->processId()), SIGKILL);
            program->waitForFinished();
        }
    }

    void secondStartShowsTheRunningWindowAndEnds()
    {
        start(m_first);
        const QString window = visibleWindow(QStringLiteral("^kelvaro 2.6$"));
        QVERIFY(!window.isEmpty());
        // The running window is hidden; the second start must bring it back.
        xdotool({ "windowunmap", "--sync", window });
        QVERIFY(visibleWindows(QStringLiteral("^kelvaro 2.6$")).isEmpty());

        start(m_second);
        QVERIFY(m_second.waitForFinished(WaitMs));
        QCOMPARE(m_second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_second.exitCode(), 0);
        QCOMPARE(m_first.state(), QProcess::Running);
        QCOMPARE(visibleWindow(QStringLiteral("^kelvaro 2.6$")), window);
        QCOMPARE(visibleWindows(QStringLiteral("^kelvaro")).size(), 1);
        QCOMPARE(xdotool({ "getwindowfocus" }), window);
    }

    void runningCopyThatDoesNotAnswerIsTold()
    {
        start(m_first);
        QVERIFY(!visibleWindow(QStringLiteral("^kelvaro 2.6$")).isEmpty());
        ::kill(pid_t(m_first.processId()), SIGSTOP);

        QElapsedTimer waited;
        waited.start();
        start(m_second);
        // The second goes on after a second without an answer and says why its results are not
        // protected.
        const QString dialog = visibleWindow(QStringLiteral("^kelvaro$"));
        QVERIFY(!dialog.isEmpty());
        QVERIFY(waited.elapsed() >= 1000);
        QCOMPARE(m_second.state(), QProcess::Running);
        ::kill(pid_t(m_first.processId()), SIGCONT);
    }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.multimedia*=false"));
        return env;
    }

    void start(QProcess& program)
    {
        program.setProcessEnvironment(environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(KELVARO_EXECUTABLE), {});
        QVERIFY(program.waitForStarted());
    }

    QString xdotool(const QStringList& args) { return m_xvfb.xdotool(args, WaitMs); }

    QStringList visibleWindows(const QString& name)
    {
        return xdotool({ "search", "--onlyvisible", "--name", name }).split('\n', Qt::SkipEmptyParts);
    }

    QString visibleWindow(const QString& name)
    {
        return xdotool({ "search", "--sync", "--onlyvisible", "--name", name }).section('\n', 0, 0);
    }

    VirtualDisplay m_xvfb;
    QProcess m_first;
    QProcess m_second;
    QString m_display;
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestSecondStart)
#include "TestSecondStart.moc"
