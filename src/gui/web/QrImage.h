#pragma once

#include <QImage>
#include <QString>

namespace kelvaro {

// The text as a QR code (libqrencode, error correction level M): black modules on white with the
// quiet zone of four modules, `scale` pixels a module. A null image where no QR code can be made
// (a build without libqrencode, a text too long).
QImage qrImage(const QString& text, int scale);

} // namespace kelvaro
