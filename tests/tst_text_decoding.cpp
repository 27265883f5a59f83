/*
 * Feeds byte arrays of known encoding to TextDecoding::decode and checks what comes back. The
 * first table holds one sample text in several encodings, with and without a byte order mark, and
 * expects the same text again plus the detected encoding and the mark flag. The second holds short
 * inputs with awkward line ends, blanks, NULs and marks, and compares only the text. Qt Test runs
 * a _data slot first and then its partner once per row, so column names and types must match the
 * QFETCH lines.
 */
#include "TextDecoding.h"

#include <QtTest>

using TextDecoding::Encoding;

Q_DECLARE_METATYPE(TextDecoding::Encoding)

namespace {

// Writes each 16-bit unit as two bytes and adds no byte order mark; rows that need one prepend it.
// The euro sign U+20AC becomes AC 20 in little endian and 20 AC in big endian.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

// Has bare line feeds and no trailing blanks, so line normalisation leaves it unchanged and it can
// serve as the expected text of every encoding row.
const QString Sample = QStringLiteral("Seat 1: Ren\u00e9 (\u20ac10 in chips)\nDealt to Ren\u00e9 [Ah Kd]\n");

} // namespace

class TextDecodingTest : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryEncoding_data();
    void decodesEveryEncoding();
    void normalisesLines_data();
    void normalisesLines();
};

void TextDecodingTest::decodesEveryEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("marked");

    const QByteArray utf8 = Sample.toUtf8();
    // René and the euro sign in windows-1252: 0xE9 and 0x80.
    const QByteArray cp1252 = "Seat 1: Ren\xE9 (\x80"
                              "10 in chips)\nDealt to Ren\xE9 [Ah Kd]\n";
    QTest::newRow("utf-8") << utf8 << int(Encoding::Utf8) << false;
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + utf8 << int(Encoding::Utf8) << true;
    QTest::newRow("utf-16le with mark") << QByteArray("\xFF\xFE") + utf16(Sample, false) << int(Encoding::Utf16LE)
                                        << true;
    QTest::newRow("utf-16be with mark") << QByteArray("\xFE\xFF") + utf16(Sample, true) << int(Encoding::Utf16BE)
                                        << true;
    QTest::newRow("utf-16le without mark") << utf16(Sample, false) << int(Encoding::Utf16LE) << false;
    QTest::newRow("utf-16be without mark") << utf16(Sample, true) << int(Encoding::Utf16BE) << false;
    QTest::newRow("windows-1252") << cp1252 << int(Encoding::Windows1252) << false;
    // A truncated two-byte sequence is no UTF-8: the whole file is read in the code page.
    QTest::newRow("utf-8 mark, code page bytes")
        << QByteArray("\xEF\xBB\xBF") + cp1252 << int(Encoding::Windows1252) << true;
}

void TextDecodingTest::decodesEveryEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(bool, marked);
    const TextDecoding::Decoded decoded = TextDecoding::decode(bytes);
    QCOMPARE(int(decoded.encoding), encoding);
    // Independent of the encoding: the last row expects a mark although its text is read as
    // windows-1252.
    QCOMPARE(decoded.hadByteOrderMark, marked);
    QCOMPARE(decoded.text, Sample);
}

void TextDecodingTest::normalisesLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("lf") << QByteArray("a\nb\n") << QStringLiteral("a\nb\n");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n");
    QTest::newRow("cr") << QByteArray("a\rb\r") << QStringLiteral("a\nb\n");
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringLiteral("a\nb\nc\nd");
    QTest::newRow("blank lines kept") << QByteArray("a\r\n\r\n\r\nb") << QStringLiteral("a\n\n\nb");
    QTest::newRow("trailing blanks") << QByteArray("a  \t\r\nb \nc ") << QStringLiteral("a\nb\nc");
    QTest::newRow("leading blanks kept") << QByteArray("  a\n") << QStringLiteral("  a\n");
    // The explicit length keeps the array from ending at the first NUL. Here 8 also takes in the
    // literal's own terminator, so a NUL at the very end must vanish too.
    QTest::newRow("nul bytes") << QByteArray("a\0b\r\n\0c", 8) << QStringLiteral("ab\nc");
    // Stray NULs in a longer 8-bit text do not make it UTF-16.
    QTest::newRow("stray nul bytes")
        << QByteArray("Seat 1: Hero\0 (10 in chips)\r\nSeat 2: \0Villain (10 in chips)\r\n", 61)
        << QStringLiteral("Seat 1: Hero (10 in chips)\nSeat 2: Villain (10 in chips)\n");
    // The literal is split because b is a hex digit and would be read as part of the \xBF escape.
    QTest::newRow("marks of glued files") << QByteArray("a\n\xEF\xBB\xBF"
                                                        "b\n")
                                          << QStringLiteral("a\nb\n");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TextDecodingTest::normalisesLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextDecoding::decode(bytes).text, text);
}

QTEST_APPLESS_MAIN(TextDecodingTest)
#include "tst_text_decoding.moc"
