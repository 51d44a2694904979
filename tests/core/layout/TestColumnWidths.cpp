/*
 * Checks how the client width is divided among the ten result columns. Ort and Teamer take what
 * the others leave: 435 pixels are used up, so 788 leaves 353, which is 234 + 119.
 */
#include "layout/ColumnWidths.h"

#include <QTest>

using namespace kelvaro;

class TestColumnWidths : public QObject {
    Q_OBJECT
private slots:
    void widths_data()
    {
        QTest::addColumn<int>("clientWidth");
        QTest::addColumn<int>("ort");
        QTest::addColumn<int>("teamer");

        QTest::newRow("788: Ort and Teamer share 353") << 788 << 234 << 119;
        QTest::newRow("1900: share 1465") << 1900 << 976 << 489;
        // 700 leaves 265, less than the 270 of 180 + 90. Teamer keeps its 90 and Ort alone gives
        // way, down to 175.
        QTest::newRow("narrow: no share") << 700 << 175 << 90;
        QTest::newRow("sum exactly 270") << 705 << 180 << 90;
    }
    void widths()
    {
        QFETCH(int, clientWidth);
        QFETCH(int, ort);
        QFETCH(int, teamer);
        const QVector<int> w = resultColumnWidths(clientWidth);
        QCOMPARE(w.size(), 10);
        QCOMPARE(w[2], ort);
        QCOMPARE(w[3], teamer);
        int sum = 0;
        for (int width : w)
            sum += width;
        // All ten columns plus one pixel of grid line each fill the client width.
        QCOMPARE(sum + 10, clientWidth);
    }
};

QTEST_GUILESS_MAIN(TestColumnWidths)
#include "TestColumnWidths.moc"
