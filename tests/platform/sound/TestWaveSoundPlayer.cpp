#include "sound/SoundSynthesizer.h"
#include "sound/module/WaveSoundPlayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kelvaro::SoundSynthesizer;
using kelvaro::WaveSoundPlayer;

class TestWaveSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyPathPlaysNothing();
    void unplayableFileGivesDefaultSound_data();
    void unplayableFileGivesDefaultSound();
    void playWithoutWaitingReturnsAtOnce();
    void newSoundCutsOffThePlayingOne();
    void waitedPlayEndsWithinItsLimit();
    void waitLimit_data();
    void waitLimit();
    void replacedFileIsLoadedAnew();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    QString writeSound(SoundSynthesizer::Sound sound);

    QTemporaryDir m_dir;
    std::unique_ptr<WaveSoundPlayer> m_player;
    int m_defaultSounds = 0;
};

void TestWaveSoundPlayer::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestWaveSoundPlayer::init()
{
    m_defaultSounds = 0;
    m_player = std::make_unique<WaveSoundPlayer>([this] { ++m_defaultSounds; });
}

QString TestWaveSoundPlayer::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString TestWaveSoundPlayer::writeSound(SoundSynthesizer::Sound sound)
{
    return writeFile(
        SoundSynthesizer::fileName(sound), SoundSynthesizer::waveFile(SoundSynthesizer::samples(sound)));
}

void TestWaveSoundPlayer::emptyPathPlaysNothing()
{
    m_player->play(QString(), false);
    m_player->play(QString(), true);
    QCOMPARE(m_defaultSounds, 0);
    QVERIFY(m_player->playingFiles().isEmpty());
}

void TestWaveSoundPlayer::unplayableFileGivesDefaultSound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<bool>("wait");

    const QByteArray tooShort("RIFF\x04\0\0\0", 8); // QSoundEffect would stay loading forever
    QByteArray compressed
        = SoundSynthesizer::waveFile(SoundSynthesizer::samples(SoundSynthesizer::Sound::Ding));
    compressed[20] = 2; // ADPCM: QSoundEffect cannot decode it
    const QByteArray text = QByteArray("Dies ist kein Klang.\r\n").repeated(200);

    for (bool wait : { false, true }) {
        const char* mode = wait ? " waiting" : "";
        QTest::addRow("missing%s", mode) << "fehlt.wav" << QByteArray() << wait;
        QTest::addRow("too short%s", mode) << "kurz.wav" << tooShort << wait;
        QTest::addRow("compressed%s", mode) << "adpcm.wav" << compressed << wait;
        QTest::addRow("text%s", mode) << "text.wav" << text << wait;
    }
}

void TestWaveSoundPlayer::unplayableFileGivesDefaultSound()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, wait);

    const QString path = bytes.isEmpty() ? m_dir.filePath(name) : writeFile(name, bytes);
    QElapsedTimer elapsed;
    elapsed.start();
    m_player->play(path, wait);
    QCOMPARE(m_defaultSounds, 1);
    QVERIFY(elapsed.elapsed() < 1000); // not held up by the safety limit
    QVERIFY(m_player->playingFiles().isEmpty());

    m_player->play(path, wait); // the cached verdict gives the default sound again
    QCOMPARE(m_defaultSounds, 2);
}

// START takes its clock tick right after starting its sound, so the call must
// not wait for the sound, not even for its loading.
void TestWaveSoundPlayer::playWithoutWaitingReturnsAtOnce()
{
    const QString path = writeSound(SoundSynthesizer::Sound::Ringout);
    QElapsedTimer elapsed;
    elapsed.start();
    m_player->play(path, false);
    QVERIFY2(elapsed.elapsed() < SoundSynthesizer::durationMs(SoundSynthesizer::Sound::Ringout) / 2,
        "play without waiting waited for the sound");
    QCOMPARE(m_player->playingFiles(), QStringList { path });

    QTest::qWait(100); // loading finished: a valid file never gives the default sound
    QCOMPARE(m_defaultSounds, 0);
}

void TestWaveSoundPlayer::newSoundCutsOffThePlayingOne()
{
    const QString chimes = writeSound(SoundSynthesizer::Sound::Chimes);
    const QString start = writeSound(SoundSynthesizer::Sound::Start);
    m_player->play(chimes, false);
    QTest::qWait(50);
    m_player->play(start, false);
    QCOMPARE(m_player->playingFiles(), QStringList { start });

    m_player->play(chimes, false); // the cached sound starts again
    QCOMPARE(m_player->playingFiles(), QStringList { chimes });

    m_player->play(m_dir.filePath("fehlt.wav"), false); // the default sound cuts it off too
    QVERIFY(m_player->playingFiles().isEmpty());
    QCOMPARE(m_defaultSounds, 1);
}

// With an audio device the call returns when the sound has played; without one
// (as on a build machine) the sound never ends by itself and the safety limit
// ends the wait. Either way it returns, and nothing is left playing.
void TestWaveSoundPlayer::waitedPlayEndsWithinItsLimit()
{
    const QString path = writeSound(SoundSynthesizer::Sound::Ten);
    const int limit = WaveSoundPlayer::waitLimitMs(path);
    QElapsedTimer elapsed;
    elapsed.start();
    m_player->play(path, true);
    QVERIFY2(elapsed.elapsed() < limit + 1000, qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(m_player->playingFiles().isEmpty());
    QCOMPARE(m_defaultSounds, 0);
}

void TestWaveSoundPlayer::waitLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("limitMs");

    QByteArray withListChunk
        = SoundSynthesizer::waveFile(SoundSynthesizer::samples(SoundSynthesizer::Sound::Ding));
    // A LIST chunk of odd size (padded) between the format and the samples.
    withListChunk.insert(36, QByteArray("LIST\x05\0\0\0abcde\0", 14));

    QTest::newRow("ding") << "ding.wav"
                          << SoundSynthesizer::waveFile(
                                 SoundSynthesizer::samples(SoundSynthesizer::Sound::Ding))
                          << 600 + 2000;
    QTest::newRow("extra chunk") << "liste.wav" << withListChunk << 600 + 2000;
    QTest::newRow("no wave") << "text.wav" << QByteArray("kein Klang") << 5000;
    QTest::newRow("missing") << "fehlt.wav" << QByteArray() << 5000;
}

void TestWaveSoundPlayer::waitLimit()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, limitMs);

    const QString path = bytes.isEmpty() ? m_dir.filePath(name) : writeFile(name, bytes);
    QCOMPARE(WaveSoundPlayer::waitLimitMs(path), limitMs);
}

// The operator may replace a broken sound file while the program runs.
void TestWaveSoundPlayer::replacedFileIsLoadedAnew()
{
    const QString path = writeFile("wechsel.wav", "kaputt");
    m_player->play(path, false);
    QCOMPARE(m_defaultSounds, 1);

    QTest::qWait(20); // a modification time of its own
    writeFile(
        "wechsel.wav", SoundSynthesizer::waveFile(SoundSynthesizer::samples(SoundSynthesizer::Sound::Ding)));
    m_player->play(path, false);
    QCOMPARE(m_player->playingFiles(), QStringList { path });
    QTest::qWait(100);
    QCOMPARE(m_defaultSounds, 1);
}

QTEST_MAIN(TestWaveSoundPlayer)
#include "TestWaveSoundPlayer.moc"
