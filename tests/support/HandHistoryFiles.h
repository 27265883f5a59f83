#pragma once

#include "ImportPipeline.h"
#include "RoomReader.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

#include <functional>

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

// The fixture written another way (line ends, encoding, marks, blanks) reads into the same
// hands, field by field, and refuses none of them; `alsoAlike` compares more of each hand pair
// (the plain reading's first).
inline void verifyReadsAlike(const QString &file, const QByteArray &bytes,
                             const std::function<void(const ImportedHand &, const ImportedHand &)> &alsoAlike = {})
{
    const RoomReading plain = ImportPipeline::readFile(fixture(file));
    const RoomReading variant = ImportPipeline::readFile(bytes);
    QVERIFY2(variant.refusals.isEmpty(), qPrintable(variant.refusals.value(0).reason));
    QVERIFY(!plain.hands.isEmpty());
    QCOMPARE(variant.handsFound, plain.handsFound);
    QCOMPARE(variant.hands.size(), plain.hands.size());
    for (int h = 0; h < plain.hands.size(); ++h) {
        const ImportedHand &a = plain.hands.at(h);
        const ImportedHand &b = variant.hands.at(h);
        QCOMPARE(b.number, a.number);
        QCOMPARE(b.tableName, a.tableName);
        QCOMPARE(b.hero, a.hero);
        QCOMPARE(b.currency, a.currency);
        QCOMPARE(b.seats.size(), a.seats.size());
        QCOMPARE(b.seats.last().name, a.seats.last().name);
        QCOMPARE(b.seats.last().stack, a.seats.last().stack);
        QCOMPARE(b.forcedBets.size(), a.forcedBets.size());
        QCOMPARE(b.actions.size(), a.actions.size());
        QCOMPARE(b.actions.last().player, a.actions.last().player);
        QCOMPARE(b.actions.last().type, a.actions.last().type);
        QCOMPARE(b.actions.last().amount, a.actions.last().amount);
        QCOMPARE(b.actions.last().allIn, a.actions.last().allIn);
        QCOMPARE(b.board, a.board);
        QCOMPARE(b.holeCards, a.holeCards);
        QCOMPARE(sumOf(b.collected), sumOf(a.collected));
        QCOMPARE(sumOf(b.returned), sumOf(a.returned));
        QCOMPARE(b.rake, a.rake);
        if (alsoAlike)
            alsoAlike(a, b);
    }
}

// The text is refused as a whole, for a reason that says `reason`; `room` (when given) is set to
// the reader that recognised it.
inline void verifyFileRefused(const QByteArray &bytes, const QString &reason, QString *room = nullptr)
{
    const RoomReading reading = ImportPipeline::readFile(bytes, room);
    QVERIFY(reading.hands.isEmpty());
    QVERIFY2(reading.fileRefusal.contains(reason), qPrintable(reading.fileRefusal));
}

// The columns of a table of refused files, one row a text and what its refusal says; each row is
// checked by verifyFileRefusedRow().
inline void addFileRefusedColumns()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
}

inline void verifyFileRefusedRow()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    verifyFileRefused(bytes, reason);
}

// The same table with the reader each text is recognised by, checked by verifyFileRefusedByRoomRow().
inline void addFileRefusedByRoomColumns()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("reason");
}

inline void verifyFileRefusedByRoomRow()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QString room;
    verifyFileRefused(bytes, reason, &room);
    QTEST(room, "room");
}

// The fixture with `from` made `to` reads as the fixture does but for one hand, `hand`, refused
// for a reason that says `reason`: the reading goes on after it.
inline void verifyOneHandRefused(const QString &file, const QByteArray &from, const QByteArray &to, const QString &hand,
                                 const QString &reason)
{
    QByteArray bytes = fixture(file);
    QVERIFY(bytes.contains(from));
    bytes.replace(from, to);
    const RoomReading plain = ImportPipeline::readFile(fixture(file));
    const RoomReading reading = ImportPipeline::readFile(bytes);
    QCOMPARE(reading.handsFound, plain.handsFound);
    QCOMPARE(reading.refusals.size(), 1);
    QCOMPARE(reading.refusals.first().hand, hand);
    QVERIFY2(reading.refusals.first().reason.contains(reason), qPrintable(reading.refusals.first().reason));
    QCOMPARE(reading.hands.size(), plain.hands.size() - 1);
    QVERIFY(!handNumbered(reading, hand));
}

// The columns of a table of broken hands, one row a fixture, the bytes changed in it, the hand
// that is refused and what its refusal says; each row is checked by verifyOneHandRefusedRow().
inline void addOneHandRefusedColumns()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("hand");
    QTest::addColumn<QString>("reason");
}

inline void verifyOneHandRefusedRow()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, hand);
    QFETCH(QString, reason);
    verifyOneHandRefused(file, from, to, hand, reason);
}

} // namespace HandHistoryFiles
