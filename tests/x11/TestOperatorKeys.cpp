// The operator's keyboard on a real X server: keys pressed, held and released through the server
// (xdotool), so that its auto-repeat and Qt's own key handling take part as they do at an event.
#include "../gui/MainWindowFixture.h"

#include "ColorButton.h"
#include "SortGrid.h"
#include "desktop/GermanTranslations.h"
#include "results/OfficeExport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>

using namespace kelvaro;

namespace {

// Runs xdotool with the given arguments while the window goes on handling its events.
void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    QVERIFY2(process.waitForStarted(), "xdotool is needed for this test");
    while (process.state() != QProcess::NotRunning)
        QTest::qWait(5);
    QCOMPARE(process.exitCode(), 0);
    QTest::qWait(50); // the last events reach the window
}

void press(const char* key)
{
    xdotool({ QStringLiteral("key"), QString::fromLatin1(key) });
}

// Holds a key down for the given time, long enough for the server to repeat it.
void hold(const char* key, int ms)
{
    xdotool({ QStringLiteral("keydown"), QString::fromLatin1(key) });
    QTest::qWait(ms);
    xdotool({ QStringLiteral("keyup"), QString::fromLatin1(key) });
    QTest::qWait(100);
}

// Opens the window and puts the pointer on it, so that the server's keys reach it.
void openForKeys(MainWindowFixture& f)
{
    f.open();
    const QPoint centre = f.window->mapToGlobal(f.window->rect().center());
    xdotool({ QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()) });
    QVERIFY(f.window->isActiveWindow());
}

} // namespace

class TestOperatorKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
        installGermanTranslations(QString()); // as the program starts
    }

    // A halt leaves no field to type into: digits typed while halted (the operator is about to
    // type faults) change nothing; the continue gives STOPP the focus again.
    void haltLeavesNoFieldToTypeInto()
    {
        MainWindowFixture f;
        openForKeys(f);
        const MainControls& ui = f.window->controls();
        press("F5");
        press("F7");
        QCOMPARE(f.phase(), RunPhase::Halted);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(!qobject_cast<QLineEdit*>(focus), focus ? focus->objectName().toLatin1() : "none");
        xdotool({ QStringLiteral("type"), QStringLiteral("123") });
        for (const QLineEdit* field : { ui.eFText1, ui.eFText2, ui.ePferd, ui.editStartN, ui.eVerein })
            QVERIFY2(field->text().isEmpty(), field->objectName().toLatin1());
        QCOMPARE(ui.cbStartN->currentText(), QString());
        press("F7");
        QCOMPARE(f.phase(), RunPhase::Running);
        QCOMPARE(QApplication::focusWidget(), ui.bSTOP);
        press("F9"); // the stop leaves no field either, while its reading paints
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    }

    // A held F8 or F10 gives its penalty seconds once; the next press after a release gives them
    // again.
    void heldPenaltyKeyCountsOnce()
    {
        MainWindowFixture f;
        openForKeys(f);
        const MainControls& ui = f.window->controls();
        press("F5");
        press("F7");
        QCOMPARE(f.phase(), RunPhase::Halted);
        hold("F8", 1500);
        QCOMPARE(ui.eStrafPkt->text(), QStringLiteral("8"));
        hold("F10", 1500);
        QCOMPARE(ui.eStrafPkt->text(), QStringLiteral("18"));
        press("F6");
        press("F6");
        QCOMPARE(ui.eStrafPkt->text(), QStringLiteral("30"));
    }

    // The window's Alt commands reach it through the server's keyboard, also from a text field.
    void altCommands()
    {
        MainWindowFixture f;
        openForKeys(f);
        f.window->controls().cbStartN->setFocus();
        press("alt+d");
        QCOMPARE(f.fake.prompts.printerSetups, 1);
        QCOMPARE(f.window->controls().cbStartN->currentText(), QString());
    }

    // Three starters, two with the same number, timed one after the other with the keys and the
    // reset: every run is credited to the line that was shown.
    void duplicateStartNumbers()
    {
        MainWindowFixture f;
        const QString path = f.folder.filePath(QStringLiteral("starter.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("7\tErste Sieben\r\n8\tAcht\r\n7\tZweite Sieben\r\n");
        file.close();
        openForKeys(f);
        const MainControls& ui = f.window->controls();
        f.fake.prompts.fileNames.push_back(path);
        QTest::mouseClick(ui.bDB, Qt::LeftButton);

        for (int run = 0; run < 3; ++run) {
            ui.cbStartN->setFocus(); // where the reset leaves it, and where the operator may look
            press("F5");
            f.advance(1000 * (run + 1));
            press("F9");
            press("F12");
            QCOMPARE(f.phase(), RunPhase::Entered);
            QTest::mouseClick(ui.bRESET, Qt::LeftButton);
        }
        QStringList teams;
        for (int row = 1; row <= 3; ++row)
            teams << ui.SortGrid1->cell(0, row) + QLatin1Char(' ') + ui.SortGrid1->cell(1, row);
        QCOMPARE(teams, QStringList({ "7 Erste Sieben", "8 Acht", "7 Zweite Sieben" }));
    }

    // An office window that another program shows while an export runs, or just after it, does
    // not keep the keyboard: the timing keys must reach the operator's window. The other window
    // belongs to another process and takes the focus through the X server.
    void officeWindowDoesNotTakeTheKeys()
    {
        MainWindowFixture f;
        openForKeys(f);
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--foreign-window") });
        QVERIFY(other.waitForReadyRead(10000)); // it prints its window once it is shown
        const QString otherWindow = QString::fromLatin1(other.readLine().trimmed());
        const auto focusOther = [&] {
            xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), otherWindow });
            QTest::qWait(500); // the focus change reaches the program, and its answer the server
        };

        f.window->office().sbExcelClick(); // the office works on it now
        focusOther();
        QVERIFY(f.window->isActiveWindow());
        press("F5");
        QCOMPARE(f.phase(), RunPhase::Running);

        f.fake.office.finish(); // the sheet is there; its window may come a moment later
        focusOther();
        QVERIFY(f.window->isActiveWindow());
        press("F9");
        QCOMPARE(f.phase(), RunPhase::Stopped);

        // Long after the export the operator may switch to the document and stay there.
        QTest::qWait(3200);
        focusOther();
        QVERIFY(!f.window->isActiveWindow());
        other.kill();
        other.waitForFinished();
    }
};

// The test program, or with --foreign-window another program's window for the focus test: it
// prints its X window once shown and stays until it is ended.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--foreign-window") == 0) {
        QLabel window(QStringLiteral("Tabellenkalkulation"));
        window.resize(400, 300);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
        return QApplication::exec();
    }
    TestOperatorKeys test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestOperatorKeys.moc"
