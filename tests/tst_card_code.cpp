// One card in every form: the deck index, the engine's indices, the wire values and the texts.
#include "CardCode.h"

#include <QtTest>

// The forms are usable where a constant is needed.
static_assert(CardCode::fromText("Ah") == CardCode::fromWire(14, 3));
// The suit comes first and the rank second, the reverse of fromWire(). Engine rank 0 is the ace,
// so suit 0 with rank 1 is the two of clubs, the first card of the deck.
static_assert(CardCode::fromEngineIndices(0, 1).index() == 0);
static_assert(!CardCode().isKnown());

namespace {

// Written out by hand rather than from the codec, so that each card's row says what it must be.
struct RankForms
{
    const char *letter;
    // The ace is 0 here, below the two, while the wire value and the deck index put it above the
    // king.
    int engineIndex;
    int wire;
    const char *name;
};
// The order of the rows matters: the deck index is counted off while walking this table, so the
// ace stands last despite its engine index of 0.
const RankForms Ranks[] = {{"2", 1, 2, "two"},  {"3", 2, 3, "three"},  {"4", 3, 4, "four"},    {"5", 4, 5, "five"},
                           {"6", 5, 6, "six"},  {"7", 6, 7, "seven"},  {"8", 7, 8, "eight"},   {"9", 8, 9, "nine"},
                           {"T", 9, 10, "ten"}, {"J", 10, 11, "jack"}, {"Q", 11, 12, "queen"}, {"K", 12, 13, "king"},
                           {"A", 0, 14, "ace"}};

struct SuitForms
{
    const char *upper;
    const char *lower;
    int index;
    // One more than the suit index, which leaves 0 free to mean no card.
    int wire;
    const char *name;
};
// Must stay in ascending suit order for the same reason as the ranks.
const SuitForms Suits[] = {
    {"C", "c", 0, 1, "clubs"}, {"D", "d", 1, 2, "diamonds"}, {"H", "h", 2, 3, "hearts"}, {"S", "s", 3, 4, "spades"}};

} // namespace

class CardCodeTest : public QObject
{
    Q_OBJECT

private slots:
    void everyCardInEveryForm_data();
    void everyCardInEveryForm();
    void unknownCard();
    void refusedTexts_data();
    void refusedTexts();
    void refusedValues_data();
    void refusedValues();
    void wireFieldRanges_data();
    void wireFieldRanges();
};

void CardCodeTest::everyCardInEveryForm_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("suitIndex");
    QTest::addColumn<int>("engineRank");
    QTest::addColumn<int>("wireRank");
    QTest::addColumn<int>("wireSuit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lowerText");
    // The index counts from the two of clubs up, the four suits of a rank side by side.
    int index = 0;
    // Ranks outside and suits inside give index = 4 * rank + suit, with the two as rank 0. The ace
    // of spades is therefore 4 * 12 + 3 = 51.
    for (const RankForms &rank : Ranks) {
        for (const SuitForms &suit : Suits) {
            QTest::addRow("%s of %s", rank.name, suit.name)
                << index++ << suit.index << rank.engineIndex << rank.wire << suit.wire
                << QString::fromLatin1(rank.letter) + QString::fromLatin1(suit.upper)
                << QString::fromLatin1(rank.letter) + QString::fromLatin1(suit.lower);
        }
    }
}

void CardCodeTest::everyCardInEveryForm()
{
    QFETCH(int, index);
    QFETCH(int, suitIndex);
    QFETCH(int, engineRank);
    QFETCH(int, wireRank);
    QFETCH(int, wireSuit);
    QFETCH(QString, text);
    QFETCH(QString, lowerText);

    // The card is built from its index alone; the other forms are first read from it and then each
    // used to build it again, so an error in either direction shows up.
    const CardCode card = CardCode::fromIndex(index);
    QVERIFY(card.isKnown());
    QCOMPARE(card.index(), index);
    QCOMPARE(card.suitIndex(), suitIndex);
    QCOMPARE(card.engineRankIndex(), engineRank);
    QCOMPARE(card.wireRank(), wireRank);
    QCOMPARE(card.wireSuit(), wireSuit);
    QCOMPARE(QString::fromStdString(card.text()), text);
    QCOMPARE(QString::fromStdString(card.lowerText()), lowerText);
    QCOMPARE(QString(QLatin1Char(card.rankLetter())), text.left(1));
    QCOMPARE(QString(QLatin1Char(card.suitLetter())), text.mid(1));
    QCOMPARE(QString(QLatin1Char(card.lowerSuitLetter())), lowerText.mid(1));

    // Back from every form to the same card.
    QCOMPARE(CardCode::fromEngineIndices(suitIndex, engineRank), card);
    QCOMPARE(CardCode::fromWire(wireRank, wireSuit), card);
    QCOMPARE(CardCode::fromText(text.toStdString()), card);
    QCOMPARE(CardCode::fromText(lowerText.toStdString()), card);

    // The index's rank and suit, as the strategy takes them apart and puts them together.
    QCOMPARE(CardCode::rankOfIndex(index), wireRank - 2);
    QCOMPARE(CardCode::suitOfIndex(index), suitIndex);
    QCOMPARE(CardCode::indexOf(CardCode::rankOfIndex(index), CardCode::suitOfIndex(index)), index);
    QCOMPARE(QString(QLatin1Char(CardCode::rankLetterOf(wireRank - 2))), text.left(1));
}

void CardCodeTest::unknownCard()
{
    const CardCode unknown;
    QVERIFY(!unknown.isKnown());
    // The unknown card can still be asked for its wire values and gives zeros, which lie outside
    // both valid ranges.
    QCOMPARE(unknown.wireRank(), 0);
    QCOMPARE(unknown.wireSuit(), 0);
    QVERIFY(unknown.text().empty());
    QVERIFY(unknown.lowerText().empty());
    // The wire's "no card" reads back as the unknown card, and no card equals it.
    QCOMPARE(CardCode::fromWire(0, 0), unknown);
    for (int index = 0; index < CardCode::Count; ++index)
        QVERIFY(CardCode::fromIndex(index) != unknown);
}

void CardCodeTest::refusedTexts_data()
{
    // QByteArray rather than QString, because the parser takes bytes and one row needs a nul among
    // them.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("rank alone") << QByteArray("A");
    QTest::newRow("trailing character") << QByteArray("AHx");
    QTest::newRow("ten in digits") << QByteArray("10h");
    QTest::newRow("leading space") << QByteArray(" Ah");
    // Case is free only for the suit: "Ah" and "AH" are the same card, but a rank letter must be
    // upper case.
    QTest::newRow("lower-case rank") << QByteArray("ah");
    QTest::newRow("lower-case ten") << QByteArray("th");
    QTest::newRow("one is no rank") << QByteArray("1h");
    QTest::newRow("zero is no rank") << QByteArray("0s");
    QTest::newRow("unknown suit") << QByteArray("AX");
    QTest::newRow("unknown lower-case suit") << QByteArray("Ax");
    QTest::newRow("suit first") << QByteArray("hA");
    QTest::newRow("two ranks") << QByteArray("AK");
    QTest::newRow("two suits") << QByteArray("hh");
    QTest::newRow("back of a card") << QByteArray("Back");
    // The explicit length keeps the nul. Without it the array would end at "A" and merely repeat
    // the row with the rank alone.
    QTest::newRow("nul suit") << QByteArray("A\0", 2);
}

void CardCodeTest::refusedTexts()
{
    QFETCH(QByteArray, text);
    // The view is given its size, so the parser sees a nul as a character instead of stopping at
    // it.
    QVERIFY(!CardCode::fromText(std::string_view(text.constData(), std::size_t(text.size()))).isKnown());
}

// In the wire and engine rows just one of the two values is out of range, so a refusal can only be
// due to that one. For an index the second value is unused.
void CardCodeTest::refusedValues_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // The ace is 14 on the wire and has no second value as a low card.
    QTest::newRow("wire rank one") << "wire" << 1 << 1;
    QTest::newRow("wire rank above the ace") << "wire" << 15 << 4;
    QTest::newRow("wire suit zero") << "wire" << 14 << 0;
    QTest::newRow("wire suit five") << "wire" << 2 << 5;
    QTest::newRow("wire rank negative") << "wire" << -2 << 1;
    // 258 cut to a byte would be 2, and with suit 1 would pass as the two of clubs. The range has
    // to be checked before the value is narrowed.
    QTest::newRow("wire rank a byte later") << "wire" << 258 << 1;
    QTest::newRow("engine suit negative") << "engine" << -1 << 0;
    QTest::newRow("engine suit four") << "engine" << 4 << 0;
    QTest::newRow("engine rank negative") << "engine" << 0 << -1;
    QTest::newRow("engine rank thirteen") << "engine" << 0 << 13;
    QTest::newRow("index negative") << "index" << -1 << 0;
    QTest::newRow("index one past the deck") << "index" << 52 << 0;
    // The same trap: 256 cut to a byte is 0, the index of the two of clubs.
    QTest::newRow("index a byte later") << "index" << 256 << 0;
}

void CardCodeTest::refusedValues()
{
    QFETCH(QString, form);
    QFETCH(int, first);
    QFETCH(int, second);
    const CardCode card = form == QLatin1String("wire")     ? CardCode::fromWire(first, second)
                          : form == QLatin1String("engine") ? CardCode::fromEngineIndices(first, second)
                                                            : CardCode::fromIndex(first);
    QVERIFY(!card.isKnown());
    // Comparing with a default card shows that nothing of the refused values is kept, not even the
    // half that was valid.
    QCOMPARE(card, CardCode());
}

// Ranks run from 2 to 14 and suits from 1 to 4, so 2 to 4 are valid as either. The rows sit on and
// just beyond these limits.
void CardCodeTest::wireFieldRanges_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("rank");
    QTest::addColumn<bool>("suit");
    QTest::newRow("negative") << -1 << false << false;
    QTest::newRow("no card") << 0 << false << false;
    QTest::newRow("clubs") << 1 << false << true;
    QTest::newRow("two or diamonds") << 2 << true << true;
    QTest::newRow("four or spades") << 4 << true << true;
    QTest::newRow("five") << 5 << true << false;
    QTest::newRow("ace") << 14 << true << false;
    QTest::newRow("above the ace") << 15 << false << false;
}

void CardCodeTest::wireFieldRanges()
{
    QFETCH(int, value);
    // QTEST compares with the column of the given name, so the expected values need no QFETCH.
    QTEST(CardCode::isWireRank(value), "rank");
    QTEST(CardCode::isWireSuit(value), "suit");
}

// No application object is created, as the card conversions need neither widgets nor an event
// loop.
QTEST_APPLESS_MAIN(CardCodeTest)
#include "tst_card_code.moc"
