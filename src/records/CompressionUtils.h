#pragma once

#include <QByteArray>

// Deflate and inflate in the forms the batch server speaks. Failures give empty bytes and a
// line in the debug log; a corrupt or hostile stream never takes the program down.
namespace CompressionUtils {

// Inflated data larger than this is refused rather than exhausting memory.
constexpr qint64 MaxDecompressedBytes = 512ll * 1024 * 1024;

// Level 9; a zlib stream when zlibFormat is true, a gzip stream otherwise.
QByteArray compress(const QByteArray &data, bool zlibFormat);
// A zlib or gzip stream (recognised by its header); the output buffer starts at initialSize
// and doubles as needed. Trailing bytes after the stream are an error.
QByteArray decompress(const QByteArray &data, int initialSize);

// What a bounded inflate gave: the data, or why there is none.
struct Inflated
{
    enum Outcome { Done, TooLarge, Damaged };
    Outcome outcome = Damaged;
    QByteArray data;
};
// As decompress, but it stops as soon as the output would pass maxBytes: a small stream that
// inflates to far more costs no more memory than the bound.
Inflated inflateAtMost(const QByteArray &data, qint64 maxBytes, int initialSize = 64 * 1024);

} // namespace CompressionUtils
