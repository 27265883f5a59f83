// Compressing uploads and inflating downloads, and refusing damaged streams.
#include "CompressionUtils.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace CompressionUtils;

// Pins down the contract of the two functions: what compress() writes in either format,
// decompress() restores exactly, and a damaged stream gives an empty result.
class CompressionTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void emptyInputMakesAValidStream();
    void damagedStreams_data();
    void damagedStreams();
};

void CompressionTest::roundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("zlibFormat");
    QTest::addColumn<int>("initialSize");
    QByteArray text;
    // Makes 568,890 bytes of repetitive text, far more than the 16-byte buffer one row starts
    // with.
    for (int i = 0; i < 20000; ++i)
        text += "Move: player raise_bet " + QByteArray::number(i) + "\n";
    QByteArray noise(300000, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run.
    QRandomGenerator random(4);
    for (char &c : noise)
        c = char(random.bounded(256));
    QTest::newRow("zlib, buffer grows many times") << text << true << 16;
    QTest::newRow("gzip") << text << false << 1024;
    QTest::newRow("incompressible") << noise << true << 1024;
    // The output must be cut to its real length of one byte, not left at the buffer's size.
    QTest::newRow("one byte, large buffer") << QByteArray("x") << false << (1 << 20);
}

void CompressionTest::roundTrip()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, zlibFormat);
    QFETCH(int, initialSize);
    const QByteArray packed = compress(data, zlibFormat);
    QVERIFY(!packed.isEmpty());
    // The header says which format it is: zlib starts 0x78, gzip 0x1f 0x8b.
    QCOMPARE(uchar(packed.at(0)), zlibFormat ? uchar(0x78) : uchar(0x1f));
    // The format is not passed on, so it has to be recognised from the stream.
    QCOMPARE(decompress(packed, initialSize), data);
}

void CompressionTest::emptyInputMakesAValidStream()
{
    const QByteArray packed = compress(QByteArray(), true);
    // Even no data yields a header and a checksum.
    QVERIFY(!packed.isEmpty());
    QVERIFY(decompress(packed, 1024).isEmpty());
}

void CompressionTest::damagedStreams_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = compress(QByteArray(5000, 'a') + "end", true);
    QByteArray flipped = good;
    // The exclusive or flips four bits, so the byte is sure to change.
    flipped[good.size() / 2] = char(flipped.at(good.size() / 2) ^ 0x55);
    QTest::newRow("trailing garbage") << good + "xyz";
    // Removes the four checksum bytes and two bytes of the data before them.
    QTest::newRow("cut short") << good.left(good.size() - 6);
    QTest::newRow("corrupted middle") << flipped;
    QTest::newRow("not compressed at all") << QByteArray("plain text, no header");
    QTest::newRow("empty") << QByteArray();
}

void CompressionTest::damagedStreams()
{
    QFETCH(QByteArray, data);
    // Set before the call, and the test fails if no matching message appears, so every row must
    // also report its damage.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("(Incorrect zlib compressed data|Unknown error)"));
    QVERIFY(decompress(data, 1024).isEmpty());
}

QTEST_GUILESS_MAIN(CompressionTest)
#include "tst_compression.moc"
