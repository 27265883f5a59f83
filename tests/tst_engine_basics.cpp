// Cards, the deck, players and actions: the small pieces every hand is made of.
#include "Card.h"
#include "PokerActions.h"
#include "PokerDeck.h"
#include "PokerPlayer.h"

#include <QSet>
#include <QtTest>

// Checks cards, the 52-card deck, move codes and the actions that record blinds, bets and deals.
// The deck hands out Card pointers, so the tests compare pointers to follow one card and texts to
// check what it shows. Two numberings meet here: indices (suit 0 to 3, rank 0 to 12 with the ace
// at 0) build a card, while values (suit 1 to 4, rank 2 to 14 with the ace at 14) are read back
// and used for lookups. Each deck test makes its own deck, but the random generator is seeded
// through a static call, not per deck.
class EngineBasicsTest : public QObject
{
    Q_OBJECT

private slots:
    void freshDeckOrder();
    void shuffleIsAPermutation();
    void shuffleCanPutAnyCardAnywhere();
    void drawingEmptiesThePile();
    void cardForms_data();
    void cardForms();
    void unknownCard();
    void indicesOutOfRangeMakeNoCard();
    void parseCardText_data();
    void parseCardText();
    void findCard();
    void setCardRelabelsInPlace();
    void copyOrderIntoOtherDeck();
    void normalizeMoveCodes_data();
    void normalizeMoveCodes();
    void blindTypeTexts();
    void evaluationRecordIsStoredAndCopied();
    void dealActionsReportTheirCards();
};

void EngineBasicsTest::freshDeckOrder()
{
    PokerDeck deck;
    QStringList texts;
    for (const Card *card : deck.drawPile())
        texts << card->text();
    QCOMPARE(texts.size(), 52);
    // Fourteen cards reach just past the first suit, which shows that ranks run from ace to king
    // before the suit changes.
    QCOMPARE(texts.mid(0, 14).join(' '), QStringLiteral("AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC AD"));
    QCOMPARE(texts.last(), QStringLiteral("KS"));
    QCOMPARE(deck.fullOrder(), deck.drawPile());
}

void EngineBasicsTest::shuffleIsAPermutation()
{
    PokerDeck deck;
    // Two cards are dealt first, so the count of 52 below proves that shuffling brings dealt cards
    // back.
    deck.draw();
    deck.draw();
    deck.shuffle();
    QCOMPARE(deck.remaining(), 52);
    const QVector<Card *> pile = deck.drawPile();
    QCOMPARE(QSet<Card *>(pile.begin(), pile.end()).size(), 52);
    // Distinct pointers could still carry equal labels, so the texts are counted as well.
    QSet<QString> texts;
    for (const Card *card : pile)
        texts.insert(card->text());
    QCOMPARE(texts.size(), 52);
    QCOMPARE(deck.fullOrder(), pile);
}

void EngineBasicsTest::shuffleCanPutAnyCardAnywhere()
{
    // Over many shuffles the ace of clubs visits every position and every card reaches the top.
    PokerDeck::seedRandom(7);
    PokerDeck deck;
    // In a fresh deck the ace of clubs is on top. The pointer keeps following it because shuffling
    // moves cards and does not relabel them.
    Card *aceOfClubs = deck.drawPile().first();
    QSet<int> positions;
    QSet<Card *> tops;
    // With a fair shuffle the chance that the ace misses a given position is (51/52)^3000, about
    // 5e-26, so a gap points to a biased shuffle and not to bad luck.
    for (int i = 0; i < 3000; ++i) {
        deck.shuffle();
        positions.insert(deck.drawPile().indexOf(aceOfClubs));
        tops.insert(deck.drawPile().first());
    }
    QCOMPARE(positions.size(), 52);
    QCOMPARE(tops.size(), 52);
}

void EngineBasicsTest::drawingEmptiesThePile()
{
    PokerDeck deck;
    deck.shuffle();
    QSet<Card *> drawn;
    for (int i = 0; i < 52; ++i)
        drawn.insert(deck.draw());
    QCOMPARE(drawn.size(), 52);
    // A null pointer would count as one of the 52 set entries, so it is ruled out separately.
    QVERIFY(!drawn.contains(nullptr));
    QTest::ignoreMessage(QtDebugMsg, "deck empty");
    QCOMPARE(deck.draw(), nullptr);
    // Peeking at an empty pile gives an empty list, not five null pointers.
    QVERIFY(deck.peek(5).isEmpty());
}

// A suit value is its index plus one. A rank value is too, except that the ace, index 0, counts
// 14: the ten has index 9 and value 10.
void EngineBasicsTest::cardForms_data()
{
    QTest::addColumn<int>("suit");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("rankValue");
    QTest::addColumn<int>("suitValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("singular");
    QTest::addColumn<QString>("plural");
    QTest::newRow("ace of spades") << 3 << 0 << 14 << 4 << "AS"
                                   << "As"
                                   << "ace"
                                   << "aces";
    QTest::newRow("two of clubs") << 0 << 1 << 2 << 1 << "2C"
                                  << "2c"
                                  << "two"
                                  << "twos";
    QTest::newRow("ten of diamonds") << 1 << 9 << 10 << 2 << "TD"
                                     << "Td"
                                     << "ten"
                                     << "tens";
    QTest::newRow("six of hearts") << 2 << 5 << 6 << 3 << "6H"
                                   << "6h"
                                   << "six"
                                   << "sixes";
    QTest::newRow("king of hearts") << 2 << 12 << 13 << 3 << "KH"
                                    << "Kh"
                                    << "king"
                                    << "kings";
}

void EngineBasicsTest::cardForms()
{
    QFETCH(int, suit);
    QFETCH(int, rank);
    const Card card(suit, rank);
    QTEST(card.rankValue(), "rankValue");
    QTEST(card.suitValue(), "suitValue");
    QTEST(card.text(), "text");
    QTEST(card.lowerText(), "lower");
    QTEST(card.rankName(false), "singular");
    QTEST(card.rankName(true), "plural");
    // No translator is installed in this program, so the translated rank equals the plain one.
    QCOMPARE(card.rankTextTr(), card.rankText());
}

void EngineBasicsTest::unknownCard()
{
    Card card(3, 0);
    // The card stays the ace of spades underneath, but while it is unknown each getter must hide
    // that: values turn 0 and texts empty, apart from "Back".
    card.setKnown(false);
    QCOMPARE(card.text(), QStringLiteral("Back"));
    QCOMPARE(card.rankValue(), 0);
    QCOMPARE(card.suitValue(), 0);
    QVERIFY(card.lowerText().isEmpty());
    QVERIFY(card.rankText().isEmpty());
    QVERIFY(card.suitText().isEmpty());
}

void EngineBasicsTest::indicesOutOfRangeMakeNoCard()
{
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("invalid card indices"));
    // A constructor cannot return failure, so bad indices leave an unknown card. setIndices below
    // can, so it returns false and keeps the old card.
    const Card outside(4, 13);
    QVERIFY(!outside.isKnown());
    QCOMPARE(outside.text(), QStringLiteral("Back"));

    Card card(1, 9);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("invalid card indices"));
    QVERIFY(!card.setIndices(-1, 3));
    QCOMPARE(card.text(), QStringLiteral("TD"));
}

void EngineBasicsTest::parseCardText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("result");
    QTest::newRow("ace of spades") << "AS" << true << "AS";
    QTest::newRow("ten of diamonds") << "TD" << true << "TD";
    // Only the first two characters are read; whatever follows is ignored.
    QTest::newRow("nine of clubs with trailing text") << "9Cx" << true << "9C";
    QTest::newRow("lower-case suit is not a suit") << "Ah" << false << "Back";
    QTest::newRow("lower-case rank is not a rank") << "ks" << false << "Back";
    QTest::newRow("unknown rank") << "1S" << false << "Back";
    QTest::newRow("unknown suit") << "AX" << false << "Back";
    QTest::newRow("too short") << "A" << false << "Back";
    QTest::newRow("empty") << "" << false << "Back";
}

void EngineBasicsTest::parseCardText()
{
    QFETCH(QString, input);
    QFETCH(bool, accepted);
    Card card(0, 1);
    // The card starts hidden, so an accepted text must also make it known, or text() would still
    // say "Back". A rejected text must leave it hidden.
    card.setKnown(false);
    if (!accepted)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("unreadable card text"));
    QCOMPARE(card.setFromText(input), accepted);
    QTEST(card.text(), "result");
}

void EngineBasicsTest::findCard()
{
    PokerDeck deck;
    // The lookup ignores case, unlike setFromText, which turns down "Ah" and "ks".
    QCOMPARE(deck.findCard(QStringLiteral("as"))->text(), QStringLiteral("AS"));
    QCOMPARE(deck.findCard(14, 4), deck.findCard(QStringLiteral("AS")));
    // "Back" matches an unknown card, and a fresh deck has none, so the result is null until the
    // card at position 5 is hidden below.
    QCOMPARE(deck.findCard(QStringLiteral("Back")), nullptr);
    deck.drawPile().at(5)->setKnown(false);
    QCOMPARE(deck.findCard(QStringLiteral("Back")), deck.drawPile().at(5));

    // A card already dealt is no longer found.
    Card *front = deck.draw();
    QCOMPARE(deck.findCard(front->text()), nullptr);
    QCOMPARE(deck.findCard(front->rankValue(), front->suitValue()), nullptr);
}

void EngineBasicsTest::setCardRelabelsInPlace()
{
    PokerDeck deck;
    Card *front = deck.drawPile().at(0);
    // The arguments are position, rank value and suit value. The card object stays where it is and
    // only its label changes, so pointers held elsewhere now show the new card.
    QVERIFY(deck.setCard(0, 14, 4));
    QCOMPARE(deck.drawPile().at(0), front);
    QCOMPARE(front->text(), QStringLiteral("AS"));
    QVERIFY(deck.setCard(5, 10, 1));
    QCOMPARE(deck.drawPile().at(5)->text(), QStringLiteral("TC"));

    // Outside input that is not a card changes nothing.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("invalid card values"));
    // Zeros are what an unknown card reports as its values, and they are not accepted as a card.
    QVERIFY(!deck.setCard(1, 0, 0));
    QCOMPARE(deck.drawPile().at(1)->text(), QStringLiteral("2C"));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no card at deck position"));
    // Positions run from 0 to 51, so 52 is the first one outside.
    QVERIFY(!deck.setCard(52, 14, 1));
}

void EngineBasicsTest::copyOrderIntoOtherDeck()
{
    PokerDeck source;
    source.shuffle();
    source.draw(); // dealing does not change the full order that is copied
    PokerDeck target;
    // The copy must also make this card known again, or the comparison below would meet "Back" at
    // position 3.
    target.drawPile().at(3)->setKnown(false);
    source.copyOrderInto(target);
    // The two decks hold different card objects, so the order is compared by text and not by
    // pointer.
    for (int i = 0; i < 52; ++i)
        QCOMPARE(target.drawPile().at(i)->text(), source.fullOrder().at(i)->text());
}

void EngineBasicsTest::normalizeMoveCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("normalized");
    QTest::newRow("fold") << 0 << 0;
    QTest::newRow("call") << 1 << 1;
    QTest::newRow("raise") << 2 << 2;
    QTest::newRow("no move") << -1 << -1;
    QTest::newRow("payback") << -2 << -2;
    // Codes from -2 to 2 keep their meaning; the others tried here, 5 and -7, both count as a
    // raise.
    QTest::newRow("raise level 5") << 5 << 2;
    QTest::newRow("negative unknown") << -7 << 2;
}

void EngineBasicsTest::normalizeMoveCodes()
{
    QFETCH(int, code);
    QTEST(normalizeMove(code), "normalized");
}

void EngineBasicsTest::blindTypeTexts()
{
    PokerPlayer player(QStringLiteral("A"), PokerPlayer::Computer, 1000);
    QCOMPARE(BlindAction(&player, 0, 500).blindTypeText(), QStringLiteral("small"));
    QCOMPARE(BlindAction(&player, 1, 1000).blindTypeText(), QStringLiteral("big"));
    QCOMPARE(BlindAction(&player, 2, 1000).blindTypeText(), QStringLiteral("extra"));
    // Types 0, 1 and 2 have a text; 3 gives an empty one.
    QVERIFY(BlindAction(&player, 3, 1000).blindTypeText().isEmpty());
}

void EngineBasicsTest::evaluationRecordIsStoredAndCopied()
{
    PokerPlayer player(QStringLiteral("A"), PokerPlayer::Computer, 10000);
    BettingAction action(&player, MoveCode::Raise, 3000, 2000);
    EvalResult out;
    // The record is dirtied first, to prove that a failed evaluation() resets it and leaves no old
    // values behind.
    out.values[3] = 99;
    QVERIFY(!action.evaluation(out));
    QCOMPARE(out, EvalResult());

    EvalResult record;
    record.values[0] = 1;
    // Entries far apart are set, so copying only the front of the record would be noticed.
    record.values[78] = 0xdeadbeef;
    action.setEvaluation(record);
    QVERIFY(action.evaluation(out));
    QCOMPARE(out, record);
}

void EngineBasicsTest::dealActionsReportTheirCards()
{
    PokerDeck deck;
    const QVector<Card *> c = deck.drawPile();
    PokerPlayer a(QStringLiteral("A"), 1, 1000), b(QStringLiteral("B"), 1, 1000);
    const HoleDealAction hole(&a, c[0], c[1]);
    const FlopCommunityAction flop(c[2], c[3], c[4]);
    const TurnCommunityAction turn(c[5]);
    const RiverCommunityAction river(c[6]);
    const QList<const DealAction *> deals{&hole, &flop, &turn, &river};

    QList<Card *> ofA, ofB, board;
    // Each deal is asked for both players and for the board through the base class. A deal appends
    // only what concerns the question and otherwise leaves the list alone, so the lists build up
    // in dealing order.
    for (const DealAction *deal : deals) {
        deal->holeCardsOf(&a, ofA);
        deal->holeCardsOf(&b, ofB);
        deal->boardCardsInto(board);
    }
    QCOMPARE(ofA, (QList<Card *>{c[0], c[1]}));
    QVERIFY(ofB.isEmpty());
    // The order is flop, turn, river, and the hole cards c[0] and c[1] must not appear.
    QCOMPARE(board, (QList<Card *>{c[2], c[3], c[4], c[5], c[6]}));
}

QTEST_GUILESS_MAIN(EngineBasicsTest)
#include "tst_engine_basics.moc"
