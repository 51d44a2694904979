// The sound module loaded after start-up: a sound asked for before it is there never holds up the
// caller and is not lost; without the module every sound is the default sound.
#include "sound/DeferredSoundPlayer.h"
#include "sound/SoundSynthesizer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvaro;

namespace {
// The module lies beside the program in the build tree, which the tests' folder sits beside.
QString moduleFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/kelvaro");
}
} // namespace

class TestDeferredSoundPlayer : public QObject {
    Q_OBJECT
private slots:
    void firstSoundBeforeTheModule()
    {
        int defaults = 0;
        DeferredSoundPlayer player(moduleFolder(), [&defaults] { ++defaults; });
        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("kaputt.wav"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("RIFF....WAVEjunk");
        file.close();

        // START plays its sound before it takes its time: the call must return at once.
        player.play(broken, false);
        QVERIFY(!player.isLoaded());
        QCOMPARE(defaults, 0);
        // A moment later the module is there and the sound was played (here: the stand-in).
        QTRY_VERIFY(player.isLoaded());
        QCOMPARE(defaults, 1);
        QVERIFY(player.loadError().isEmpty());

        const QString good = dir.filePath(QStringLiteral("start.wav"));
        QFile wave(good);
        QVERIFY(wave.open(QIODevice::WriteOnly));
        wave.write(SoundSynthesizer::waveFile(SoundSynthesizer::samples(SoundSynthesizer::Sound::Start)));
        wave.close();
        player.preload(good);
        player.play(good, false);
        QCOMPARE(defaults, 1);
    }

    void missingModule()
    {
        int defaults = 0;
        DeferredSoundPlayer player(QStringLiteral("/nonexistent"), [&defaults] { ++defaults; });
        player.play(QStringLiteral("/irgendwo/start.wav"), false);
        QTRY_COMPARE(defaults, 1);
        QVERIFY(!player.isLoaded());
        QVERIFY(!player.loadError().isEmpty());
        QVERIFY(!player.load({ QStringLiteral("/irgendwo/start.wav") }));
        player.play(QStringLiteral("/irgendwo/start.wav"), true);
        QCOMPARE(defaults, 2);
    }
};

QTEST_MAIN(TestDeferredSoundPlayer)
#include "TestDeferredSoundPlayer.moc"
