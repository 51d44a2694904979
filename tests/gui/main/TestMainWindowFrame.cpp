// Closing, the small dialogs and commands of the title bar, and the resize rule.
#include "../MainWindowFixture.h"

#include "ColorButton.h"
#include "Led.h"
#include "SortGrid.h"
#include "dialogs/TFDlgYesNo.h"
#include "main/ClickPanel.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace kelvaro;

namespace {

// Runs the F-keys of a walk through entries: each entry is one timed run.
void enterRuns(MainWindowFixture& f, int runs)
{
    // Each run is 1000 longer than the one before, 10000 and then 11000 for two runs, so no two
    // entries have the same time. The order matters: F5 starts the clock, F9 stops it and F12
    // enters the run, which leaves the window ready for the next F5.
    for (int i = 0; i < runs; ++i) {
        f.key(Qt::Key_F5);
        f.advance(10000 + 1000 * i);
        f.key(Qt::Key_F9);
        f.key(Qt::Key_F12);
    }
}

} // namespace

// Each test builds its own window or dialog, so the tests share no state and can run in any order.
// Where the window is used, the fixture's fakes stand in for prompts and shell and record each
// call, and the tests compare those records. Qt Test pairs a slot with the rows of the slot of the
// same name ending in _data.
class TestMainWindowFrame : public QObject {
    Q_OBJECT
private slots:
    // The rows mark the border between asking and closing at once. Entered runs count from two on;
    // a single one does not ask. A clock that is counting down or running asks even with no runs,
    // while one halted by F7 or stopped by F9 does not.
    void closingAsks_data()
    {
        QTest::addColumn<int>("runs");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("asks");

        QTest::newRow("idle, no runs") << 0 << QList<int> {} << false;
        QTest::newRow("one run entered") << 1 << QList<int> {} << false;
        QTest::newRow("two runs entered") << 2 << QList<int> {} << true;
        QTest::newRow("countdown") << 0 << QList<int> { Qt::Key_F4 } << true;
        QTest::newRow("running") << 0 << QList<int> { Qt::Key_F5 } << true;
        QTest::newRow("halted, one run") << 1 << QList<int> { Qt::Key_F5, Qt::Key_F7 } << false;
        QTest::newRow("stopped") << 0 << QList<int> { Qt::Key_F5, Qt::Key_F9 } << false;
    }
    // Plays each row twice, once refusing and once agreeing, with a fresh window each time because
    // the first pass may already have closed it.
    void closingAsks()
    {
        QFETCH(int, runs);
        QFETCH(QList<int>, keys);
        QFETCH(bool, asks);
        for (const bool answer : { false, true }) {
            MainWindowFixture f;
            f.open();
            enterRuns(f, runs);
            for (int key : keys)
                f.key(Qt::Key(key));
            // The answer has to be in place before Alt+B, since the fake replies during that key
            // press. In rows that do not ask it stays unused, and the empty question list proves
            // it.
            f.fake.prompts.answers = { answer };
            const bool clockRan = f.window->controls().Clock->isActive();
            f.key(Qt::Key_B, Qt::AltModifier);
            QCOMPARE(
                f.fake.prompts.questions, asks ? QStringList { QStringLiteral("Beenden?") } : QStringList {});
            // The window stays open only if it asked and was refused. For "running", the answer
            // false gives closed = false, so the window is still visible; for "stopped" both
            // answers give true.
            const bool closed = !asks || answer;
            QCOMPARE(f.window->isVisible(), !closed);
            // Refused: a running clock keeps running.
            if (!closed)
                QCOMPARE(f.window->controls().Clock->isActive(), clockRan);
        }
    }

    // The steps build on each other: the fakes keep their records through the whole test, so the
    // expected counts are running totals.
    void helpInfoPrinterAndWordmark()
    {
        MainWindowFixture f;
        f.open();
        // No help page beside the program: a clear message, and the program goes on.
        f.key(Qt::Key_F1);
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QVERIFY(f.fake.prompts.errors.first().contains(QStringLiteral("kelvaro-hilfe.html")));
        QVERIFY(f.fake.shell.opened.isEmpty());

        QDir().mkpath(f.paths.programFolder);
        QFile help(f.paths.helpFile());
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.close();
        f.key(Qt::Key_I, Qt::AltModifier);
        QTest::mouseClick(f.find<QPushButton>("bHelp"), Qt::LeftButton);
        QCOMPARE(f.fake.shell.opened, (QStringList { f.paths.helpFile(), f.paths.helpFile() }));

        f.key(Qt::Key_D, Qt::AltModifier);
        QCOMPARE(f.fake.prompts.printerSetups, 1);

        QTest::mouseClick(f.find<QToolButton>("sbInfo"), Qt::LeftButton);
        QCOMPARE(f.fake.prompts.infos.size(), 1);

        // Each of the three labels opens the web address on its own, so the total rises from the
        // two help pages to five.
        for (const char* name : { "ImageDE", "ImageDE2", "ImageDE3" }) {
            auto* mark = f.find<ClickLabel>(name);
            QTest::mouseClick(mark, Qt::LeftButton, {}, mark->rect().center());
        }
        QCOMPARE(f.fake.shell.opened.size(), 5);
        QCOMPARE(f.fake.shell.opened.last(), QStringLiteral("http://kelvaro.example.org"));
        QCOMPARE(f.find<QLabel>("ImageDE3")->text(), QStringLiteral(".org"));

        // Without a browser F1 says so.
        f.fake.shell.handlerThere = false;
        // The help file exists by now, so this second error can only come from the shell failing
        // to open it.
        f.key(Qt::Key_F1);
        QCOMPARE(f.fake.prompts.errors.size(), 2);
        QVERIFY(
            f.fake.prompts.errors.last().contains(QStringLiteral("konnte kein Browser gestartet werden")));
    }

    // The real yes/no dialog: "Ja" answers yes; Esc and the close button answer no;
    // a long question wraps and the dialog keeps its size.
    void yesNoDialog_data()
    {
        // "Enter" is sent to whichever widget has the focus, so its row also fixes that "Ja" is
        // the default. "close" matches no named branch below and falls through to dialog.close().
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Ja") << "Ja" << true;
        QTest::newRow("Nein") << "Nein" << false;
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("closed") << "close" << false;
        QTest::newRow("Enter on Ja") << "Enter" << true;
    }
    void yesNoDialog()
    {
        QFETCH(QString, answer);
        QFETCH(bool, yes);
        TFDlgYesNo dialog(QStringLiteral("kelvaro"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("kelvaro"));
        const QString question = QStringLiteral("Möchten Sie Standard Einstellungen verwenden?");
        QSize shownSize;
        bool wraps = false;
        // AskYesNo() does not return until the dialog is answered, so the timer must be set before
        // the call and fires while the dialog is showing. Size and wrapping are taken there,
        // before the answer closes it.
        QTimer::singleShot(50, &dialog, [&] {
            shownSize = dialog.size();
            wraps = dialog.label()->heightForWidth(dialog.label()->width())
                > dialog.label()->fontMetrics().height();
            if (answer == QLatin1String("Ja") || answer == QLatin1String("Nein"))
                QTest::mouseClick(
                    dialog.findChild<QPushButton*>(answer == QLatin1String("Ja") ? "OKBtn" : "CancelBtn"),
                    Qt::LeftButton);
            else if (answer == QLatin1String("Esc"))
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else if (answer == QLatin1String("Enter"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                dialog.close();
        });
        QCOMPARE(dialog.AskYesNo(question), yes);
        QCOMPARE(dialog.label()->text(), question);
        // shownSize starts as an invalid QSize, so this also fails if the timer never fired.
        QCOMPARE(shownSize, QSize(222, 94));
        QVERIFY(wraps);
    }

    void resizeRule_data()
    {
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("ort");
        QTest::addColumn<int>("teamer");
        // The two columns take up all the extra width. From 788 to 1900 the table gains 1112, of
        // which "ort" gets 742 and "teamer" 370; the other columns keep 435 in total in both rows.
        QTest::newRow("788") << 788 << 234 << 119;
        QTest::newRow("1900") << 1900 << 976 << 489;
    }
    void resizeRule()
    {
        QFETCH(int, clientWidth);
        QFETCH(int, ort);
        QFETCH(int, teamer);
        MainWindowFixture f;
        TFormMain& w = f.open();
        SortGrid* grid = w.controls().SortGrid1;
        // Find the window width whose table has this client width.
        w.resize(clientWidth + (w.width() - grid->clientWidth()), w.height());
        // The width above relies on the difference between window and table staying constant while
        // resizing. If it did not, the column checks below would be measuring some other width.
        QCOMPARE(grid->clientWidth(), clientWidth);
        QCOMPARE(grid->columnWidth(2), ort);
        QCOMPARE(grid->columnWidth(3), teamer);
        QCOMPARE(grid->columnWidth(0), 40);
        QCOMPARE(grid->columnWidth(9), 37);
    }

    // Widening the window widens the competitor fields and leaves the clock and the LEDs.
    void wideningMovesOnlyWhatFollowsTheRightEdge()
    {
        MainWindowFixture f;
        TFormMain& w = f.open();
        const MainControls& ui = w.controls();
        // Positions and sizes are copied before the resize, as the widgets report only their
        // current geometry afterwards.
        const int team = ui.ePferd->width();
        const int leader = ui.eVerein->width();
        const QRect clock = ui.PanelTimer->geometry();
        const QPoint led1 = ui.Led1->pos();
        const QPoint led2 = ui.Led2->pos();
        const int date = ui.PanelDate->x();
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 to get the edge:
        // the field ends 4 pixels before its panel does. By the same reckoning the LED below
        // leaves one free pixel after the button.
        QCOMPARE(ui.ePferd->geometry().right() + 1, ui.Panel5->width() - 4);
        QCOMPARE(led1.x(), ui.bSTART->geometry().right() + 2);
        w.resize(w.width() + 100, w.height());
        QCOMPARE(ui.ePferd->width(), team + 100);
        QCOMPARE(ui.eVerein->width(), leader + 100);
        QCOMPARE(ui.PanelTimer->geometry(), clock);
        QCOMPARE(ui.Led1->pos(), led1);
        QCOMPARE(ui.Led2->pos(), led2);
        QCOMPARE(ui.PanelDate->x(), date + 100);
    }

    // The smallest window keeps "Ort" positive.
    void smallestWindow()
    {
        MainWindowFixture f;
        TFormMain& w = f.open();
        w.resize(100, 100);
        // A request for 100 by 100 is raised to the minimum. The minimum counts the window frame,
        // which width() and height() leave out, so the frame constants are added back.
        QCOMPARE(w.width() + FrameWidth, 800);
        QCOMPARE(w.height() + FrameHeight, 445);
        QVERIFY(w.controls().SortGrid1->columnWidth(2) > 0);
    }
};

QTEST_MAIN(TestMainWindowFrame)
#include "TestMainWindowFrame.moc"
