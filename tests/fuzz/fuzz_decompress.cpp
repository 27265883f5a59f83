// Feeds arbitrary bytes to the inflater (which must refuse or decode them, never crash), and
// checks that whatever is compressed comes back unchanged.
#include "CompressionUtils.h"

#include <QtGlobal>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    CompressionUtils::decompress(input, 64);
    for (const bool zlibFormat : {true, false}) {
        if (CompressionUtils::decompress(CompressionUtils::compress(input, zlibFormat), 16) != input)
            __builtin_trap();
    }
    return 0;
}
