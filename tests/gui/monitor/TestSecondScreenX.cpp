// The real program on an X server with two screens: the public window covers
// the second screen from start-up on and leaves the keyboard to the main
// window; on one screen TV mode covers the operator's screen and Esc ends it.
// Needs Xvfb and xdotool; skipped without them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stored settings with the defaults, the countdown off and a monitor choice.
QByteArray settingsFile(int monitor)
{
    return QStringLiteral("[General]\nPort1=0\nAlg1=0\nPort2=0\nAlg2=0\nTimer=0\nPktSek=25\nLeft=0\nTop=0\n"
                          "Width=800\nHeight=505\nSound=0\nAcc=2\nELZ=120\nC0=0\nC1=4210752\nC2=65535\n"
                          "C3=65280\nC4=255\nSekPachka=100\nMonitor=%1\nEli=0\nFiltInd=3\n")
        .arg(monitor)
        .toLatin1();
}

} // namespace

class TestSecondScreenX : public QObject {
    Q_OBJECT

    QString m_xdotool;
    QProcess m_server;
    QString m_display;
    QTemporaryDir m_config;
    // Each start gets a results folder of its own: no journal of a killed start to restore, and
    // no running copy of the user's own to meet.
    QTemporaryDir m_data;
    int m_starts = 0;
    QProcess m_program;

    bool startServer(const QStringList& screens)
    {
        QStringList arguments { QStringLiteral("-displayfd"), QStringLiteral("1"),
            QStringLiteral("-nolisten"), QStringLiteral("tcp") };
        for (int i = 0; i < screens.size(); ++i)
            arguments << QStringLiteral("-screen") << QString::number(i) << screens[i];
        m_server.start(QStringLiteral("Xvfb"), arguments);
        if (!m_server.waitForStarted(5000))
            return false;
        for (int waited = 0; waited < 100 && !m_server.canReadLine(); ++waited)
            m_server.waitForReadyRead(100);
        m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());
        return m_display.size() > 1;
    }

    void startProgram(int monitor)
    {
        QDir(m_config.path()).mkpath(QStringLiteral("Software"));
        QFile ini(m_config.filePath(QStringLiteral("Software/kelvaro.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settingsFile(monitor));
        ini.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_data.filePath(QString::number(++m_starts)));
        m_program.setProcessEnvironment(env);
        m_program.start(QStringLiteral(KELVARO_PROGRAM), {});
        QVERIFY(m_program.waitForStarted(5000));
    }

    QString xdotool(const QStringList& arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(m_xdotool, arguments);
        p.waitForFinished(10000);
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

    // The program's visible window of that exact title, waiting for it to show.
    QString window(const QString& title, int timeoutMs = 10000)
    {
        const QString pid = QString::number(m_program.processId());
        for (int waited = 0; waited < timeoutMs; waited += 100) {
            const QStringList found = xdotool(
                { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), pid, QStringLiteral("--name"),
                    QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$') })
                                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // The search may also name windows of other titles on other screens.
            for (const QString& id : found) {
                if (xdotool({ QStringLiteral("getwindowname"), id }) == title)
                    return id;
            }
            QTest::qWait(100);
        }
        return {};
    }

    bool gone(const QString& title)
    {
        for (int waited = 0; waited < 3000; waited += 100) {
            if (window(title, 1).isEmpty())
                return true;
            QTest::qWait(100);
        }
        return false;
    }

private slots:
    void init()
    {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (m_xdotool.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("needs Xvfb and xdotool");
    }

    void cleanup()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
        }
    }

    void publicWindowOnTheSecondScreen()
    {
        QVERIFY(startServer({ QStringLiteral("1280x1024x24"), QStringLiteral("1920x1080x24") }));
        startProgram(1);
        const QString monitor = window(QStringLiteral("Monitor 2"));
        QVERIFY2(!monitor.isEmpty(), "the public window does not show");
        const QString geometry = xdotool({ QStringLiteral("getwindowgeometry"), monitor });
        QVERIFY2(geometry.contains(QLatin1String("(screen: 1)")), qPrintable(geometry));
        QVERIFY2(geometry.contains(QLatin1String("Geometry: 1920x1080")), qPrintable(geometry));

        // The keys go to the main window: F5 starts a run, so that Alt+B asks first.
        const QString main = window(QStringLiteral("kelvaro 2.6"));
        QVERIFY(!main.isEmpty());
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), main });
        xdotool({ QStringLiteral("key"), QStringLiteral("F5") });
        QTest::qWait(300);
        xdotool({ QStringLiteral("key"), QStringLiteral("alt+b") });
        const QString question = window(QStringLiteral("kelvaro"), 5000);
        QVERIFY2(!question.isEmpty(), "F5 did not start the run: no question before closing");
        // The public window stayed where it was, and "Ja" ends the program.
        QVERIFY(!window(QStringLiteral("Monitor 2"), 1).isEmpty());
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), question });
        xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
        QVERIFY(m_program.waitForFinished(10000));
    }

    // Where the window shows now: the X screen it is on, empty while it is hidden.
    QString publicScreen(int timeoutMs = 5000)
    {
        const QString monitor = window(QStringLiteral("Monitor 2"), timeoutMs);
        if (monitor.isEmpty())
            return {};
        static const QRegularExpression screen(QStringLiteral("\\(screen: (\\d+)\\)"));
        return screen.match(xdotool({ QStringLiteral("getwindowgeometry"), monitor })).captured(1);
    }

    // Chooses a monitor in the settings dialog by keys and closes it with OK or Abbrechen.
    void chooseMonitor(const QString& main, int monitor, bool ok)
    {
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), main });
        xdotool({ QStringLiteral("key"), QStringLiteral("alt+e") });
        const QString dialog = window(QStringLiteral("Einstellungen"));
        QVERIFY2(!dialog.isEmpty(), "Alt+E does not open the settings");
        // "Multimonitor:" opens by a click; Home and Down pick the entry, Return takes it.
        xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), dialog, QStringLiteral("177"),
            QStringLiteral("202"), QStringLiteral("click"), QStringLiteral("1") });
        QTest::qWait(300);
        QStringList keys { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"),
            QStringLiteral("Home") };
        for (int i = 0; i < monitor; ++i)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Return");
        xdotool(keys);
        QTest::qWait(200);
        xdotool({ QStringLiteral("key"), ok ? QStringLiteral("Return") : QStringLiteral("Escape") });
        QVERIFY(gone(QStringLiteral("Einstellungen")));
    }

    // The public window moved between the two screens by the settings dialog and Ctrl+Alt+M,
    // shown or hidden, always shows where it belongs.
    void publicWindowSurvivesMoves()
    {
        QVERIFY(startServer({ QStringLiteral("1280x1024x24"), QStringLiteral("1920x1080x24") }));
        startProgram(1);
        QCOMPARE(publicScreen(10000), QStringLiteral("1"));
        const QString main = window(QStringLiteral("kelvaro 2.6"));
        QVERIFY(!main.isEmpty());
        const auto tvKey = [&] {
            xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), main });
            xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+alt+m") });
        };

        // Shown on 1, monitor 0 chosen and the dialog cancelled (the choice stays): Ctrl+Alt+M moves
        // it, shown, onto the operator's screen.
        chooseMonitor(main, 0, false);
        QCOMPARE(publicScreen(), QStringLiteral("1"));
        tvKey();
        QCOMPARE(publicScreen(), QStringLiteral("0"));
        tvKey();
        QVERIFY(gone(QStringLiteral("Monitor 2")));
        // Hidden, monitor 1 by OK: shown there.
        chooseMonitor(main, 1, true);
        QCOMPARE(publicScreen(), QStringLiteral("1"));
        // In TV mode, shown on 1, monitor 0 by OK: it moves over, shown.
        tvKey();
        QCOMPARE(publicScreen(), QStringLiteral("1"));
        chooseMonitor(main, 0, true);
        QCOMPARE(publicScreen(), QStringLiteral("0"));
        // TV mode off on monitor 0 hides it; monitor 1 by OK shows it there again.
        tvKey();
        QVERIFY(gone(QStringLiteral("Monitor 2")));
        chooseMonitor(main, 1, true);
        QCOMPARE(publicScreen(), QStringLiteral("1"));
    }

    // A click on the public window on the second screen leaves the keyboard with the main window.
    void clickOnThePublicWindowKeepsTheKeys()
    {
        QVERIFY(startServer({ QStringLiteral("1280x1024x24"), QStringLiteral("1920x1080x24") }));
        startProgram(1);
        const QString monitor = window(QStringLiteral("Monitor 2"));
        const QString main = window(QStringLiteral("kelvaro 2.6"));
        QVERIFY(!monitor.isEmpty() && !main.isEmpty());
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), main });
        xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), monitor, QStringLiteral("400"),
            QStringLiteral("300"), QStringLiteral("click"), QStringLiteral("1") });
        QTest::qWait(500);
        QCOMPARE(xdotool({ QStringLiteral("getwindowfocus") }), main);
        xdotool({ QStringLiteral("key"), QStringLiteral("alt+e") });
        QVERIFY2(!window(QStringLiteral("Einstellungen")).isEmpty(), "Alt+E after the click does nothing");
        xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
        QVERIFY(gone(QStringLiteral("Einstellungen")));
    }

    void tvModeOnOneScreen()
    {
        QVERIFY(startServer({ QStringLiteral("1280x1024x24") }));
        startProgram(0);
        const QString main = window(QStringLiteral("kelvaro 2.6"));
        QVERIFY(!main.isEmpty());
        QVERIFY(window(QStringLiteral("Monitor 2"), 500).isEmpty());
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), main });
        xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+alt+m") });
        const QString monitor = window(QStringLiteral("Monitor 2"));
        QVERIFY2(!monitor.isEmpty(), "Ctrl+Alt+M does not show the public window");
        QVERIFY(
            xdotool({ QStringLiteral("getwindowgeometry"), monitor }).contains(QLatin1String("1280x1024")));
        // Over the operator's screen it has the keyboard: Esc ends TV mode.
        QCOMPARE(xdotool({ QStringLiteral("getwindowfocus") }), monitor);
        xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
        QVERIFY(gone(QStringLiteral("Monitor 2")));
        // A click on the clock switches it on again.
        xdotool({ QStringLiteral("mousemove"), QStringLiteral("--window"), main, QStringLiteral("200"),
            QStringLiteral("100"), QStringLiteral("click"), QStringLiteral("1") });
        QVERIFY(!window(QStringLiteral("Monitor 2")).isEmpty());
        xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
        QVERIFY(gone(QStringLiteral("Monitor 2")));

        // Alt+E opens the settings dialog over the main window; Esc closes it.
        xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), main });
        xdotool({ QStringLiteral("key"), QStringLiteral("alt+e") });
        QVERIFY2(!window(QStringLiteral("Einstellungen")).isEmpty(), "Alt+E does not open the settings");
        xdotool({ QStringLiteral("key"), QStringLiteral("Escape") });
        QVERIFY(gone(QStringLiteral("Einstellungen")));
    }
};

QTEST_GUILESS_MAIN(TestSecondScreenX)
#include "TestSecondScreenX.moc"
