// kelvaro_soundgen SOUND FILE
// Writes one of the program's signal sounds (chimes, ding, chord, start, ringout,
// ten) as a 16-bit PCM mono WAV file at 44.1 kHz. The file is replaced as a whole.

#include "sound/SoundSynthesizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: kelvaro_soundgen chimes|ding|chord|start|ringout|ten FILE\n");
        return 2;
    }
    const auto sound = kelvaro::SoundSynthesizer::fromName(arguments.at(1));
    if (!sound) {
        std::fprintf(stderr, "kelvaro_soundgen: unknown sound '%s'\n", qPrintable(arguments.at(1)));
        return 2;
    }

    const QString path = arguments.at(2);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const QByteArray wave = kelvaro::SoundSynthesizer::waveFile(kelvaro::SoundSynthesizer::samples(*sound));
    if (!file.open(QIODevice::WriteOnly) || file.write(wave) != wave.size() || !file.commit()) {
        std::fprintf(stderr, "kelvaro_soundgen: cannot write %s: %s\n", qPrintable(path),
            qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
