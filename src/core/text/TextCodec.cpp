/*
 * Converts file bytes to text and back. decodeText goes from the surest sign to the weakest: a
 * byte-order mark, then error-free UTF-8, then Windows-1252, which accepts any bytes and so must
 * come last. encodeText checks the whole text before it picks one encoding. Both directions of
 * Windows-1252 share one table, indexed by the byte minus 0x80.
 */
#include "TextCodec.h"

#include <QStringDecoder>

#include <array>

namespace kelvaro {

namespace {

// Characters of the bytes 0x80 to 0x9F; the undefined bytes keep their own number.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> mark)
{
    if (bytes.size() < static_cast<qsizetype>(mark.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char b : mark) {
        // Plain char may be signed, and 0xEF would then compare as a negative number; hence the
        // cast.
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    }
    return true;
}

bool hasNonAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

} // namespace

int windows1252Byte(char16_t unit)
{
    // In these ranges the code unit equals its byte. Units 0x80 to 0x9F are left to the table:
    // U+20AC stands at index 0 and gives 0x80, while U+0080 is not in it and gives -1.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
        if (HighControlRange[i] == unit)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

bool fitsWindows1252(QStringView text)
{
    for (const QChar c : text) {
        if (windows1252Byte(c.unicode()) < 0)
            return false;
    }
    return true;
}

QByteArray toWindows1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // The loop runs over UTF-16 units, so a character stored as a surrogate pair becomes two
    // question marks.
    for (const QChar c : text) {
        const int b = windows1252Byte(c.unicode());
        bytes.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return bytes;
}

QString fromWindows1252(const QByteArray& bytes)
{
    // The storage starts uninitialized; the loop below must write exactly one character per byte.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? HighControlRange[b - 0x80] : char16_t(b));
    }
    return text;
}

QString decodeText(const QByteArray& bytes)
{
    if (startsWith(bytes, { 0xEF, 0xBB, 0xBF }))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (startsWith(bytes, { 0xFF, 0xFE })) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    if (startsWith(bytes, { 0xFE, 0xFF })) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    // Pure ASCII reads the same in both encodings, so it skips the UTF-8 attempt.
    if (hasNonAscii(bytes)) {
        // Stateless: a sequence cut off at the end counts as invalid, not as pending.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() returns a lazy result; storing it as a QString runs the conversion, which has
        // to happen before hasError() is asked. A lone 0xFC before an ASCII letter is an error and
        // falls through to Windows-1252, while 0xC3 0xBC is accepted as one character.
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return fromWindows1252(bytes);
}

QByteArray encodeText(const QString& text)
{
    if (fitsWindows1252(text))
        return toWindows1252(text);
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace kelvaro
