#pragma once

#include <QByteArray>
#include <QString>

namespace kelvaro {

// Text of the program's files. Files are written in Windows-1252 when every
// character fits and as UTF-8 with a byte-order mark otherwise, so nothing is
// lost; reading recognises both, UTF-16 "Unicode text" of spreadsheet programs,
// and plain UTF-8 made on other systems.

// The Windows-1252 byte of a UTF-16 code unit, or -1 when the code page has
// none. The five bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the control characters of the same number, as on Windows.
int windows1252Byte(char16_t unit);

// True when every character of the text has a Windows-1252 byte.
bool fitsWindows1252(QStringView text);

// The Windows-1252 bytes of the text; a character outside the code page
// becomes "?". Use fitsWindows1252 first where that would lose data.
QByteArray toWindows1252(QStringView text);

// The text of Windows-1252 bytes; every byte has a character.
QString fromWindows1252(const QByteArray& bytes);

// A UTF-8 or UTF-16 (LE/BE) byte-order mark decides; without one, valid UTF-8
// that holds non-ASCII bytes is UTF-8 and anything else Windows-1252. The mark
// is not part of the text.
QString decodeText(const QByteArray& bytes);

// Windows-1252 when every character fits, else UTF-8 with a byte-order mark.
QByteArray encodeText(const QString& text);

} // namespace kelvaro
