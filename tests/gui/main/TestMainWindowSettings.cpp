// The settings as the window reads them at start-up and writes them when it goes.
#include "../MainWindowFixture.h"

#include "SevenSegmentDigit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>

using namespace kelvaro;

namespace {

const QStringList WriteOrder { "Left", "Top", "Width", "Height", "Sound", "Port1", "Alg1", "Port2", "Alg2",
    "Timer", "ELZ", "PktSek", "Acc", "C0", "C1", "C2", "C3", "C4", "SekPachka", "Monitor", "Eli", "FiltInd",
    "Zeile1", "Zeile2", "Sound0", "Sound1", "Sound2", "Sound3", "Sound4" };

// A complete stored key with every value given, as a previous program end leaves it.
void storeComplete(MemorySettingsStore& store)
{
    const QList<std::pair<const char*, int>> ints = { { "Port1", 0 }, { "Alg1", 1 }, { "Port2", 0 },
        { "Alg2", 1 }, { "Timer", 30 }, { "PktSek", 50 }, { "Left", 40 }, { "Top", 30 }, { "Width", 900 },
        { "Height", 600 }, { "Sound", 1 }, { "Acc", 1 }, { "ELZ", 90 }, { "C0", 0x000000 },
        { "C1", 0x202020 }, { "C2", 0xFFFF00 }, { "C3", 0x00FF00 }, { "C4", 0x0000FF }, { "SekPachka", 200 },
        { "Monitor", 0 }, { "Eli", 1 }, { "FiltInd", 4 } };
    for (const auto& [name, value] : ints)
        store.values.insert(QLatin1String(name), value);
    for (const char* name : { "Zeile1", "Zeile2", "Sound0", "Sound1", "Sound2", "Sound3", "Sound4" })
        store.values.insert(QLatin1String(name), QStringLiteral("/stored/%1").arg(QLatin1String(name)));
    store.setExists(true);
}

} // namespace

class TestMainWindowSettings : public QObject {
    Q_OBJECT
private slots:
    void firstStartUsesDefaultsAndWritesAllValues()
    {
        MainWindowFixture f;
        TFormMain& w = f.open();
        const Settings& s = w.settings();
        QCOMPARE(s.Timer, 60);
        QCOMPARE(s.ELZ, 120);
        QCOMPARE(s.Acc, 2);
        QCOMPARE(s.FiltInd, 3);
        QCOMPARE(w.windowTitle(), QStringLiteral("kelvaro 2.6"));
        QCOMPARE(w.width() + FrameWidth, 800);
        QCOMPARE(w.height() + FrameHeight, 505);
        // 60 seconds and no hundredths, the hundreds digit dim, the rest yellow.
        const auto& d = w.controls().display.digits;
        const int values[] = { 0, 6, 0, 0, 0 };
        for (int i = 0; i < 5; ++i)
            QCOMPARE(d[i]->value(), values[i]);
        QCOMPARE(d[0]->colorOn(), QColor(0x40, 0x40, 0x40));
        for (int i = 1; i < 5; ++i)
            QCOMPARE(d[i]->colorOn(), QColor(0xFF, 0xFF, 0));
        // The date panel is filled at once, with the German short date and time whatever the
        // locale (this test runs in the C locale): "15.12.26   13:48".
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d   \\d\\d:\\d\\d$"))
                     .match(w.controls().PanelDate->text())
                     .hasMatch(),
            qPrintable(w.controls().PanelDate->text()));

        f.close();
        QCOMPARE(f.fake.settings.writeOrder, WriteOrder);
        QVERIFY(f.fake.settings.exists());
        QCOMPARE(f.fake.settings.values.value(QStringLiteral("Sound0")).toString(),
            f.paths.dataFolder + QStringLiteral("/media/chimes.wav"));
    }

    // What one end writes, the next start reads back.
    void endingWritesWhatTheNextStartReads()
    {
        MainWindowFixture f;
        storeComplete(f.fake.settings);
        TFormMain& w = f.open();
        QCOMPARE(w.settings().Timer, 30);
        QCOMPARE(w.settings().Acc, 1);
        QCOMPARE(w.settings().SekPachka, 200);
        QVERIFY(w.controls().cbEliminieren->isChecked());
        QCOMPARE(w.controls().eFText1->text(), QStringLiteral("/stored/Zeile1"));
        QCOMPARE(w.width() + FrameWidth, 900);
        w.controls().cbEliminieren->setChecked(false);
        w.controls().eFText2->setText(QStringLiteral("Finale, Süd"));
        w.resize(1000 - FrameWidth, 700 - FrameHeight);
        f.close();
        const auto& v = f.fake.settings.values;
        QCOMPARE(v.value(QStringLiteral("Eli")).toInt(), 0);
        QCOMPARE(v.value(QStringLiteral("Zeile2")).toString(), QStringLiteral("Finale, Süd"));
        QCOMPARE(v.value(QStringLiteral("Width")).toInt(), 1000);
        QCOMPARE(v.value(QStringLiteral("Height")).toInt(), 700);
        QCOMPARE(v.value(QStringLiteral("Timer")).toInt(), 30);

        TFormMain& again = f.open();
        QVERIFY(!again.controls().cbEliminieren->isChecked());
        QCOMPARE(again.controls().eFText2->text(), QStringLiteral("Finale, Süd"));
        QCOMPARE(again.width() + FrameWidth, 1000);
        QCOMPARE(again.settings().Sound4, QStringLiteral("/stored/Sound4"));
    }

    // Reading stops at the first integer that is missing or not an integer.
    void readingStopsEarly_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Acc deleted") << "Acc" << true;
        QTest::newRow("Acc mistyped") << "Acc" << false;
        QTest::newRow("Timer mistyped") << "Timer" << false;
    }
    void readingStopsEarly()
    {
        QFETCH(QString, broken);
        QFETCH(bool, deleted);
        MainWindowFixture f;
        storeComplete(f.fake.settings);
        if (deleted)
            f.fake.settings.values.remove(broken);
        else
            f.fake.settings.values.insert(broken, QStringLiteral("viel"));
        TFormMain& w = f.open();
        const Settings& s = w.settings();
        const Settings defaults = Settings::defaults(f.paths.mediaFolder());
        const bool timerRead = broken != QStringLiteral("Timer");
        // Before the broken value: as stored; from it on: the defaults.
        QCOMPARE(s.Alg1, 1);
        QCOMPARE(s.Timer, timerRead ? 30 : defaults.Timer);
        QCOMPARE(s.Acc, defaults.Acc);
        QCOMPARE(s.ELZ, defaults.ELZ);
        QCOMPARE(s.C1, defaults.C1);
        QCOMPARE(s.SekPachka, defaults.SekPachka);
        QCOMPARE(s.Eli, defaults.Eli);
        QCOMPARE(s.Zeile1, defaults.Zeile1);
        QCOMPARE(s.Sound2, defaults.Sound2);
        if (timerRead)
            QCOMPARE(w.width() + FrameWidth, 900);
        // The next end writes a complete key again.
        f.close();
        QCOMPARE(f.fake.settings.writeOrder, WriteOrder);
        QCOMPARE(f.fake.settings.values.value(broken).typeId(), int(QMetaType::Int));
    }

    // A missing text reads as empty: ELIMINIEREN then plays nothing.
    void missingSound2IsSilence()
    {
        MainWindowFixture f;
        storeComplete(f.fake.settings);
        f.fake.settings.values.remove(QStringLiteral("Sound2"));
        TFormMain& w = f.open();
        QCOMPARE(w.settings().Sound2, QString());
        QCOMPARE(w.settings().Sound3, QStringLiteral("/stored/Sound3"));
        f.key(Qt::Key_F5);
        f.fake.sound.played.clear();
        f.key(Qt::Key_F11);
        QCOMPARE(f.phase(), RunPhase::Entered);
        QVERIFY(f.fake.sound.played.isEmpty());
    }

    void narrowWindowOpensAtItsMinimum()
    {
        MainWindowFixture f;
        storeComplete(f.fake.settings);
        f.fake.settings.values.insert(QStringLiteral("Width"), 600);
        f.fake.settings.values.insert(QStringLiteral("Height"), 300);
        TFormMain& w = f.open();
        QCOMPARE(w.width() + FrameWidth, 800);
        QCOMPARE(w.height() + FrameHeight, 445);
    }

    // Settings that cannot be stored at the end are reported with the file and the reason.
    void failedStoringNamesFileAndReason()
    {
        MainWindowFixture f;
        f.open();
        f.fake.settings.flushFailure = QStringLiteral("Keine Berechtigung");
        f.close();
        QCOMPARE(f.fake.prompts.errors,
            QStringList { "Die Einstellungen konnten nicht gespeichert werden.\n\n/fake/kelvaro.ini: Keine "
                          "Berechtigung" });
    }

    // A huge stored size opens the window on the desktop that is there, and a place off every
    // monitor brings it back onto the primary one; the sizes written back are the ones shown.
    void hugeOrLostWindowComesBack()
    {
        MainWindowFixture f;
        storeComplete(f.fake.settings);
        for (const char* name : { "Width", "Height", "Left", "Top" })
            f.fake.settings.values.insert(QLatin1String(name), 100000);
        TFormMain& w = f.open();
        QCOMPARE(w.width() + FrameWidth, 1280);
        QCOMPARE(w.height() + FrameHeight, 800);
        QCOMPARE(w.pos(), QPoint(0, 0));
        f.close();
        QCOMPARE(f.fake.settings.values.value(QStringLiteral("Width")).toInt(), 1280);
    }

    // The place applies as far as it was read: a mistyped Top leaves the stored Left in force.
    void leftAppliesWhenTopIsMistyped()
    {
        MainWindowFixture f;
        storeComplete(f.fake.settings);
        f.fake.settings.values.insert(QStringLiteral("Left"), 123);
        f.fake.settings.values.insert(QStringLiteral("Top"), QStringLiteral("oben"));
        TFormMain& w = f.open();
        QCOMPARE(w.pos().x(), 123);
    }

    // A monitor beyond those present becomes 0 and is written back so.
    void monitorBeyondThosePresent()
    {
        MainWindowFixture f;
        storeComplete(f.fake.settings);
        f.fake.settings.values.insert(QStringLiteral("Monitor"), 2);
        f.fake.monitors.screens = { QRect(0, 0, 1280, 800), QRect(1280, 0, 1920, 1080) };
        TFormMain& w = f.open();
        QCOMPARE(w.settings().Monitor, 0);
        QVERIFY(w.controls().bMon2->isEnabled());
        f.close();
        QCOMPARE(f.fake.settings.values.value(QStringLiteral("Monitor")).toInt(), 0);
    }

    // With the write-back suppressed (the reset to standard settings) nothing is written.
    void suppressedWriteBackWritesNothing()
    {
        MainWindowFixture f;
        f.open().setSuppressWriteBack(true);
        f.close();
        QVERIFY(f.fake.settings.writeOrder.isEmpty());
        QVERIFY(!f.fake.settings.exists());
    }
};

QTEST_MAIN(TestMainWindowSettings)
#include "TestMainWindowSettings.moc"
