/*
 * Turns a text into a QR code image: libqrencode computes the grid of modules and each dark one is
 * painted as a square.
 */
#include "web/QrImage.h"

#ifdef KELVARO_HAVE_WEB
#include <qrencode.h>
#endif

#include <QPainter>

#include <memory>

namespace kelvaro {

QImage qrImage(const QString& text, int scale)
{
#ifdef KELVARO_HAVE_WEB
    const QByteArray bytes = text.toUtf8();
    // The library allocates the code, so QRcode_free must release it, also on the early return.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code || scale < 1)
        return {};
    constexpr int QuietZone = 4;
    const int modules = code->width;
    // A code of 21 modules at scale 4 gives (21 + 8) * 4 = 116 pixels a side.
    const int side = (modules + 2 * QuietZone) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Only the lowest bit of a module's byte says dark or light; the higher bits hold
            // other flags.
            if (code->data[y * modules + x] & 1)
                painter.fillRect((x + QuietZone) * scale, (y + QuietZone) * scale, scale, scale, Qt::black);
        }
    }
    return image;
#else
    Q_UNUSED(text);
    Q_UNUSED(scale);
    return {};
#endif
}

} // namespace kelvaro
