#include "TextDecoding.h"

#include <array>

namespace {

using TextDecoding::Encoding;

// The characters of bytes 0x80..0x9F in windows-1252; the five bytes it leaves undefined are
// read as the C1 control of the same number, as Windows itself does.
constexpr std::array<char16_t, 32> Windows1252High{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const char *data, int size)
{
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        out[i] = byte >= 0x80 && byte < 0xA0 ? QChar(Windows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QString fromUtf16(const char *data, int size, bool bigEndian)
{
    QString text(size / 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i + 1 < size; i += 2) {
        const auto first = static_cast<unsigned char>(data[i]);
        const auto second = static_cast<unsigned char>(data[i + 1]);
        out[i / 2] = bigEndian ? QChar(char16_t(first << 8 | second)) : QChar(char16_t(second << 8 | first));
    }
    return text;
}

// Strict UTF-8: the shortest forms only, no surrogates, nothing above U+10FFFF. Bytes that are
// not UTF-8 mean the file is in the 8-bit code page.
bool isUtf8(const char *data, int size)
{
    int i = 0;
    while (i < size) {
        const auto byte = static_cast<unsigned char>(data[i]);
        int follow = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            follow = 1;
            code = byte & 0x1F;
            least = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            follow = 2;
            code = byte & 0x0F;
            least = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            follow = 3;
            code = byte & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        for (int k = 1; k <= follow; ++k) {
            if (i + k >= size)
                return false;
            const auto next = static_cast<unsigned char>(data[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += follow + 1;
    }
    return true;
}

// UTF-16 without a mark shows itself by its NULs: hand histories are mostly ASCII, so one byte
// of each pair is NUL, the even ones for big-endian, the odd ones for little-endian. A few
// words are too little to tell it from a text with stray NULs.
bool looksLikeUtf16(const QByteArray &bytes, bool *bigEndian)
{
    constexpr int FewestPairs = 16;
    const int pairs = qMin(bytes.size(), 4096) / 2;
    if (pairs < FewestPairs)
        return false;
    int evenNuls = 0;
    int oddNuls = 0;
    for (int p = 0; p < pairs; ++p) {
        evenNuls += bytes.at(2 * p) == '\0';
        oddNuls += bytes.at(2 * p + 1) == '\0';
    }
    // Most pairs hold one NUL on the same side, and hardly any on the other.
    if (oddNuls * 10 >= pairs * 6 && evenNuls * 10 <= pairs) {
        *bigEndian = false;
        return true;
    }
    if (evenNuls * 10 >= pairs * 6 && oddNuls * 10 <= pairs) {
        *bigEndian = true;
        return true;
    }
    return false;
}

// LF line ends, no NULs, no blanks (spaces, tabs, no-break spaces) at the ends of lines, and
// no byte order marks left inside the text (files glued together keep each file's mark).
QString normalised(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const auto trimLine = [&out]() {
        int end = out.size();
        while (end > 0) {
            const QChar c = out.at(end - 1);
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QChar(0xA0))
                break;
            --end;
        }
        out.truncate(end);
    };
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QChar(0) || c == QChar(0xFEFF)) {
            continue;
        } else if (c == QLatin1Char('\r')) {
            trimLine();
            out.append(QLatin1Char('\n'));
            if (i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            trimLine();
            out.append(QLatin1Char('\n'));
        } else {
            out.append(c);
        }
    }
    trimLine();
    return out;
}

} // namespace

namespace TextDecoding {

Decoded decode(const QByteArray &bytes)
{
    Decoded result;
    const char *data = bytes.constData();
    const int size = bytes.size();
    bool bigEndian = false;
    if (size >= 3 && bytes.startsWith("\xEF\xBB\xBF")) {
        result.hadByteOrderMark = true;
        // A marked file that still holds bytes that are no UTF-8 was edited in the code page.
        result.encoding = isUtf8(data + 3, size - 3) ? Encoding::Utf8 : Encoding::Windows1252;
        result.text = result.encoding == Encoding::Utf8 ? QString::fromUtf8(data + 3, size - 3)
                                                        : fromWindows1252(data + 3, size - 3);
    } else if (size >= 2 && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
        result.hadByteOrderMark = true;
        bigEndian = bytes.at(0) == '\xFE';
        result.encoding = bigEndian ? Encoding::Utf16BE : Encoding::Utf16LE;
        result.text = fromUtf16(data + 2, size - 2, bigEndian);
    } else if (looksLikeUtf16(bytes, &bigEndian)) {
        result.encoding = bigEndian ? Encoding::Utf16BE : Encoding::Utf16LE;
        result.text = fromUtf16(data, size, bigEndian);
    } else if (isUtf8(data, size)) {
        result.encoding = Encoding::Utf8;
        result.text = QString::fromUtf8(data, size);
    } else {
        result.encoding = Encoding::Windows1252;
        result.text = fromWindows1252(data, size);
    }
    result.text = normalised(result.text);
    return result;
}

QString encodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8: return QStringLiteral("UTF-8");
    case Encoding::Utf16LE: return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE: return QStringLiteral("UTF-16BE");
    case Encoding::Windows1252: return QStringLiteral("windows-1252");
    }
    return QString();
}

} // namespace TextDecoding
