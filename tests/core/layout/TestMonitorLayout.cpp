// The public window's geometry and where it goes, and how the settings dialog
// shows stored values and reads them back.
#include "layout/MonitorLayout.h"
#include "settings/SettingsFields.h"

#include <QTest>

using namespace kelvaro;

class TestMonitorLayout : public QObject {
    Q_OBJECT

private slots:
    // A band is a twelfth of the height, the font 0.6 of the band, and the clock area what six
    // bands leave: 1080 gives 90, 54 and 540. The panel width is the clock's 433 times the scale,
    // cut to whole pixels: 433 × 540 / 182 = 1284.7 gives 1284, centred at (1920 - 1284) / 2 =
    // 318.
    void bandsForMonitorHeight_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("area");
        QTest::addColumn<QRect>("panel");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 90 << 54 << 540 << QRect(318, 0, 1284, 540);
        QTest::newRow("1024x768") << QSize(1024, 768) << 64 << 38 << 384 << QRect(55, 0, 913, 384);
        // 750 / 12 = 62.5 rounds to the even 62; the clock area takes the rest.
        QTest::newRow("half band to even") << QSize(1000, 750) << 62 << 37 << 378 << QRect(50, 0, 899, 378);
        // Narrower than the clock: still centred, cut off at both sides.
        QTest::newRow("portrait") << QSize(600, 1200) << 100 << 60 << 600 << QRect(-413, 0, 1427, 600);
    }
    void bandsForMonitorHeight()
    {
        QFETCH(QSize, client);
        // 433 by 182 is the clock's unscaled size; its height is the divisor in the scale check
        // below.
        const MonitorBands bands = monitorBands(client, QSize(433, 182));
        QTEST(bands.bandHeight, "band");
        QTEST(bands.fontPoints, "font");
        QTEST(bands.clockAreaHeight, "area");
        QTEST(bands.clockPanel, "panel");
        QCOMPARE(bands.scale, bands.clockAreaHeight / 182.0);
    }

    void scaleRectRoundsEdgesHalfToEven()
    {
        // Edges, not sizes, are scaled: 7..83 × 2.5 = 17.5..207.5 → 18..208 and
        // 7..157 → 17.5..392.5 → 18..392.
        QCOMPARE(scaleRect(QRect(7, 7, 76, 150), 2.5, 2.5), QRect(18, 18, 190, 374));
        QCOMPARE(scaleRect(QRect(7, 7, 76, 150), 540.0 / 182, 540.0 / 182), QRect(21, 21, 225, 445));
        // Halves go both ways: 0.5 to 0 and 1.5 to 2. The edges 3 and 4 become 2 and 2, so a thin
        // rectangle can end up with height 0.
        QCOMPARE(scaleRect(QRect(1, 3, 1, 1), 0.5, 0.5), QRect(0, 2, 1, 0));
    }

    // A chosen monitor from 1 up is covered if it is present, whatever `tv` says. In any other
    // case, such as 0, a negative number or a monitor that is gone, `tv` decides between monitor 0
    // and none, which is -1. With no monitor at all the answer is -1 even with `tv` on.
    void placement_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("setting");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("covered");
        QTest::newRow("two, chosen 1, tv off") << 2 << 1 << false << 1;
        QTest::newRow("two, chosen 1, tv on") << 2 << 1 << true << 1;
        QTest::newRow("two, 0, tv off") << 2 << 0 << false << -1;
        QTest::newRow("two, 0, tv on") << 2 << 0 << true << 0;
        QTest::newRow("one, tv off") << 1 << 0 << false << -1;
        QTest::newRow("one, tv on") << 1 << 0 << true << 0;
        QTest::newRow("one, stale 1, tv off") << 1 << 1 << false << -1;
        QTest::newRow("one, stale 1, tv on") << 1 << 1 << true << 0;
        QTest::newRow("negative, tv off") << 2 << -3 << false << -1;
        QTest::newRow("negative, tv on") << 2 << -3 << true << 0;
        QTest::newRow("three, chosen 2") << 3 << 2 << false << 2;
        QTest::newRow("none present") << 0 << 0 << true << -1;
    }
    void placement()
    {
        QFETCH(int, count);
        QFETCH(int, setting);
        QFETCH(bool, tv);
        QTEST(monitorForPlacement(count, setting, tv), "covered");
    }

    void fieldConversions_data()
    {
        QTest::addColumn<double>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("1,25 points") << 1.25 << 125;
        QTest::newRow("4,5 seconds") << 4.5 << 450;
        QTest::newRow("upper bound") << 999.0 << 99900;
        QTest::newRow("zero") << 0.0 << 0;
        QTest::newRow("0,1") << 0.1 << 10;
        // 0.29 * 100 comes out just below 29 in binary, so cutting off the fraction would store
        // 28; the value has to be rounded.
        QTest::newRow("0,29") << 0.29 << 29;
        QTest::newRow("half hundredth to even") << 0.125 << 12;
    }
    void fieldConversions()
    {
        QFETCH(double, shown);
        QTEST(int(hundredthsFromValue(shown)), "stored");
    }

    // The list runs opposite to the stored number, finest entry first. The two conversions must
    // undo each other, or opening the dialog and saving it would change the setting.
    void resolutionEntries()
    {
        for (int acc = 0; acc <= 2; ++acc)
            QCOMPARE(accFromDigitsIndex(digitsIndexFromAcc(acc)), acc);
        QCOMPARE(digitsIndexFromAcc(2), 0); // "1/100" is the first entry
        QCOMPARE(digitsIndexFromAcc(0), 2); // "1"
        QCOMPARE(valueFromHundredths(25), 0.25);
    }

    // Bit n-1 of the low word stands for COMn, so 0x8005 lists 1, 3 and 16. "Kein" is always the
    // first entry and reads back as 0, as does text without a number after COM.
    void portEntriesFromProbe()
    {
        QCOMPARE(portEntries(0), QStringList { QStringLiteral("Kein") });
        // COM1, COM3 and COM16 present; the high word says 16.
        const quint32 probe = (16u << 16) | 0x8005u;
        QCOMPARE(portEntries(probe),
            (QStringList { QStringLiteral("Kein"), QStringLiteral("COM1"), QStringLiteral("COM3"),
                QStringLiteral("COM16") }));
        // The high word limits the list even when more bits are set.
        QCOMPARE(
            portEntries((1u << 16) | 0x3u), (QStringList { QStringLiteral("Kein"), QStringLiteral("COM1") }));
        QCOMPARE(portNumberFromEntry(QStringLiteral("COM12")), 12);
        QCOMPARE(portNumberFromEntry(QStringLiteral("Kein")), 0);
        QCOMPARE(portNumberFromEntry(QStringLiteral("COMx")), 0);
    }

    // The second pair is width and height, not the lower right corner: a monitor at (-1280,-200)
    // still shows (1280,1024).
    void monitorEntries()
    {
        QCOMPARE(monitorEntry(0, QRect(0, 0, 1920, 1080)), QStringLiteral("0=(0,0)-(1920,1080)"));
        QCOMPARE(
            monitorEntry(1, QRect(-1280, -200, 1280, 1024)), QStringLiteral("1=(-1280,-200)-(1280,1024)"));
    }
};

// Runs without any application object, which is enough because the functions tested take sizes and
// counts as plain values and ask no screen.
QTEST_APPLESS_MAIN(TestMonitorLayout)
#include "TestMonitorLayout.moc"
