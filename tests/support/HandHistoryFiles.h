#pragma once

#include "RoomReader.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The hand-history fixtures of the reader tests, and the byte forms rooms write them in. A test
// that includes this defines TEST_DATA_DIR, the folder that holds hands/<room>/.
namespace HandHistoryFiles {

inline QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/hands/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

inline const ImportedHand *handNumbered(const RoomReading &reading, const QString &number)
{
    for (const ImportedHand &hand : reading.hands) {
        if (hand.number == number)
            return &hand;
    }
    return nullptr;
}

// The chips of a hand's entries (collected, returned, won), however many there are.
template <class Entries>
qint64 sumOf(const Entries &entries)
{
    qint64 sum = 0;
    for (const auto &entry : entries)
        sum += entry.amount;
    return sum;
}

// A text as UTF-16 without a byte order mark.
inline QByteArray utf16(const QByteArray &utf8, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : QString::fromUtf8(utf8)) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

} // namespace HandHistoryFiles
