// Where the main window goes at start-up from its stored bounds and the monitors present.
#include "layout/WindowBounds.h"

#include <QTest>

using namespace kelvaro;

namespace {
const QList<QRect> OneMonitor { QRect(0, 0, 1280, 1024) };
// The second monitor begins at x 1280, where the first ends, so together they span 3200 by 1080.
const QList<QRect> TwoMonitors { QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080) };
const QSize Minimum(800, 445);
// Fallback position: a coordinate that was not read is taken from here, each axis on its own.
const QPoint Current(40, 30);
} // namespace

class TestWindowBounds : public QObject {
    Q_OBJECT
private slots:
    void bounds_data()
    {
        QTest::addColumn<std::optional<int>>("left");
        QTest::addColumn<std::optional<int>>("top");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<QRect>>("monitors");
        QTest::addColumn<QRect>("expected");
        // Typed on purpose: QTest checks the type of a streamed value against its column, and a
        // bare std::nullopt would not match std::optional<int>.
        const std::optional<int> none;
        QTest::newRow("as stored") << std::optional(10) << std::optional(20) << QSize(900, 600) << OneMonitor
                                   << QRect(10, 20, 900, 600);
        QTest::newRow("too small grows to the minimum")
            << std::optional(10) << std::optional(20) << QSize(300, 200) << OneMonitor
            << QRect(10, 20, 800, 445);
        QTest::newRow("huge shrinks to the desktop")
            << std::optional(0) << std::optional(0) << QSize(100000, 100000) << OneMonitor
            << QRect(0, 0, 1280, 1024);
        // The limit is the united desktop, not one monitor: 1280 + 1920 wide and as high as the
        // taller of the two.
        QTest::newRow("huge over two monitors")
            << std::optional(0) << std::optional(0) << QSize(100000, 100000) << TwoMonitors
            << QRect(0, 0, 3200, 1080);
        QTest::newRow("on the second monitor") << std::optional(1400) << std::optional(100) << QSize(900, 600)
                                               << TwoMonitors << QRect(1400, 100, 900, 600);
        // Left 1400 lies past the remaining right edge at 1280, so the window moves to the origin
        // but keeps its size.
        QTest::newRow("second monitor gone") << std::optional(1400) << std::optional(100) << QSize(900, 600)
                                             << OneMonitor << QRect(0, 0, 900, 600);
        QTest::newRow("far off") << std::optional(-50000) << std::optional(70000) << QSize(900, 600)
                                 << OneMonitor << QRect(0, 0, 900, 600);
        // The lower 400 pixels would still show, yet the window could not be dragged by its title
        // bar. Both coordinates are reset, not just the top.
        QTest::newRow("title bar above the screen") << std::optional(10) << std::optional(-200)
                                                    << QSize(900, 600) << OneMonitor << QRect(0, 0, 900, 600);
        // 600 pixels of the width stay visible and the top edge is on screen, so nothing is moved,
        // although the bottom at 1100 passes 1024.
        QTest::newRow("partly off but reachable")
            << std::optional(-300) << std::optional(500) << QSize(900, 600) << OneMonitor
            << QRect(-300, 500, 900, 600);
        QTest::newRow("left read, top not")
            << std::optional(200) << none << QSize(900, 600) << OneMonitor << QRect(200, 30, 900, 600);
        QTest::newRow("no place read")
            << none << none << QSize(900, 600) << OneMonitor << QRect(40, 30, 900, 600);
        // Without monitors there is no upper limit and no position check, but the minimum still
        // lifts the height from 100 to 445.
        QTest::newRow("no monitors") << std::optional(5) << std::optional(6) << QSize(100000, 100)
                                     << QList<QRect>() << QRect(5, 6, 100000, 445);
    }
    void bounds()
    {
        QFETCH(std::optional<int>, left);
        QFETCH(std::optional<int>, top);
        QFETCH(QSize, size);
        QFETCH(QList<QRect>, monitors);
        QFETCH(QRect, expected);
        QCOMPARE(restoredWindowBounds({ left, top, size.width(), size.height() }, Current, Minimum, monitors),
            expected);
    }
};

QTEST_APPLESS_MAIN(TestWindowBounds)
#include "TestWindowBounds.moc"
