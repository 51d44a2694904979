/*
 * Checks the conversion between numbers and their text with a decimal comma. formatGeneral is
 * compared as text, while parseNumber and parseWholeNumber return an optional that is empty for
 * unusable input.
 */
#include "text/NumberText.h"

#include <QTest>

using namespace kelvaro;

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void general_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 6.0 << "6";
        QTest::newRow("half") << 4.5 << "4,5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("quarter") << 0.25 << "0,25";
        // Binary doubles hold 0.1 and 0.2 only approximately, so the text must be rounded for 4,3
        // to appear.
        QTest::newRow("sum without binary noise") << 4.0 + 0.1 + 0.2 << "4,3";
        QTest::newRow("negative") << -1.5 << "-1,5";
        // All sixteen digits are written out, without an exponent.
        QTest::newRow("large") << 1e15 << "1000000000000000";
    }
    void general()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatGeneral(value), text);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "4,25" << true << 4.25;
        // Reading accepts a point as well, though formatGeneral writes a comma.
        QTest::newRow("point") << "4.25" << true << 4.25;
        QTest::newRow("blanks") << " 7 " << true << 7.0;
        QTest::newRow("exponent") << "1,5e2" << true << 150.0;
        // In the rows that fail, the value column is only a filler and is not compared.
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("word") << "EL" << false << 0.0;
        QTest::newRow("two separators") << "1,2,3" << false << 0.0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto parsed = parseNumber(text);
        QCOMPARE(parsed.has_value(), ok);
        // Reading an empty optional is undefined, so the value is looked at only where one is
        // expected.
        if (ok)
            QCOMPARE(*parsed, value);
    }

    void whole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("digits") << "12" << true;
        // A fraction is refused rather than cut to 1.
        QTest::newRow("decimal") << "1,5" << false;
        QTest::newRow("empty") << "" << false;
        // Beyond the 32-bit maximum of 2147483647: the result must be empty, not a wrapped number.
        QTest::newRow("too large") << "99999999999" << false;
    }
    void whole()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QCOMPARE(parseWholeNumber(text).has_value(), ok);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "TestNumberText.moc"
