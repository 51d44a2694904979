/*
 * Checks how a ColorButton looks and what it signals. The look is read from single pixels of a
 * grabbed picture, once per style and enabled state. The signals are counted by spies around
 * simulated presses and releases: mousePressed belongs to the press of whichever button, clicked
 * to the release of the left one. The last test disables the button from within its own press
 * signal.
 */
#include "ColorButton.h"

#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include <memory>

using kelvaro::ColorButton;

namespace {

// Far apart in every channel, so a pixel of the caption cannot be taken for the face.
const QColor Face(0, 200, 0);
const QColor Text(255, 0, 255);

// Looks for an exact match, so blended pixels at the edge of a letter do not count. bottom() and
// right() are still inside the area: QRect(3, 3, 97, 32) covers x 3 to 99 and y 3 to 34.
bool containsColour(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

// QtTest runs each test once per row of the _data slot with the same name.
class TestColorButton : public QObject {
    Q_OBJECT

private slots:
    void showsFace_data();
    void showsFace();
    void pressOfAnyButtonEmits_data();
    void pressOfAnyButtonEmits();
    void handlerDisablingOnPressLeavesNoClick();
};

void TestColorButton::showsFace_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("enabled");

    for (const QString& style : { QStringLiteral("Fusion"), QStringLiteral("Windows") }) {
        QTest::newRow(qPrintable(style + " enabled")) << style << true;
        QTest::newRow(qPrintable(style + " disabled")) << style << false;
    }
}

void TestColorButton::showsFace()
{
    QFETCH(QString, style);
    QFETCH(bool, enabled);

    // setStyle() does not take ownership. The style is declared before the button so that it is
    // destroyed after it.
    std::unique_ptr<QStyle> qstyle(QStyleFactory::create(style));
    QVERIFY2(qstyle, qPrintable(style));
    ColorButton button(QStringLiteral("START"));
    button.setStyle(qstyle.get());
    QFont font = button.font();
    // Large bold letters have strokes wide enough for pixels wholly in the text colour, which the
    // search below needs.
    font.setPixelSize(19);
    font.setBold(true);
    button.setFont(font);
    button.resize(103, 38);
    button.setFaceColor(Face);
    button.setTextColor(Text);
    button.setEnabled(enabled);
    // Read through the property system, so the property names are checked along with the setters.
    QCOMPARE(button.property("faceColor").value<QColor>(), Face);
    QCOMPARE(button.property("textColor").value<QColor>(), Text);

    const QImage image = button.grab().toImage();
    const QColor expectedFace = enabled ? Face : button.palette().color(QPalette::Button);
    // Two opposite corners, each 6 pixels in from its edges: 102 - 96 = 6 and 37 - 31 = 6. Both
    // lie clear of the border and the caption.
    QCOMPARE(image.pixelColor(6, 6), expectedFace);
    QCOMPARE(image.pixelColor(96, 31), expectedFace);
    // The caption in the program's text colour when enabled, greyed when disabled.
    QCOMPARE(containsColour(image, QRect(3, 3, 97, 32), Text), enabled);
}

void TestColorButton::pressOfAnyButtonEmits_data()
{
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<bool>("enabled");

    // Three buttons in two states make six rows.
    for (const Qt::MouseButton b : { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton }) {
        const QByteArray name = b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
        QTest::newRow(name + " enabled") << b << true;
        QTest::newRow(name + " disabled") << b << false;
    }
}

void TestColorButton::pressOfAnyButtonEmits()
{
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(bool, enabled);

    ColorButton button(QStringLiteral("START"));
    button.resize(103, 38);
    button.setEnabled(enabled);
    QSignalSpy pressed(&button, &ColorButton::mousePressed);
    QSignalSpy clicked(&button, &ColorButton::clicked);

    QTest::mousePress(&button, mouseButton, {}, QPoint(50, 19));
    // On the press already, not on the release.
    QCOMPARE(pressed.count(), enabled ? 1 : 0);
    // A disabled button has recorded no signal, so at(0) would be out of range.
    if (enabled)
        QCOMPARE(pressed.at(0).at(0).value<Qt::MouseButton>(), mouseButton);
    QCOMPARE(clicked.count(), 0);

    QTest::mouseRelease(&button, mouseButton, {}, QPoint(50, 19));
    QCOMPARE(pressed.count(), enabled ? 1 : 0);
    // clicked() stays QPushButton's: left button only.
    QCOMPARE(clicked.count(), enabled && mouseButton == Qt::LeftButton ? 1 : 0);
}

void TestColorButton::handlerDisablingOnPressLeavesNoClick()
{
    // The run commands disable their own button when it is pressed.
    ColorButton button(QStringLiteral("START"));
    button.resize(103, 38);
    // The handler runs inside the press, so the release already finds the button disabled.
    connect(&button, &ColorButton::mousePressed, &button, [&button] { button.setEnabled(false); });
    QSignalSpy pressed(&button, &ColorButton::mousePressed);
    QSignalSpy clicked(&button, &ColorButton::clicked);

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 19));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 19));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(clicked.count(), 0);
    // The button never got a normal release, so its pressed state has to be dropped by the
    // disabling.
    QVERIFY(!button.isDown());

    // Enabled again later, it shows raised, not stuck pressed.
    button.setEnabled(true);
    QVERIFY(!button.isDown());
}

QTEST_MAIN(TestColorButton)
#include "TestColorButton.moc"
