// Compressing uploads and inflating downloads, and refusing damaged streams.
#include "CompressionUtils.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace CompressionUtils;

// Checks that compress and decompress undo each other in both formats, and that inflateAtMost
// tells a finished stream from one that is too large or damaged. Each _data method runs before the
// test it is named after and fills a table; QFETCH then reads one row per run by column name. The
// slots share no members, so each builds its own input. A debug message is announced before the
// call that logs it, because Qt Test fails a run whose announced message never comes.
class CompressionTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void emptyInputMakesAValidStream();
    void damagedStreams_data();
    void damagedStreams();
    void boundedInflate_data();
    void boundedInflate();
};

void CompressionTest::roundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("zlibFormat");
    QTest::addColumn<int>("initialSize");
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "Move: player raise_bet " + QByteArray::number(i) + "\n";
    QByteArray noise(300000, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(4);
    for (char &c : noise)
        c = char(random.bounded(256));
    // The text is 568,890 bytes, so a first buffer of 16 has to grow again and again.
    QTest::newRow("zlib, buffer grows many times") << text << true << 16;
    QTest::newRow("gzip") << text << false << 1024;
    QTest::newRow("incompressible") << noise << true << 1024;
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
    QCOMPARE(decompress(packed, initialSize), data);
}

void CompressionTest::emptyInputMakesAValidStream()
{
    const QByteArray packed = compress(QByteArray(), true);
    QVERIFY(!packed.isEmpty());
    // An empty result alone could also mean a refused stream; the "empty stream" row of
    // boundedInflate_data checks the outcome as well.
    QVERIFY(decompress(packed, 1024).isEmpty());
}

void CompressionTest::damagedStreams_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = compress(QByteArray(5000, 'a') + "end", true);
    QByteArray flipped = good;
    // XOR with a nonzero mask is certain to change the byte, whatever it was.
    flipped[good.size() / 2] = char(flipped.at(good.size() / 2) ^ 0x55);
    QTest::newRow("trailing garbage") << good + "xyz";
    // A zlib stream ends in a four-byte checksum, so cutting six bytes also loses two bytes of the
    // compressed data.
    QTest::newRow("cut short") << good.left(good.size() - 6);
    QTest::newRow("corrupted middle") << flipped;
    QTest::newRow("not compressed at all") << QByteArray("plain text, no header");
    QTest::newRow("empty") << QByteArray();
}

void CompressionTest::damagedStreams()
{
    QFETCH(QByteArray, data);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("(Incorrect zlib compressed data|Unknown error)"));
    QVERIFY(decompress(data, 1024).isEmpty());
}

void CompressionTest::boundedInflate_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("data"); // when inflated
    const QByteArray text = QByteArray("Seat 1 A 100\n").repeated(5000);
    // The bound is inclusive: 5000 lines of 13 bytes make 65,000, which passes at 65,000 and is
    // refused at 64,999.
    QTest::newRow("exactly the bound") << compress(text, true) << qint64(text.size()) << int(Inflated::Done) << text;
    QTest::newRow("gzip, exactly the bound")
        << compress(text, false) << qint64(text.size()) << int(Inflated::Done) << text;
    QTest::newRow("one byte over") << compress(text, true) << qint64(text.size() - 1) << int(Inflated::TooLarge)
                                   << QByteArray();
    QTest::newRow("well under, the buffer grows")
        << compress(text, true) << qint64(1) << int(Inflated::TooLarge) << QByteArray();
    // 64 MiB of zeros in some 64 KiB: refused once a mebibyte is out, not inflated whole.
    QTest::newRow("a bomb") << compress(QByteArray(64 * 1024 * 1024, '\0'), true) << qint64(1024 * 1024)
                            << int(Inflated::TooLarge) << QByteArray();
    // The bound of 1 MiB is far above 65,000 bytes, so only the cut can be the reason for the
    // refusal.
    QTest::newRow("damaged") << compress(text, true).left(100) << qint64(1 << 20) << int(Inflated::Damaged)
                             << QByteArray();
    QTest::newRow("empty stream") << compress(QByteArray(), true) << qint64(0) << int(Inflated::Done) << QByteArray();
}

void CompressionTest::boundedInflate()
{
    QFETCH(QByteArray, stream);
    QFETCH(qint64, maxBytes);
    QFETCH(int, outcome);
    QFETCH(QByteArray, data);
    if (outcome != Inflated::Done)
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(outcome == Inflated::TooLarge ? "larger than" : "Incorrect zlib"));
    const Inflated inflated = inflateAtMost(stream, maxBytes, 16);
    QCOMPARE(int(inflated.outcome), outcome);
    // Refused rows expect an empty array, so output inflated before the refusal must not be handed
    // back.
    QCOMPARE(inflated.data, data);
}

QTEST_GUILESS_MAIN(CompressionTest)
#include "tst_compression.moc"
