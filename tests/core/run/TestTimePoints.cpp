/*
 * Checks the points charged for time beyond the allowed time. Time and block length are given in
 * hundredths of a second, the allowed time in whole seconds and the points per block in hundredths
 * of a point. A block counts in full as soon as it is begun, and the result is text with a decimal
 * comma and no trailing zeros.
 */
#include "run/TimePoints.h"

#include <QTest>

using namespace kelvaro;

class TestTimePoints : public QObject {
    Q_OBJECT
private slots:
    void points_data()
    {
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<int>("elz");
        QTest::addColumn<int>("sekPachka");
        QTest::addColumn<int>("pktSek");
        QTest::addColumn<QString>("text");

        // Defaults: 120 s allowed, blocks of 1 s, 0,25 points a block.
        QTest::newRow("120,00 at the limit") << qint64(12000) << 120 << 100 << 25 << "0";
        QTest::newRow("120,01 first block") << qint64(12001) << 120 << 100 << 25 << "0,25";
        QTest::newRow("121,00 still first") << qint64(12100) << 120 << 100 << 25 << "0,25";
        QTest::newRow("121,01 second") << qint64(12101) << 120 << 100 << 25 << "0,5";
        // 5,50 s beyond begin six blocks, and 6 * 25 = 150 hundredths are written as "1,5".
        QTest::newRow("125,50 sixth") << qint64(12550) << 120 << 100 << 25 << "1,5";
        // Blocks of 1,5 s round to a divisor of 2 whole seconds.
        QTest::newRow("1,5 s: 120,50") << qint64(12050) << 120 << 150 << 25 << "0";
        QTest::newRow("1,5 s: 120,51") << qint64(12051) << 120 << 150 << 25 << "0,25";
        // The steps lie at 0,51 s and 2,51 s beyond the limit, 2 s apart and not 1,5 s.
        QTest::newRow("1,5 s: 122,51") << qint64(12251) << 120 << 150 << 25 << "0,5";
        // 2,01 s beyond already give two blocks at 1 point each. Blocks of exactly 2,5 s would
        // give one.
        QTest::newRow("2,5 s halves to even") << qint64(12201) << 120 << 250 << 100 << "2";
        // Allowed time 0: points from the first hundredth.
        QTest::newRow("elz 0 at 0,00") << qint64(0) << 0 << 100 << 25 << "0";
        QTest::newRow("elz 0 at 0,01") << qint64(1) << 0 << 100 << 25 << "0,25";
        // Blocks of 0,5 s or less count blocks of exactly that length.
        QTest::newRow("0,5 s blocks: 120,01") << qint64(12001) << 120 << 50 << 25 << "0,25";
        QTest::newRow("0,5 s blocks: 120,50") << qint64(12050) << 120 << 50 << 25 << "0,25";
        QTest::newRow("0,5 s blocks: 120,51") << qint64(12051) << 120 << 50 << 25 << "0,5";
        // 100 hundredths hold three full blocks of 30 and begin a fourth.
        QTest::newRow("0,3 s blocks: 121,00") << qint64(12100) << 120 << 30 << 100 << "4";
        // Without a positive block length there is nothing to count, so even 999,99 s give no
        // points.
        QTest::newRow("no block length") << qint64(99999) << 120 << 0 << 25 << "0";
        QTest::newRow("negative block length") << qint64(99999) << 120 << -100 << 25 << "0";
        // 2147483,64 s begin 2147484 blocks, and 25 hundredths for each make 536871 points,
        // written in plain digits without an exponent.
        QTest::newRow("long run") << qint64(214748364) << 0 << 100 << 25 << "536871";
    }
    void points()
    {
        QFETCH(qint64, hundredths);
        QFETCH(int, elz);
        QFETCH(int, sekPachka);
        QFETCH(int, pktSek);
        QFETCH(QString, text);
        QCOMPARE(timePointsText(hundredths, elz, sekPachka, pktSek), text);
    }
};

QTEST_GUILESS_MAIN(TestTimePoints)
#include "TestTimePoints.moc"
