/*
 * Checks that FormatRunTime() writes milliseconds as seconds with a decimal comma and cuts off
 * surplus digits at each precision.
 */
#include "protocol/RunTimeText.h"

#include <QTest>

using namespace kelvaro;

class TestRunTimeText : public QObject {
    Q_OBJECT

private slots:
    void formatsTruncated_data();
    void formatsTruncated();
};

void TestRunTimeText::formatsTruncated_data()
{
    QTest::addColumn<qint32>("ms");
    QTest::addColumn<int>("acc");
    QTest::addColumn<QString>("expected");

    QTest::newRow("hundredths") << 65234 << 2 << "65,23";
    QTest::newRow("tenths") << 65234 << 1 << "65,2";
    QTest::newRow("whole seconds") << 65234 << 0 << "65";
    // The 50 ms left over are 5 hundredths and need the padding zero, or the text would read 5,5.
    QTest::newRow("leading zero of hundredths") << 5050 << 2 << "5,05";
    // Rounding would turn 59,999 s into 60,00, a time not yet reached.
    QTest::newRow("never rounds up to the next second") << 59999 << 2 << "59,99";
    QTest::newRow("no minutes") << 125999 << 2 << "125,99";
    QTest::newRow("tenths truncate") << 59999 << 1 << "59,9";
    QTest::newRow("whole seconds truncate") << 59999 << 0 << "59";
    QTest::newRow("below one second") << 90 << 2 << "0,09";
    QTest::newRow("zero") << 0 << 2 << "0,00";
    // A precision above two is limited to two, not refused.
    QTest::newRow("more decimals than two use two") << 65234 << 3 << "65,23";
}

void TestRunTimeText::formatsTruncated()
{
    QFETCH(qint32, ms);
    QFETCH(int, acc);
    QFETCH(QString, expected);
    QCOMPARE(FormatRunTime(ms, acc), expected);
}

QTEST_GUILESS_MAIN(TestRunTimeText)
#include "TestRunTimeText.moc"
