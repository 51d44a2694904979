#include "SevenSegmentDigit.h"

#include <QImage>
#include <QMetaProperty>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using kelvaro::SevenSegmentDigit;

namespace {

const QColor On(255, 0, 0);
const QColor Off(0, 0, 128);
const QColor Background(0, 160, 0);

// A point well inside each segment (a top, b upper right, c lower right,
// d bottom, e lower left, f upper left, g middle) as a fraction of the size.
// It holds at every size because thickness and margin scale with the height.
const QPointF SegmentCentres[7] = {
    { 0.50, 0.04 },
    { 0.915, 0.27 },
    { 0.915, 0.73 },
    { 0.50, 0.96 },
    { 0.085, 0.73 },
    { 0.085, 0.27 },
    { 0.50, 0.50 },
};

// Which segments are lit, as a string over a..g ("abcdef" for 0).
QString litSegments(const QImage& image)
{
    QString lit;
    for (int i = 0; i < 7; ++i) {
        const QPoint p(
            int(SegmentCentres[i].x() * image.width()), int(SegmentCentres[i].y() * image.height()));
        const QColor c = image.pixelColor(p);
        if (c == On)
            lit += QChar('a' + i);
        else if (c != Off)
            return QStringLiteral("segment %1 neither on nor off: %2").arg(QChar('a' + i)).arg(c.name());
    }
    return lit;
}

void setColours(SevenSegmentDigit& digit)
{
    digit.setColorOn(On);
    digit.setColorOff(Off);
    digit.setColorBackground(Background);
}

} // namespace

class TestSevenSegmentDigit : public QObject {
    Q_OBJECT

private slots:
    void showsFigure_data();
    void showsFigure();
    void drawsAlikeWhenDisabled();
    void followsColourAndSizeOnceDrawn();
    void repaintsOnlyOnChange_data();
    void repaintsOnlyOnChange();
    void screenMatchesFigureAfterEveryChange();
};

void TestSevenSegmentDigit::showsFigure_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("lit");

    const QString figures[10]
        = { "abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg" };
    for (const QSize size : { QSize(76, 150), QSize(400, 800) }) {
        const QString at = QStringLiteral(" at %1x%2").arg(size.width()).arg(size.height());
        for (int v = 0; v <= 9; ++v)
            QTest::newRow(qPrintable(QString::number(v) + at)) << v << size << figures[v];
        QTest::newRow(qPrintable("-1 shown as 0" + at)) << -1 << size << figures[0];
        QTest::newRow(qPrintable("10 shown as 0" + at)) << 10 << size << figures[0];
        QTest::newRow(qPrintable("34 shown as 0" + at)) << 34 << size << figures[0];
    }
}

void TestSevenSegmentDigit::showsFigure()
{
    QFETCH(int, value);
    QFETCH(QSize, size);
    QFETCH(QString, lit);

    SevenSegmentDigit digit;
    digit.resize(size);
    setColours(digit);
    digit.setValue(value);
    QCOMPARE(digit.value(), value);

    const QImage image = digit.grab().toImage();
    QCOMPARE(image.size(), size);
    QCOMPARE(litSegments(image), lit);
    // The background fills the margin around the figure.
    QCOMPARE(image.pixelColor(0, 0), Background);
    QCOMPARE(image.pixelColor(size.width() - 1, size.height() - 1), Background);
}

void TestSevenSegmentDigit::drawsAlikeWhenDisabled()
{
    SevenSegmentDigit digit;
    digit.resize(76, 150);
    setColours(digit);
    digit.setValue(4);
    const QImage enabled = digit.grab().toImage();
    digit.setEnabled(false);
    QCOMPARE(digit.grab().toImage(), enabled);
}

// Each figure is drawn once and then copied: a figure shown before must take
// later colours, sizes and thickness, and come back as it was drawn.
void TestSevenSegmentDigit::followsColourAndSizeOnceDrawn()
{
    SevenSegmentDigit digit;
    digit.resize(76, 150);
    setColours(digit);
    digit.setValue(8);
    // Shown: a hidden widget is sent a resize with every grab, which would
    // hide a stale picture.
    digit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&digit));
    const QImage eight = digit.grab().toImage();
    digit.setValue(1);
    digit.grab();
    digit.setValue(8);
    QCOMPARE(digit.grab().toImage(), eight);

    const QColor warning(0, 0, 255);
    digit.setColorOn(warning);
    const QImage warned = digit.grab().toImage();
    QCOMPARE(warned.pixelColor(int(0.5 * 76), int(0.5 * 150)), warning);
    digit.setColorBackground(Qt::white);
    QCOMPARE(digit.grab().toImage().pixelColor(0, 0), QColor(Qt::white));

    digit.setColorOn(On);
    digit.setColorBackground(Background);
    digit.setSegmentThickness(20);
    QVERIFY(digit.grab().toImage() != eight);
    digit.setSegmentThickness(9);
    QCOMPARE(digit.grab().toImage(), eight);
    digit.resize(200, 400);
    QCOMPARE(litSegments(digit.grab().toImage()), QStringLiteral("abcdefg"));
}

void TestSevenSegmentDigit::repaintsOnlyOnChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("changed");
    QTest::addColumn<bool>("repaints");

    QTest::newRow("value") << QByteArray("value") << QVariant(7) << true;
    QTest::newRow("value outside 0..9 to another, both shown as 0")
        << QByteArray("value") << QVariant(34) << false;
    QTest::newRow("colorOn") << QByteArray("colorOn") << QVariant(QColor(Qt::yellow)) << true;
    QTest::newRow("colorOff") << QByteArray("colorOff") << QVariant(QColor(Qt::darkGray)) << true;
    QTest::newRow("colorBackground") << QByteArray("colorBackground") << QVariant(QColor(Qt::black)) << true;
    QTest::newRow("segmentThickness") << QByteArray("segmentThickness") << QVariant(12) << true;
    QTest::newRow("segmentSeparation") << QByteArray("segmentSeparation") << QVariant(3) << true;
}

void TestSevenSegmentDigit::repaintsOnlyOnChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, changed);
    QFETCH(bool, repaints);

    SevenSegmentDigit digit;
    digit.resize(76, 150);
    setColours(digit);
    digit.setValue(QByteArray(QTest::currentDataTag()).contains("outside") ? 10 : 2);
    digit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&digit));
    QTRY_VERIFY(digit.paintCount() > 0);
    QTest::qWait(20);

    const QMetaProperty meta = digit.metaObject()->property(digit.metaObject()->indexOfProperty(property));
    QSignalSpy notified(&digit, meta.notifySignal());

    // Setting what is already there: no repaint, no notification.
    int painted = digit.paintCount();
    QVERIFY(digit.setProperty(property, digit.property(property)));
    QTest::qWait(50);
    QCOMPARE(digit.paintCount(), painted);
    QCOMPARE(notified.count(), 0);

    QVERIFY(digit.setProperty(property, changed));
    QCOMPARE(digit.property(property), changed);
    QCOMPARE(notified.count(), 1);
    if (repaints) {
        QTRY_COMPARE(digit.paintCount(), painted + 1);
    } else {
        QTest::qWait(50);
        QCOMPARE(digit.paintCount(), painted);
    }

    // Setting the new value once more changes nothing again.
    painted = digit.paintCount();
    QVERIFY(digit.setProperty(property, changed));
    QTest::qWait(50);
    QCOMPARE(digit.paintCount(), painted);
    QCOMPARE(notified.count(), 1);
}

// A change of value paints only the segments that differ from the figure on screen:
// after every change from one figure to another, also several between two paints and
// after a new colour, what the window shows is the whole figure as drawn afresh.
void TestSevenSegmentDigit::screenMatchesFigureAfterEveryChange()
{
    QWidget window;
    window.resize(300, 500);
    auto* digit = new SevenSegmentDigit(&window);
    digit->setGeometry(20, 30, 200, 400);
    setColours(*digit);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto shownMatches = [&]() -> bool {
        const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
        const QImage fresh = digit->grab().toImage().convertToFormat(screen.format());
        const QImage shown = screen.copy(digit->geometry());
        if (shown != fresh)
            qWarning("value %d: the window shows another picture", digit->value());
        return shown == fresh;
    };
    const auto change = [&](std::initializer_list<int> values) {
        const int painted = digit->paintCount();
        for (int value : values)
            digit->setValue(value);
        QTRY_VERIFY_WITH_TIMEOUT(digit->paintCount() > painted, 2000);
        QCoreApplication::processEvents();
    };

    for (int from = 0; from < 10; ++from) {
        for (int to = 0; to < 10; ++to) {
            if (to == from)
                continue;
            if (digit->value() != from)
                change({ from });
            change({ to });
            QVERIFY(shownMatches());
        }
    }
    change({ 1, 8, 4 });
    QVERIFY(shownMatches());
    digit->setColorOn(Qt::yellow);
    change({ 7 });
    QVERIFY(shownMatches());
    digit->hide();
    digit->setValue(2);
    digit->show();
    change({ 3 });
    QVERIFY(shownMatches());
}

QTEST_MAIN(TestSevenSegmentDigit)
#include "TestSevenSegmentDigit.moc"
