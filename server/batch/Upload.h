#pragma once

#include <QByteArray>
#include <QString>

namespace Brivel::Poker::Import {
class Request;
}

// An uploaded hand-history file: the compressed bytes a client sends, what they may be, and the
// file they inflate to.
namespace Upload {

// The client registers files of at most 9 MiB and sends only compressed forms below that size.
constexpr qint64 MaxFileBytes = 9 * 1024 * 1024;
constexpr qint64 MaxCompressedBytes = MaxFileBytes - 1;

struct Checked
{
    int refusal = 0; // 0, or the Online.Error code that refuses the upload
    QString reason;
    QByteArray compressed; // as received, when accepted
};

// The upload of an import request, or why it is refused: none or more than one, longer than
// the client ever sends, a size that disagrees with the bytes, not a zlib or gzip stream, or
// a file larger than the client registers. Inflating stops at that size, so a small stream
// that would fill the memory costs no more than it.
Checked check(const Brivel::Poker::Import::Request &request);

// The file of an accepted upload; empty (with the reason) when it does not inflate within the bound.
QByteArray inflate(const QByteArray &compressed, QString *reason = nullptr, int *refusal = nullptr);

} // namespace Upload
