// Work deferred until the window's first frame is on screen runs once, after it.
#include "main/AfterFirstFrame.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace kelvaro;

class TestAfterFirstFrame : public QObject {
    Q_OBJECT
private slots:
    void runsOnceAfterTheFirstFrame()
    {
        QWidget window;
        window.resize(200, 100);
        int runs = 0;
        bool exposedThen = false;
        afterFirstFrame(&window, [&] {
            ++runs;
            exposedThen = window.windowHandle()->isExposed();
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0); // nothing before the window is shown
        window.show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(exposedThen);
        window.hide();
        window.show();
        QTest::qWait(50);
        QCOMPARE(runs, 1);
    }

    // Shown but never on screen (minimised, another desktop): the work still runs, once.
    void runsAlsoWhenNoFrameComes()
    {
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(200, 100);
        int runs = 0;
        afterFirstFrame(&window, [&] { ++runs; });
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 3000);
        QVERIFY(!window.windowHandle()->isExposed());
        QTest::qWait(1200);
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(TestAfterFirstFrame)
#include "TestAfterFirstFrame.moc"
