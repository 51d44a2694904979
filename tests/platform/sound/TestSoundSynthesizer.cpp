/*
 * Checks the generated sounds and the wave file built from them, without playing anything. Each
 * named sound is taken from its name to its samples and on to the bytes of the file, whose header
 * fields and samples are then read back at their fixed offsets. Two further tests make sure that
 * no two sounds are the same and that names are matched exactly.
 */
#include "sound/SoundSynthesizer.h"

#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

using kelvaro::SoundSynthesizer;

namespace {

// Reads byte by byte in the file's little-endian order, so the result does not depend on the
// machine, and the offset need not be aligned. The caller keeps offset + 2 within the array.
quint16 u16(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 u32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

class TestSoundSynthesizer : public QObject {
    Q_OBJECT

private slots:
    void waveFile_data();
    void waveFile();
    void soundsDifferFromEachOther();
    void unknownNameGivesNoSound();
};

void TestSoundSynthesizer::waveFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("chimes") << "chimes"
                            << "chimes.wav";
    QTest::newRow("ding") << "ding"
                          << "ding.wav";
    QTest::newRow("chord") << "chord"
                           << "chord.wav";
    QTest::newRow("start") << "start"
                           << "start.wav";
    QTest::newRow("ringout") << "ringout"
                             << "ringout.wav";
    QTest::newRow("ten") << "ten"
                         << "10.wav";
}

// The file is what a player expects: a RIFF/WAVE header for 16-bit PCM mono at
// 44.1 kHz, sizes that agree with the data, a short sound at the peak level that
// starts and ends in silence.
void TestSoundSynthesizer::waveFile()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);

    const auto sound = SoundSynthesizer::fromName(name);
    // Ends the test for an unknown name, because the lines below dereference the result.
    QVERIFY(sound);
    QCOMPARE(SoundSynthesizer::name(*sound), name);
    QCOMPARE(SoundSynthesizer::fileName(*sound), fileName);

    const int durationMs = SoundSynthesizer::durationMs(*sound);
    QVERIFY(durationMs >= 200 && durationMs <= 1200);
    const std::vector<qint16> samples = SoundSynthesizer::samples(*sound);
    // Multiplies before dividing: 600 ms give 600 * 44100 / 1000 = 26460 samples, while 44100 /
    // 1000 taken first would be cut to 44 and give 26400.
    const auto expectedCount = static_cast<std::size_t>(durationMs) * 44100 / 1000;
    QCOMPARE(samples.size(), expectedCount);

    const QByteArray file = SoundSynthesizer::waveFile(samples);
    // The header takes 44 bytes and each sample two, so 26460 samples make 52964 bytes.
    QCOMPARE(file.size(), qsizetype(44 + 2 * expectedCount));
    QCOMPARE(file.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out the eight bytes of the tag and of the size field itself: 52956 for
    // a file of 52964 bytes.
    QCOMPARE(u32(file, 4), quint32(file.size() - 8));
    QCOMPARE(file.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(u32(file, 16), 16u); // size of the format chunk
    QCOMPARE(u16(file, 20), 1u); // PCM
    QCOMPARE(u16(file, 22), 1u); // mono
    QCOMPARE(u32(file, 24), 44100u); // samples per second
    QCOMPARE(u32(file, 28), 88200u); // bytes per second
    QCOMPARE(u16(file, 32), 2u); // bytes per sample frame
    QCOMPARE(u16(file, 34), 16u); // bits per sample
    QCOMPARE(file.mid(36, 4), QByteArray("data"));
    QCOMPARE(u32(file, 40), quint32(2 * expectedCount));

    // Samples as written, little-endian after the header.
    int peak = 0;
    for (std::size_t i = 0; i < expectedCount; ++i) {
        // The cast brings back the sign: the stored bytes FF FF read as 65535 and become -1.
        const auto sample = static_cast<qint16>(u16(file, 44 + 2 * static_cast<int>(i)));
        QCOMPARE(sample, samples[i]);
        peak = std::max(peak, std::abs(int { sample }));
    }
    QCOMPARE(peak, int { SoundSynthesizer::PeakLevel }); // -6 dBFS, never beyond
    QCOMPARE(samples.front(), qint16(0));
    QCOMPARE(samples.back(), qint16(0));
}

void TestSoundSynthesizer::soundsDifferFromEachOther()
{
    const QStringList names = { "chimes", "ding", "chord", "start", "ringout", "ten" };
    for (int a = 0; a < names.size(); ++a) {
        // Starting at a + 1 compares each pair once and no sound with itself: 15 pairs for six
        // names.
        for (int b = a + 1; b < names.size(); ++b) {
            QVERIFY2(SoundSynthesizer::samples(*SoundSynthesizer::fromName(names[a]))
                    != SoundSynthesizer::samples(*SoundSynthesizer::fromName(names[b])),
                qPrintable(names[a] + " = " + names[b]));
        }
    }
}

void TestSoundSynthesizer::unknownNameGivesNoSound()
{
    // "10" is only the stem of the file name 10.wav; the sound's own name is "ten". The next line
    // shows that case counts.
    QVERIFY(!SoundSynthesizer::fromName("10"));
    QVERIFY(!SoundSynthesizer::fromName("Chimes"));
    QVERIFY(!SoundSynthesizer::fromName(""));
}

QTEST_GUILESS_MAIN(TestSoundSynthesizer)
#include "TestSoundSynthesizer.moc"
