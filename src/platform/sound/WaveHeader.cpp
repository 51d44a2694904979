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
        // Read into arrays of their own size, so every field lies within its bytes.
        char header[8];
        if (file.read(header, sizeof header) != sizeof header)
            return {};
        const quint32 size = qFromLittleEndian<quint32>(header + 4);
        const QByteArray id(header, 4);
        const qint64 next = file.pos() + size + (size & 1); // chunks are padded to even sizes
        if (id == "fmt ") {
            char format[16];
            if (file.read(format, sizeof format) != sizeof format)
                return {};
            const auto encoding = qFromLittleEndian<quint16>(format);
            const auto channels = qFromLittleEndian<quint16>(format + 2);
            const auto bits = qFromLittleEndian<quint16>(format + 14);
            const bool known = encoding == 1 || encoding == 3 || encoding == 0xFFFE; // PCM, float, extensible
            if (!known || channels == 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                return {};
            bytesPerSecond = qFromLittleEndian<quint32>(format + 8);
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
