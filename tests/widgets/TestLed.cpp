/*
 * Checks the lamp's picture, its repaints and its clicks. The colour is judged from pixels of a
 * grab of the parent, because the corners must let the parent show through. Repaints are counted
 * with paintCount(), and signals with spies.
 */
#include "Led.h"

#include <QSignalSpy>
#include <QtTest>

using kelvaro::Led;

class TestLed : public QObject {
    Q_OBJECT

private slots:
    void showsColour_data();
    void showsColour();
    void repaintsOnlyOnChange();
    void reportsLeftClick_data();
    void reportsLeftClick();
};

void TestLed::showsColour_data()
{
    QTest::addColumn<QColor>("color");
    QTest::newRow("green") << QColor(0, 255, 0);
    QTest::newRow("red") << QColor(255, 0, 0);
}

void TestLed::showsColour()
{
    QFETCH(QColor, color);

    // White behind the lamp, so that an unpainted corner can be told from the lit body.
    QWidget parent;
    parent.setAutoFillBackground(true);
    parent.setPalette(QPalette(QColor(Qt::white)));
    Led led(&parent);
    led.resize(led.sizeHint());
    // The pixel positions below hold for this size only.
    QCOMPARE(led.size(), QSize(16, 16));
    led.setColor(color);
    QCOMPARE(led.property("color").value<QColor>(), color);

    const QImage image = parent.grab(QRect(0, 0, 16, 16)).toImage();
    // Lit body: the colour's own channel dominates well off the highlight.
    const QColor body = image.pixelColor(10, 10);
    // For red, own is the red channel and other the green one. A body of red 200 and green 60
    // passes, as 60 is below 100; green 100 would fail.
    const int own = color.red() > 0 ? body.red() : body.green();
    const int other = color.red() > 0 ? body.green() : body.red();
    QVERIFY2(own > 150 && other < own / 2, qPrintable(body.name()));
    // Round: the corners show what lies behind.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(15, 15), QColor(Qt::white));
}

void TestLed::repaintsOnlyOnChange()
{
    Led led;
    led.resize(16, 16);
    led.setColor(Qt::green);
    led.show();
    QVERIFY(QTest::qWaitForWindowExposed(&led));
    QTRY_VERIFY(led.paintCount() > 0);
    // Lets late paints from showing the window arrive before the count is taken.
    QTest::qWait(20);
    QSignalSpy changed(&led, &Led::colorChanged);

    const int painted = led.paintCount();
    led.setColor(Qt::green);
    // A repaint is queued and comes through the event loop, so a needless one would show only
    // after some waiting.
    QTest::qWait(50);
    QCOMPARE(led.paintCount(), painted);
    QCOMPARE(changed.count(), 0);

    led.setColor(Qt::red);
    // One change of colour must cost exactly one paint.
    QTRY_COMPARE(led.paintCount(), painted + 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QColor>(), QColor(Qt::red));
}

void TestLed::reportsLeftClick_data()
{
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");

    QTest::newRow("left, released on the lamp") << Qt::LeftButton << QPoint(8, 8) << 1;
    // x 30 lies outside the lamp, which is 16 wide, so the press is given up without a click.
    QTest::newRow("left, released off the lamp") << Qt::LeftButton << QPoint(30, 8) << 0;
    QTest::newRow("right") << Qt::RightButton << QPoint(8, 8) << 0;
}

void TestLed::reportsLeftClick()
{
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);

    Led led;
    led.resize(16, 16);
    QSignalSpy clicked(&led, &Led::clicked);
    QTest::mousePress(&led, mouseButton, {}, QPoint(8, 8));
    QCOMPARE(clicked.count(), 0);
    QTest::mouseRelease(&led, mouseButton, {}, releaseAt);
    QCOMPARE(clicked.count(), clicks);
}

QTEST_MAIN(TestLed)
#include "TestLed.moc"
