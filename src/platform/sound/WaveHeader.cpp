#include "sound/WaveHeader.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace kelvaro {

WaveHeader readWaveHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return {};
    quint32 bytesPerSecond = 0;
    while (true) {
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return {};
        const quint32 size = qFromLittleEndian<quint32>(header.constData() + 4);
        const QByteArray id = header.left(4);
        const qint64 next = file.pos() + size + (size & 1); // chunks are padded to even sizes
        if (id == "fmt ") {
            const QByteArray format = file.read(16);
            if (format.size() != 16)
                return {};
            const auto encoding = qFromLittleEndian<quint16>(format.constData());
            const auto channels = qFromLittleEndian<quint16>(format.constData() + 2);
            const auto bits = qFromLittleEndian<quint16>(format.constData() + 14);
            const bool known = encoding == 1 || encoding == 3 || encoding == 0xFFFE; // PCM, float, extensible
            if (!known || channels == 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                return {};
            bytesPerSecond = qFromLittleEndian<quint32>(format.constData() + 8);
        } else if (id == "data") {
            if (bytesPerSecond == 0)
                return {}; // samples before their format
            // A header written while recording may claim more than the file holds.
            const qint64 bytes = std::min<qint64>(size, file.size() - file.pos());
            return { bytes > 0, bytes * 1000 / bytesPerSecond };
        }
        if (!file.seek(next))
            return {};
    }
}

} // namespace kelvaro
