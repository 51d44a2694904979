/*
 * Checks a button that latches: a press inside its oval toggles the state, and the corners of its
 * rectangle do nothing. The tests send mouse events at chosen points or set the state from the
 * program, then compare isLatched(), the "down" property and the signals. A press reports both
 * mousePressed and latchedChanged, a change by the program only the latter. The last test compares
 * grabbed pictures of the states.
 */
#include "OvalButton.h"

#include <QSignalSpy>
#include <QtTest>

using kelvaro::OvalButton;

class TestOvalButton : public QObject {
    Q_OBJECT

private slots:
    void pressTogglesInsideTheOvalOnly_data();
    void pressTogglesInsideTheOvalOnly();
    void disabledIgnoresPresses();
    void programSetsLatchedState();
    void looksDifferByState();
};

void TestOvalButton::pressTogglesInsideTheOvalOnly_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<bool>("inside");

    // The points suit an ellipse filling 48 x 45, with its centre near (24, 22). For (2, 2) the
    // sum is (22/24)² + (20.5/22.5)², about 1.67 and so outside; for (24, 1) it is about 0.91 and
    // so inside.
    QTest::newRow("centre, left") << QPoint(24, 22) << Qt::LeftButton << true;
    QTest::newRow("centre, right") << QPoint(24, 22) << Qt::RightButton << true;
    QTest::newRow("centre, middle") << QPoint(24, 22) << Qt::MiddleButton << true;
    QTest::newRow("top edge of the oval") << QPoint(24, 1) << Qt::LeftButton << true;
    QTest::newRow("left edge of the oval") << QPoint(1, 22) << Qt::RightButton << true;
    QTest::newRow("upper left corner") << QPoint(2, 2) << Qt::LeftButton << false;
    QTest::newRow("upper right corner") << QPoint(45, 2) << Qt::LeftButton << false;
    QTest::newRow("lower left corner") << QPoint(2, 42) << Qt::RightButton << false;
    QTest::newRow("lower right corner") << QPoint(45, 42) << Qt::MiddleButton << false;
}

void TestOvalButton::pressTogglesInsideTheOvalOnly()
{
    QFETCH(QPoint, pos);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(bool, inside);

    OvalButton button;
    button.resize(button.sizeHint());
    QCOMPARE(button.size(), QSize(48, 45));
    // The latched state is already toggled when the press is reported.
    QList<bool> latchedAtPress;
    // The lambda runs while the signal is being sent, so it records the state a handler would see,
    // not the one after the press.
    connect(&button, &OvalButton::mousePressed, &button,
        [&button, &latchedAtPress] { latchedAtPress << button.isLatched(); });
    QSignalSpy pressed(&button, &OvalButton::mousePressed);
    QSignalSpy latchedChanged(&button, &OvalButton::latchedChanged);

    QTest::mousePress(&button, mouseButton, {}, pos);
    QTest::mouseRelease(&button, mouseButton, {}, pos);
    QCOMPARE(button.isLatched(), inside);
    QCOMPARE(button.property("down").toBool(), inside);
    QCOMPARE(pressed.count(), inside ? 1 : 0);
    QCOMPARE(latchedAtPress, inside ? QList<bool> { true } : QList<bool> {});
    // A press in a corner leaves the spies empty, so at(0) below would be out of range.
    if (!inside)
        return;
    QCOMPARE(pressed.at(0).at(0).value<Qt::MouseButton>(), mouseButton);
    QCOMPARE(latchedChanged.count(), 1);

    // The next press releases it again.
    QTest::mousePress(&button, mouseButton, {}, pos);
    QTest::mouseRelease(&button, mouseButton, {}, pos);
    QVERIFY(!button.isLatched());
    QCOMPARE(pressed.count(), 2);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(latchedAtPress, (QList<bool> { true, false }));
}

void TestOvalButton::disabledIgnoresPresses()
{
    OvalButton button;
    button.resize(48, 45);
    // Latched beforehand, so that the state to be kept is not the default one.
    button.setLatched(true);
    button.setEnabled(false);
    QSignalSpy pressed(&button, &OvalButton::mousePressed);

    for (const Qt::MouseButton b : { Qt::LeftButton, Qt::RightButton }) {
        QTest::mousePress(&button, b, {}, QPoint(24, 22));
        QTest::mouseRelease(&button, b, {}, QPoint(24, 22));
    }
    QVERIFY(button.isLatched());
    // Needed besides the state: two presses that both toggled would leave the button latched as
    // before.
    QCOMPARE(pressed.count(), 0);
}

void TestOvalButton::programSetsLatchedState()
{
    OvalButton button;
    QSignalSpy pressed(&button, &OvalButton::mousePressed);
    QSignalSpy latchedChanged(&button, &OvalButton::latchedChanged);

    // The Qt property "down" is the latched state, not QAbstractButton's momentary one.
    QVERIFY(button.setProperty("down", true));
    QVERIFY(button.isLatched());
    QVERIFY(!button.isDown());
    // Setting the state it already has must not signal, so the count stays at 1.
    button.setLatched(true);
    QCOMPARE(latchedChanged.count(), 1);

    button.setLatched(false);
    QVERIFY(!button.property("down").toBool());
    QCOMPARE(latchedChanged.count(), 2);
    QCOMPARE(latchedChanged.at(1).at(0).toBool(), false);
    // mousePressed stands for the user's presses; changes made by the program must not raise it.
    QCOMPARE(pressed.count(), 0);
}

void TestOvalButton::looksDifferByState()
{
    OvalButton button;
    button.resize(48, 45);
    const QImage released = button.grab().toImage();
    button.setLatched(true);
    const QImage latched = button.grab().toImage();
    // Released again before it is disabled, so the third picture differs from the first by the
    // enabled state alone.
    button.setLatched(false);
    button.setEnabled(false);
    const QImage disabled = button.grab().toImage();

    QVERIFY(released != latched);
    QVERIFY(released != disabled);
}

QTEST_MAIN(TestOvalButton)
#include "TestOvalButton.moc"
