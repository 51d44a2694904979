#include "sound/SoundSynthesizer.h"
#include "sound/SystemWavePlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kelvaro::SoundSynthesizer;
using kelvaro::SystemWavePlayer;

// The system's wave player: the program's sounds are handed to it, everything else gives the
// default sound, and nothing hangs where the machine has no audio device.
class TestSystemWavePlayer : public QObject {
    Q_OBJECT

private slots:
    void init() { m_defaultSounds = 0; }
    void filesThatDoNotPlayGiveTheDefaultSound_data();
    void filesThatDoNotPlayGiveTheDefaultSound();
    void waveFilesPlayWithAndWithoutWaiting();
    void changedFileIsReadAnew();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_dir;
    int m_defaultSounds = 0;
    SystemWavePlayer m_player { [this] { ++m_defaultSounds; } };
};

QString TestSystemWavePlayer::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestSystemWavePlayer::filesThatDoNotPlayGiveTheDefaultSound_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("text") << QByteArray("no sound at all");
    QTest::newRow("header only") << SoundSynthesizer::waveFile({}).left(20);
}

void TestSystemWavePlayer::filesThatDoNotPlayGiveTheDefaultSound()
{
    QFETCH(QByteArray, bytes);
    const QString path = bytes.isEmpty() ? m_dir.filePath("missing.wav") : writeFile("bad.wav", bytes);
    m_player.play(path, false);
    m_player.play(path, true);
    QCOMPARE(m_defaultSounds, 2);
    m_player.play(QString(), false); // no sound chosen: nothing
    QCOMPARE(m_defaultSounds, 2);
}

void TestSystemWavePlayer::waveFilesPlayWithAndWithoutWaiting()
{
    const QString path = writeFile(
        "ding.wav", SoundSynthesizer::waveFile(SoundSynthesizer::samples(SoundSynthesizer::Sound::Ding)));
    m_player.preload(path);
    m_player.play(path, false);
    m_player.play(path, false); // cuts off the first
    m_player.play(path, true); // returns once played, or at once without an audio device
    QCOMPARE(m_defaultSounds, 0);
}

void TestSystemWavePlayer::changedFileIsReadAnew()
{
    const QString path = writeFile("start.wav", QByteArray("not yet a sound"));
    m_player.play(path, false);
    QCOMPARE(m_defaultSounds, 1);
    writeFile(
        "start.wav", SoundSynthesizer::waveFile(SoundSynthesizer::samples(SoundSynthesizer::Sound::Start)));
    m_player.play(path, false);
    QCOMPARE(m_defaultSounds, 1);
}

QTEST_GUILESS_MAIN(TestSystemWavePlayer)
#include "TestSystemWavePlayer.moc"
