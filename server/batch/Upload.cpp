/*
 * Decides whether an import request carries an acceptable compressed file, and inflates such
 * files. check() makes the cheap tests on presence and size first, and inflates only what passes
 * them.
 */
#include "Upload.h"

#include "CompressionUtils.h"
#include "OnlineErrors.h"

#include "Poker/Import.pb.h"

namespace Upload {

QByteArray inflate(const QByteArray &compressed, QString *reason, int *refusal)
{
    const CompressionUtils::Inflated inflated = CompressionUtils::inflateAtMost(compressed, MaxFileBytes);
    if (inflated.outcome == CompressionUtils::Inflated::Done)
        return inflated.data;
    // Every failure other than exceeding the bound is reported as not compressed. `reason` and
    // `refusal` are written only on failure, so a caller's initial values survive success.
    const bool tooLarge = inflated.outcome == CompressionUtils::Inflated::TooLarge;
    if (reason)
        *reason = tooLarge ? QStringLiteral("the file inflates to more than %1 bytes").arg(MaxFileBytes)
                           : QStringLiteral("the upload is not a zlib or gzip stream");
    if (refusal)
        *refusal = tooLarge ? OnlineError::InflatesTooLarge : OnlineError::NotCompressed;
    return QByteArray();
}

Checked check(const Brivel::Poker::Import::Request &request)
{
    const auto refused = [](int code, const QString &reason) { return Checked{code, reason, QByteArray()}; };
    if (!request.has_source() || request.data_size() > 0)
        return refused(OnlineError::BadUpload, QStringLiteral("an import carries its file in `source` alone"));
    const std::string &bytes = request.source().cdata();
    if (qint64(bytes.size()) > MaxCompressedBytes)
        return refused(OnlineError::UploadTooLarge,
                       QStringLiteral("the upload is larger than %1 bytes").arg(MaxCompressedBytes));
    // The announced size has to match exactly, so a shortened upload is refused before it is
    // inflated.
    if (request.source().esize() != bytes.size())
        return refused(OnlineError::BadUpload, QStringLiteral("the upload's size is %1, not the %2 announced")
                                                   .arg(bytes.size())
                                                   .arg(request.source().esize()));
    const QByteArray compressed = QByteArray::fromStdString(bytes);
    Checked checked;
    // An empty result alone is no refusal: a valid stream of an empty file leaves `refusal` at 0
    // and is accepted. The inflated bytes are dropped.
    if (inflate(compressed, &checked.reason, &checked.refusal).isEmpty() && checked.refusal != 0)
        return checked;
    checked.compressed = compressed;
    return checked;
}

} // namespace Upload
