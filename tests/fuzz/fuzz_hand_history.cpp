// Feeds arbitrary bytes to the import's first steps, as an uploaded file would: decoding, the
// room readers, and the rebuild of every hand they read, written out as a session document
// would be. Nothing may crash or hang.
#include "HandRebuilder.h"
#include "ImportPipeline.h"
#include "SessionWriter.h"

#include <QtGlobal>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const RoomReading reading = ImportPipeline::readFile(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    for (const ImportedHand &hand : reading.hands) {
        RebuiltHand rebuilt;
        QString reason;
        if (HandRebuilder::rebuild(hand, rebuilt, reason))
            SessionWriter::handElement(rebuilt);
    }
    return 0;
}
