/*
 * Checks the choice of encoding in both directions. decodeText goes by a byte order mark if there
 * is one, then tries strict UTF-8 and otherwise takes Windows-1252. encodeText writes plain
 * Windows-1252 when fitsWindows1252 agrees and UTF-8 with a mark when not, so decodeText can read
 * back what it wrote.
 */
#include "text/TextCodec.h"

#include <QTest>

using namespace kelvaro;

class TestTextCodec : public QObject {
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void encodes_data();
    void encodes();
    void everyCodePageByteRoundTrips();
};

void TestTextCodec::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString luebeck = QStringLiteral("L\u00fcbeck \u20ac");
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFL\xC3\xBC"
                                              "beck \xE2\x82\xAC")
                                << luebeck;
    // The length is needed because of the zero bytes: two for the mark and two for each of three
    // characters.
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFEL\0\xFC\0\xAC\x20", 8)
                                    << QStringLiteral("L\u00fc\u20ac");
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0L\0\xFC\x20\xAC", 8)
                                    << QStringLiteral("L\u00fc\u20ac");
    QTest::newRow("UTF-8 without mark") << QByteArray("L\xC3\xBC"
                                                      "beck \xE2\x82\xAC")
                                        << luebeck;
    // A lone FC or 80 is not valid UTF-8, which sends the whole text to the code page.
    QTest::newRow("Windows-1252") << QByteArray("L\xFC"
                                                "beck \x80")
                                  << luebeck;
    // 81 and 9D have no character in Windows-1252 and become the controls of the same number, so
    // no byte is lost.
    QTest::newRow("Windows-1252 high controls")
        << QByteArray("\x8A\x9F\x81\x9D") << QStringLiteral("\u0160\u0178\u0081\u009d");
    QTest::newRow("ASCII") << QByteArray("12\tRot") << QStringLiteral("12\tRot");
    // C3 announces a second byte that never comes. The whole text is then read as Windows-1252,
    // with no replacement character.
    QTest::newRow("cut-off UTF-8 is Windows-1252") << QByteArray("Gr\xC3") << QStringLiteral("Gr\u00c3");
    // A lenient decoder would read these two bytes as a slash.
    QTest::newRow("overlong UTF-8 is Windows-1252")
        << QByteArray("\xC0\xAF") << QStringLiteral("\u00c0\u00af");
    // These bytes would spell the surrogate U+D800, which UTF-8 forbids.
    QTest::newRow("encoded surrogate is Windows-1252")
        << QByteArray("\xED\xA0\x80") << QStringLiteral("\u00ed\u00a0\u20ac");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestTextCodec::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes), text);
}

void TestTextCodec::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fits");

    QTest::newRow("ASCII") << QStringLiteral("Nr.\tTeam") << QByteArray("Nr.\tTeam") << true;
    QTest::newRow("umlaut and euro") << QStringLiteral("\u00e4 \u20ac") << QByteArray("\xE4 \x80") << true;
    // One character outside the code page moves the whole text to UTF-8: the ä, otherwise the
    // single byte E4, becomes C3 A4.
    QTest::newRow("outside the code page")
        << QStringLiteral("\u0141\u00e4") << QByteArray("\xEF\xBB\xBF\xC5\x81\xC3\xA4") << false;
    // Byte 80 already stands for the euro sign, so U+0080 has none, unlike U+0081.
    QTest::newRow("C1 control without a byte")
        << QStringLiteral("\u0080") << QByteArray("\xEF\xBB\xBF\xC2\x80") << false;

    // The bytes 0x80 to 0x9F, where Windows-1252 differs from Latin-1; the five it leaves
    // undefined stand for the control characters of the same number.
    const char16_t high[32] = { u'\u20ac', u'\u0081', u'\u201a', u'\u0192', u'\u201e', u'\u2026', u'\u2020',
        u'\u2021', u'\u02c6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008d', u'\u017d', u'\u008f',
        u'\u0090', u'\u2018', u'\u2019', u'\u201c', u'\u201d', u'\u2022', u'\u2013', u'\u2014', u'\u02dc',
        u'\u2122', u'\u0161', u'\u203a', u'\u0153', u'\u009d', u'\u017e', u'\u0178' };
    // The index gives the byte: entry 10 is Š and belongs to 0x8A.
    for (int i = 0; i < 32; ++i) {
        QTest::addRow("byte 0x%X", 0x80 + i)
            << QString(QChar(high[i])) << QByteArray(1, static_cast<char>(0x80 + i)) << true;
    }
}

void TestTextCodec::encodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fits);
    QCOMPARE(fitsWindows1252(text), fits);
    QCOMPARE(encodeText(text), bytes);
    // Also holds for the single high bytes, since 80 to 9F can only continue a UTF-8 character and
    // are not valid alone.
    QCOMPARE(decodeText(bytes), text);
}

void TestTextCodec::everyCodePageByteRoundTrips()
{
    QByteArray all;
    // The counter is an int because an 8-bit one could never reach 256.
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    // Calls the code page conversion directly, so the detection in decodeText plays no part.
    const QString text = fromWindows1252(all);
    QCOMPARE(text.size(), all.size());
    QVERIFY(fitsWindows1252(text));
    QCOMPARE(toWindows1252(text), all);
    QCOMPARE(encodeText(text), all);
    // The direct conversion has no UTF-8 to fall back on and loses the character to a question
    // mark.
    QCOMPARE(toWindows1252(QStringLiteral("a\u0141b")), QByteArray("a?b"));
}

QTEST_GUILESS_MAIN(TestTextCodec)
#include "TestTextCodec.moc"
