/*
 * Turns the bytes of script and list files into text. DetectEncoding picks the encoding from a
 * byte-order mark, or else from whether the bytes are valid UTF-8, and strips the mark. Decode
 * converts the remaining body, FirstLine decodes only up to the first LF, and SplitLines cuts
 * decoded text into list lines.
 */
#include "TextFile.h"

#include <QStringDecoder>

namespace {

// Windows-1252 is Latin-1 but for 0x80 to 0x9F; its five unassigned codes stay as they are.
constexpr char16_t kWindows1252From0x80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString FromWindows1252(QByteArrayView bytes) {
    // Latin-1 maps each byte to the same code point, so only the 32 codes from 0x80 to 0x9F need
    // remapping through the table.
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0) c = kWindows1252From0x80[c.unicode() - 0x80];
    return text;
}

QString FromUtf16(QStringDecoder::Encoding encoding, QByteArrayView bytes) {
    // Stateless: the whole body is decoded in a single call, with nothing carried over between
    // calls.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder(bytes);
}

}  // namespace

EncodedText DetectEncoding(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return {TextEncoding::Utf8, bytes.sliced(3)};
    if (bytes.startsWith("\xFF\xFE")) return {TextEncoding::Utf16LE, bytes.sliced(2)};
    if (bytes.startsWith("\xFE\xFF")) return {TextEncoding::Utf16BE, bytes.sliced(2)};
    // Pure ASCII, and an empty body, are valid UTF-8, so they are read as UTF-8.
    return {bytes.isValidUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1252, bytes};
}

QString Decode(TextEncoding encoding, QByteArrayView body) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return QString::fromUtf8(body);
        case TextEncoding::Utf16LE:
            return FromUtf16(QStringDecoder::Utf16LE, body);
        case TextEncoding::Utf16BE:
            return FromUtf16(QStringDecoder::Utf16BE, body);
        case TextEncoding::Windows1252:
            break;
    }
    return FromWindows1252(body);
}

QString FirstLine(const EncodedText& text) {
    const QByteArrayView body = text.body;
    qsizetype end = body.size();
    if (OneByteAscii(text.encoding)) {
        if (const qsizetype lineFeed = body.indexOf('\n'); lineFeed >= 0) end = lineFeed;
    } else {
        // The LF code unit; little-endian text has its low byte first.
        const int low = text.encoding == TextEncoding::Utf16LE ? 0 : 1;
        // Stepping two bytes from the start keeps the scan on code-unit boundaries; an odd
        // trailing byte is never tested. For example, little-endian bytes 41 00 0A 00 match at i =
        // 2, giving end = 2.
        for (qsizetype i = 0; i + 1 < body.size(); i += 2) {
            if (body[i + low] == '\n' && body[i + 1 - low] == 0) {
                end = i;
                break;
            }
        }
    }
    QString line = Decode(text.encoding, body.first(end));
    // This removes the CR of a CR LF ending, and also a CR that ends text with no LF at all.
    if (line.endsWith(u'\r')) line.chop(1);
    return line;
}

QString DecodeText(QByteArrayView bytes) {
    const EncodedText text = DetectEncoding(bytes);
    return Decode(text.encoding, text.body);
}

QStringList SplitLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    // For example, "a\r\nb\r\n" splits into "a\r", "b\r" and ""; the empty last entry is dropped
    // and both lines lose their CR. For "a\r\nb\r" ended is 1, so "b\r" keeps its CR.
    const bool lastLineEnded = lines.size() > 1 && lines.back().isEmpty();
    if (lastLineEnded) lines.removeLast();
    const qsizetype ended = lastLineEnded ? lines.size() : lines.size() - 1;
    for (qsizetype i = 0; i < ended; ++i)
        if (lines[i].endsWith(u'\r')) lines[i].chop(1);
    return lines;
}
