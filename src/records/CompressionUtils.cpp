/*
 * Packs and unpacks byte arrays with zlib, growing the output buffer until the stream ends. Both
 * directions loop in the same way: zlib is pointed at the free part of the buffer, and the buffer
 * is doubled when that part is full. decompress is inflateAtMost with a fixed bound and without
 * the reason for a failure. Every way out after a successful init passes through deflateEnd or
 * inflateEnd, which free zlib's own state.
 */
#include "CompressionUtils.h"

#include "DebugLog.h"

#include <zlib.h>

#include <limits>

namespace CompressionUtils {

namespace {

void report(int result)
{
    switch (result) {
    case Z_DATA_ERROR: debugLog(QStringLiteral("Incorrect zlib compressed data!")); break;
    case Z_VERSION_ERROR: debugLog(QStringLiteral("Incompatible zlib version!")); break;
    case Z_MEM_ERROR: debugLog(QStringLiteral("Out of memory while (de)compressing data!")); break;
    default: debugLog(QStringLiteral("Unknown error while (de)compressing data!")); break;
    }
}

Bytef *bytes(const QByteArray &data)
{
    // zlib declares its input pointer without const but does not write through it, so the cast
    // spares the copy that a detaching data() could make.
    return reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
}

} // namespace

QByteArray compress(const QByteArray &data, bool zlibFormat)
{
    z_stream stream{};
    // Window bits of 15 give a zlib wrapper; 16 more, 31, give a gzip wrapper around the same
    // deflate data.
    int result = deflateInit2(&stream, 9, Z_DEFLATED, zlibFormat ? 15 : 31, 8, Z_DEFAULT_STRATEGY);
    if (result != Z_OK) {
        report(result);
        return QByteArray();
    }
    stream.next_in = bytes(data);
    stream.avail_in = static_cast<uInt>(data.size());

    QByteArray out(2048, Qt::Uninitialized);
    qint64 produced = 0;
    for (;;) {
        // resize may move the buffer, so the output pointer is worked out again in each round from
        // the bytes produced so far.
        stream.next_out = reinterpret_cast<Bytef *>(out.data()) + produced;
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        result = deflate(&stream, Z_FINISH);
        produced = static_cast<qint64>(stream.total_out);
        if (result == Z_STREAM_END)
            break;
        const qint64 grown = qint64(out.size()) * 2; // the output was full
        if (result != Z_OK && result != Z_BUF_ERROR) {
            deflateEnd(&stream);
            report(result);
            return QByteArray();
        }
        // Doubling from 2048 reaches 1073741824 bytes; the next step would be 2147483648, one more
        // than an int can hold, so it is refused.
        if (grown > std::numeric_limits<int>::max()) {
            deflateEnd(&stream);
            report(Z_MEM_ERROR);
            return QByteArray();
        }
        out.resize(static_cast<int>(grown));
    }
    deflateEnd(&stream);
    out.truncate(static_cast<int>(produced));
    return out;
}

QByteArray decompress(const QByteArray &data, int initialSize)
{
    // Too large, damaged and truly empty data all come back as empty bytes here; a caller that
    // must tell them apart needs inflateAtMost.
    return inflateAtMost(data, MaxDecompressedBytes, initialSize).data;
}

Inflated inflateAtMost(const QByteArray &data, qint64 maxBytes, int initialSize)
{
    // One byte beyond the bound tells a stream of exactly maxBytes from a longer one.
    const qint64 largest = qMin<qint64>(maxBytes + 1, std::numeric_limits<int>::max());
    z_stream stream{};
    stream.next_in = bytes(data);
    stream.avail_in = static_cast<uInt>(data.size());
    int result = inflateInit2(&stream, 47); // a zlib or a gzip header, recognised automatically
    if (result != Z_OK) {
        report(result);
        return Inflated();
    }

    Inflated inflated;
    QByteArray &out = inflated.data;
    // The first buffer has at least 64 bytes unless the bound is smaller: with maxBytes 10 it
    // starts at 11.
    out.resize(static_cast<int>(qMin<qint64>(qMax(initialSize, 64), largest)));
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef *>(out.data()) + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - static_cast<qint64>(stream.total_out));
        result = inflate(&stream, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) {
            if (stream.avail_in > 0) { // something follows the stream: not what was sent
                inflateEnd(&stream);
                report(Z_DATA_ERROR);
                return Inflated();
            }
            break;
        }
        if (result == Z_NEED_DICT || result == Z_STREAM_ERROR)
            result = Z_DATA_ERROR;
        // Input used up before the stream ended: the data was cut short.
        if ((result == Z_BUF_ERROR || result == Z_OK) && stream.avail_in == 0 && stream.avail_out > 0)
            result = Z_DATA_ERROR;
        if (result == Z_DATA_ERROR || result == Z_MEM_ERROR) {
            inflateEnd(&stream);
            report(result);
            return Inflated();
        }
        // The buffer is full and the stream has not ended. With maxBytes 100000 and a start of
        // 65536 the next size is 100001, not 131072, and filling that too proves the data too
        // long.
        if (stream.avail_out == 0) {
            if (out.size() >= largest) {
                inflateEnd(&stream);
                debugLog(QStringLiteral("Inflated data larger than %1 bytes refused").arg(maxBytes));
                return Inflated{Inflated::TooLarge, QByteArray()};
            }
            out.resize(static_cast<int>(qMin(qint64(out.size()) * 2, largest)));
        }
    }
    const qint64 produced = static_cast<qint64>(stream.total_out);
    inflateEnd(&stream);
    // A stream that ends exactly on the extra byte leaves the loop normally, so the bound is
    // checked once more.
    if (produced > maxBytes) {
        debugLog(QStringLiteral("Inflated data larger than %1 bytes refused").arg(maxBytes));
        return Inflated{Inflated::TooLarge, QByteArray()};
    }
    out.truncate(static_cast<int>(produced));
    inflated.outcome = Inflated::Done;
    return inflated;
}

} // namespace CompressionUtils
