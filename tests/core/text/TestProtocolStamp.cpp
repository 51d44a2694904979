/*
 * Checks that a moment becomes a stamp of year, month, day, hour and minute joined by hyphens.
 */
#include "text/ProtocolStamp.h"

#include <QTest>

using namespace kelvaro;

class TestProtocolStamp : public QObject {
    Q_OBJECT

private slots:
    void stamps_data();
    void stamps();
};

void TestProtocolStamp::stamps_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("stamp");

    // Padding gives stamps equal width, so sorting them as text sorts them by time.
    QTest::newRow("zero-padded") << QDateTime(QDate(2025, 3, 3), QTime(9, 5)) << "2025-03-03-09-05";
    // Seconds are cut off: 23:59:59 does not round up to the next day.
    QTest::newRow("24-hour clock") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << "2024-12-31-23-59";
    QTest::newRow("midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 0)) << "2026-01-01-00-00";
}

void TestProtocolStamp::stamps()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, stamp);
    QCOMPARE(ProtocolStamp(moment), stamp);
}

QTEST_GUILESS_MAIN(TestProtocolStamp)
#include "TestProtocolStamp.moc"
