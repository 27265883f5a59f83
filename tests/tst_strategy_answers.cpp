// The strategy's answers to a training table: computer seats played to the user's turn, advice
// and verdicts, and the promises behind them (no peeking, legal moves, reproducible answers).
#include "Conversions.h"
#include "Descriptions.h"
#include "HandReplay.h"
#include "PokerActions.h"
#include "RangeMemory.h"
#include "SituationBuilder.h"
#include "StrategyAnswers.h"
#include "TablePlay.h"

#include "Papi/ConsecutiveEvalResult.pb.h"
#include "Papi/EvalResult.pb.h"
#include "Papi/Evaluate/Consecutive.pb.h"
#include "Papi/Evaluate/Decision.pb.h"

#include <QRandomGenerator>
#include <QtTest>

using KVT::Papi::ConsecutiveEvalResult;
using Eval = KVT::Papi::EvalResult;
namespace Evaluate = KVT::Papi::Evaluate;

namespace {

constexpr std::uint32_t NoUser = 0xFFFFFFFFu;

Evaluate::Decision::Request decisionRequest(const TableSketch &table, int move = -1, double amount = -0.001,
                                            qint64 handId = 42)
{
    Evaluate::Decision::Request request;
    *request.mutable_situation() = situationOf(table);
    request.mutable_played()->set_move(move);
    request.mutable_played()->set_amount(float(amount));
    request.set_category(Brivel::Poker::Hand::Session);
    request.mutable_hand()->set_id(handId);
    return request;
}

Evaluate::Consecutive::Request consecutiveRequest(const TableSketch &table, std::uint32_t stop, qint64 handId = 42)
{
    Evaluate::Consecutive::Request request;
    *request.mutable_situation() = situationOf(table);
    request.set_stop(stop);
    request.mutable_hand()->set_category(Brivel::Poker::Hand::Session);
    request.mutable_hand()->set_id(handId);
    return request;
}

// Each answer worked out afresh: ranges remembered from an earlier request would make two
// answers agree whatever they depend on.
Eval decide(const TableSketch &table, int move = -1, double amount = -0.001, qint64 handId = 42)
{
    RangeMemory::instance().clear();
    Eval result;
    QString error;
    if (!StrategyAnswers::decision(decisionRequest(table, move, amount, handId), result, error))
        qWarning().noquote() << "decision refused:" << error;
    return result;
}

// A drawn move's amount (currency units, as on the wire) as the client reads it, in big blinds;
// the replay then fits the move as the client does.
double clientRead(float amount, const TableSketch &table)
{
    return double(Conversions::amountFromFloat(amount)) / 1000 / table.bigBlind;
}

// Whether a drawn move (code, and the call or the raise-to total) can be played at the spot:
// amounts go to the client to the cent, so a raise may pass its bounds by less than one, and an
// all-in may pass the stack by what a float on the wire cannot tell apart from it.
bool isLegal(const strategy::Spot &spot, const TableSketch &table, int move, float amount)
{
    const double cent = 0.01 / table.bigBlind;
    const double read = clientRead(amount, table);
    if (move == MoveCode::Fold)
        return spot.toCall > 0;
    if (move == MoveCode::Call)
        return qAbs(read - spot.toCall) < cent;
    return move == MoveCode::Raise && spot.canRaise() && read > spot.minRaiseTo - cent
           && read < spot.maxRaiseTo * (1 + 1e-6) + cent;
}

// Tables as imported hands bring them: two to ten players, every third table short-stacked,
// stacks to the thousandth (a split pot leaves odd thousandths), antes at every other table,
// and every fourth table in chips with blinds of 100 and 200 (stacks up to 80,000, where a
// float on the wire no longer holds every cent).
TableSketch randomTable(int round, QRandomGenerator &random)
{
    const bool shortStacked = round % 3 == 0;
    const double units = round % 4 == 2 ? 200 : 1;
    TableSketch table = randomSketch(2 + round % 9, random, [&random, shortStacked, units] {
        const double bigBlinds = shortStacked ? 0.2 + random.bounded(20.0) : 1.0 + random.bounded(400.0);
        return std::round(bigBlinds * units * 1000) / 1000;
    });
    table.bigBlind = units;
    table.smallBlind = units / 2;
    if (round % 2 == 1)
        table.ante = (0.1 + double(random.bounded(20)) / 100) * units;
    return table;
}

// The kind of move an advice text explains, as the advice panel sums the moves: 0 fold, 1 check
// or call, 2 a raise of any size.
int kindExplained(int description)
{
    switch (description) {
    case DescriptionId::Fold: return 0;
    case DescriptionId::Check:
    case DescriptionId::Trap:
    case DescriptionId::PotOddsCall: return 1;
    default: return 2;
    }
}

// Six players, 100 big blinds each, every card known.
TableSketch sixHanded()
{
    TableSketch table;
    table.stacks = {100, 100, 100, 100, 100, 100};
    table.holes = QStringList{QStringLiteral("2c 7d"), QStringLiteral("Qs Qh"), QStringLiteral("Ah Kh"),
                              QStringLiteral("9c 9d"), QStringLiteral("Js Td"), QStringLiteral("5h 4h")};
    table.board = QStringLiteral("Kd 8s 3c Th 6d");
    return table;
}

} // namespace

Q_DECLARE_METATYPE(TableSketch)

class StrategyAnswersTest : public QObject
{
    Q_OBJECT

private slots:
    void decisionAnswerIsComplete();
    void adviceIgnoresHiddenCards_data();
    void adviceIgnoresHiddenCards();
    void computerSeatsIgnoreHiddenCards();
    void consecutiveStopsAtTheUsersTurnWithLegalMoves();
    void sameRequestSameAnswer();
    void aPositionGetsTheSameAdviceInEveryHand();
    void rememberedRangesGiveTheSameAnswers();
    void spotsCountWhatEachSeatPutIn();
    void movesThePolicyPlaysAreNoErrors();
    void aFoldWhereCheckingIsFreeLosesTheCheck_data();
    void aFoldWhereCheckingIsFreeLosesTheCheck();
    void aFoldWhereCheckingIsFreeLeavesTheHand();
    void sizesThePolicyLeavesOutAreJudgedByTheirValue_data();
    void sizesThePolicyLeavesOutAreJudgedByTheirValue();
    void obviousSpots();
    void aShortStacksAllInSaysWhy();
    void adviceTextsExplainTheMovePlayed_data();
    void adviceTextsExplainTheMovePlayed();
    void randomPlayIsJudgedSoundly();
    void unplayablePositionsAreRefused_data();
    void unplayablePositionsAreRefused();
    void raisesAreHeldToTheirBounds();
    void allInsReachTheClientWhole();
    void seededTablesSeatPlayersAsTheClientDoes_data();
    void seededTablesSeatPlayersAsTheClientDoes();
};

void StrategyAnswersTest::decisionAnswerIsComplete()
{
    const Eval result = decide(sixHanded());
    QCOMPARE(result.value_size(), 15);
    QCOMPARE(result.level().raise_size(), 5);
    QCOMPARE(result.strength().calldown_size(), 5);
    for (int b = 0; b < 5; ++b) {
        double sum = 0;
        for (int k = 0; k < 3; ++k)
            sum += result.value(3 * b + k).prob();
        QVERIFY(qAbs(sum - 1) < 1e-4);
    }
    // The sizes grow up to the all-in, which the under-the-gun player may always choose.
    for (int b = 1; b < 5; ++b)
        QVERIFY(!result.level().raise(b - 1).possible()
                || result.level().raise(b - 1).to() < result.level().raise(b).to());
    QCOMPARE(result.level().raise(4).possible(), 2);
    QCOMPARE(result.level().raise(4).to(), 100.0f);
    QCOMPARE(result.level().error().action(), 0.0f); // advice only
    QVERIFY(std::any_of(descriptions().begin(), descriptions().end(),
                        [&result](const Description &text) { return text.id == result.description(); }));
}

void StrategyAnswersTest::adviceIgnoresHiddenCards_data()
{
    QTest::addColumn<TableSketch>("table");
    QTest::addColumn<int>("actor");
    QTest::addColumn<bool>("riverDealt");
    TableSketch preflop = sixHanded();
    QTest::newRow("preflop, first to act") << preflop << 2 << false;
    TableSketch flop = sixHanded();
    flop.moves = {{2, 2.5}, {0, 0}, {0, 0}, {1, 2.5}, {0, 0}, {1, 1.5}};
    QTest::newRow("flop, three players") << flop << 1 << false;
    TableSketch river = flop;
    river.moves += {{1, 0}, {2, 4}, {1, 4}, {0, 0}, {1, 0}, {1, 0}, {1, 0}};
    QTest::newRow("river, heads-up") << river << 5 << true;
}

void StrategyAnswersTest::adviceIgnoresHiddenCards()
{
    QFETCH(TableSketch, table);
    QFETCH(int, actor);
    QFETCH(bool, riverDealt);
    const std::string reference = decide(table).SerializePartialAsString();
    QVERIFY(!reference.empty());
    // Other players' cards, known or not, and the cards still to come change nothing.
    TableSketch changed = table;
    for (int seat = 0; seat < changed.holes.size(); ++seat) {
        if (seat != actor)
            changed.holes[seat] = seat % 2 ? QString() : QStringLiteral("Ac Ad").replace('A', QChar("23456"[seat % 5]));
    }
    if (!riverDealt) {
        QStringList board = changed.board.split(' ');
        board[4] = QStringLiteral("2h");
        changed.board = board.join(' ');
    }
    QCOMPARE(decide(changed).SerializePartialAsString(), reference);
}

void StrategyAnswersTest::computerSeatsIgnoreHiddenCards()
{
    TableSketch table = sixHanded();
    ConsecutiveEvalResult first, second;
    QString error;
    RangeMemory::instance().clear();
    QVERIFY(StrategyAnswers::consecutive(consecutiveRequest(table, 1), first, error));
    QVERIFY(first.evals_size() > 0);
    // The user (slot 1, seat 1) holds other cards: the first computer seat decides the same.
    table.holes[1] = QStringLiteral("7c 2h");
    table.holes[3] = QString();
    RangeMemory::instance().clear();
    QVERIFY(StrategyAnswers::consecutive(consecutiveRequest(table, 1), second, error));
    QCOMPARE(second.evals(0).SerializeAsString(), first.evals(0).SerializeAsString());
}

void StrategyAnswersTest::consecutiveStopsAtTheUsersTurnWithLegalMoves()
{
    QRandomGenerator random(7);
    int moves = 0;
    for (int round = 0; round < 30; ++round) {
        TableSketch table = randomTable(round, random);
        const int players = table.stacks.size();
        const QVector<int> order = sketchSlots(players);
        const std::uint32_t stop = round % 3 == 0 ? NoUser : std::uint32_t(order.at(int(random.bounded(players))));
        ConsecutiveEvalResult result;
        QString error;
        QVERIFY2(StrategyAnswers::consecutive(consecutiveRequest(table, stop, round), result, error),
                 qPrintable(error));
        // Replay the answer through the rules engine as the client plays it: every move is legal
        // as it stands, and the hand then waits for the user, or is over, as on the server. An
        // all-in rounded down to the cent left an odd thousandth behind, and the hand went on.
        HandReplay replay(situationOf(table), QString::number(round));
        QVERIFY(replay.isValid());
        for (const Eval &eval : result.evals()) {
            const int seat = replay.actorSeat();
            QVERIFY(seat >= 0);
            QVERIFY(std::uint32_t(replay.slotOf(seat)) != stop);
            const int move = eval.random().move();
            const float amount = eval.random().amount();
            QVERIFY2(isLegal(replay.spot(), table, move, amount),
                     qPrintable(QStringLiteral("%1 %2").arg(move).arg(double(amount))));
            QVERIFY(replay.play(move, clientRead(amount, table)));
            ++moves;
        }
        const int next = replay.actorSeat();
        QVERIFY(next < 0 || std::uint32_t(replay.slotOf(next)) == stop);
    }
    qInfo() << moves << "computer moves checked";
}

void StrategyAnswersTest::sameRequestSameAnswer()
{
    TableSketch table = sixHanded();
    table.moves = {{2, 2.5}, {0, 0}};
    ConsecutiveEvalResult first, second;
    QString error;
    RangeMemory::instance().clear();
    QVERIFY(StrategyAnswers::consecutive(consecutiveRequest(table, NoUser), first, error));
    QVERIFY(StrategyAnswers::consecutive(consecutiveRequest(table, NoUser), second, error));
    QCOMPARE(first.SerializeAsString(), second.SerializeAsString());
    QCOMPARE(decide(table, 1, 2.5).SerializeAsString(), decide(table, 1, 2.5).SerializeAsString());
}

void StrategyAnswersTest::aPositionGetsTheSameAdviceInEveryHand()
{
    // On the flop, three-way: the turns and rivers the flop is valued by come from the board, not
    // from the hand number. (Only the move drawn for a computer seat differs from hand to hand.)
    TableSketch table = sixHanded();
    table.moves = {{2, 2.5}, {0, 0}, {0, 0}, {1, 2.5}, {0, 0}, {1, 1.5}};
    table.holes = QStringList{QString(), QStringLiteral("9c 8c"), QString(), QString(), QString(), QString()};
    const Eval first = decide(table, -1, -0.001, 42), other = decide(table, -1, -0.001, 7);
    QCOMPARE(first.value_size(), 15);
    for (int k = 0; k < first.value_size(); ++k) {
        QCOMPARE(first.value(k).prob(), other.value(k).prob());
        QCOMPARE(first.value(k).equity(), other.value(k).equity());
    }
    QCOMPARE(first.description(), other.description());
}

void StrategyAnswersTest::rememberedRangesGiveTheSameAnswers()
{
    // The computer seats play to the user's turn (slot 1, the big blind), remembering the
    // ranges after each of their moves, as a training table's next request finds them.
    TableSketch table = sixHanded();
    RangeMemory::instance().clear();
    ConsecutiveEvalResult moves;
    QString error;
    QVERIFY(StrategyAnswers::consecutive(consecutiveRequest(table, 1), moves, error));
    HandReplay replay(situationOf(table), QStringLiteral("42"));
    for (const Eval &eval : moves.evals()) {
        const strategy::Spot spot = replay.spot();
        const double added = eval.random().move() == MoveCode::Raise
                                 ? eval.random().amount() - spot.actorSeat().committed
                             : eval.random().move() == MoveCode::Call ? spot.toCall
                                                                      : 0.0;
        table.moves.append({eval.random().move(), added});
        QVERIFY(replay.play(eval.random().move(), eval.random().amount()));
    }
    Eval warm;
    QVERIFY(StrategyAnswers::decision(decisionRequest(table), warm, error));
    QCOMPARE(decide(table).SerializePartialAsString(), warm.SerializePartialAsString());
}

void StrategyAnswersTest::spotsCountWhatEachSeatPutIn()
{
    // The small blind goes all-in for 5 big blinds before the flop and the others go on to 15:
    // on the flop the strategy must tell the 15.3 he may win (antes included) from the 20 he
    // may not, from what each seat put in.
    TableSketch table;
    table.stacks = {5.1, 100, 100};
    table.ante = 0.1;
    HandReplay replay(situationOf(table), QStringLiteral("42"));
    QVERIFY(replay.play(MoveCode::Raise, 3));
    QVERIFY(replay.play(MoveCode::Raise, 5));
    QVERIFY(replay.play(MoveCode::Raise, 15));
    QVERIFY(replay.play(MoveCode::Call, 0));
    const strategy::Spot spot = replay.spot();
    QCOMPARE(spot.street, 1);
    QVERIFY(spot.seats[0].allIn);
    const double invested[] = {5.1, 15.1, 15.1};
    double total = 0;
    for (int seat = 0; seat < 3; ++seat) {
        QVERIFY2(qAbs(spot.seats[std::size_t(seat)].invested - invested[seat]) < 1e-9,
                 qPrintable(QStringLiteral("seat %1: %2").arg(seat).arg(spot.seats[std::size_t(seat)].invested)));
        QCOMPARE(spot.seats[std::size_t(seat)].committed, 0.0);
        total += spot.seats[std::size_t(seat)].invested;
    }
    QVERIFY(qAbs(total - spot.pot) < 1e-9);
}

void StrategyAnswersTest::movesThePolicyPlaysAreNoErrors()
{
    // Every move the advice gives a chance, at the best size, is judged no error: the verdict
    // line must never call a recommended move wrong.
    TableSketch table = sixHanded();
    table.moves = {{2, 2.5}, {0, 0}, {0, 0}, {1, 2.5}};
    const Eval advice = decide(table);
    const int best = advice.level().index().best();
    const double toCall = 2.5 - 0.5; // the small blind has 0.5 in
    int judged = 0;
    for (int move = 0; move < 3; ++move) {
        if (advice.value(3 * best + move).prob() <= 0)
            continue;
        const double amount = move == 2 ? advice.level().raise(best).to() - 0.5 : move == 1 ? toCall : 0.0;
        QCOMPARE(decide(table, move, amount).level().error().action(), 0.0f);
        ++judged;
    }
    QVERIFY(judged > 0);
}

void StrategyAnswersTest::aFoldWhereCheckingIsFreeLosesTheCheck_data()
{
    QTest::addColumn<TableSketch>("table");
    QTest::addColumn<double>("leastError"); // big blinds
    // The button opens, the big blind calls and holds a set on the flop, first to act.
    TableSketch set = sixHanded();
    set.holes[1] = QStringLiteral("8h 8d");
    set.moves = {{0, 0}, {0, 0}, {0, 0}, {2, 2.5}, {0, 0}, {1, 1.5}};
    QTest::newRow("a set on the flop, first to act") << set << 3.0;
    // Heads-up, checked down to the river, where the nuts are checked to.
    TableSketch nuts;
    nuts.stacks = {100, 100};
    nuts.holes = QStringList{QStringLiteral("Qd Jd"), QStringLiteral("7h 2s")};
    nuts.board = QStringLiteral("Ad Kd Td 3c 2c");
    nuts.moves = {{1, 0.5}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}};
    QTest::newRow("the nuts on the river, checked to") << nuts << 1.5;
}

void StrategyAnswersTest::aFoldWhereCheckingIsFreeLosesTheCheck()
{
    // A check is sent as a call of nothing; a fold with nothing to call gives up the pot for
    // real, and is worth nothing: read as a check, folding a set passed as correct.
    QFETCH(TableSketch, table);
    QFETCH(double, leastError);
    const Eval advice = decide(table);
    for (int b = 0; b < 5; ++b) {
        QCOMPARE(advice.value(3 * b).equity(), 0.0f);
        QCOMPARE(advice.value(3 * b).pwin(), 0.0f);
        QCOMPARE(advice.value(3 * b).prob(), 0.0f);
    }
    const double check = advice.value(1).equity();
    const Eval folded = decide(table, MoveCode::Fold, 0);
    const double error = folded.level().error().action();
    QVERIFY2(error >= leastError, qPrintable(QString::number(error)));
    QVERIFY2(error >= check - 1e-4, qPrintable(QStringLiteral("error %1, check %2").arg(error).arg(check)));
    QVERIFY(folded.level().error().rate() > 0);
    // The check itself is judged as it was.
    QVERIFY(decide(table, MoveCode::Call, 0).level().error().action() < error);
}

void StrategyAnswersTest::aFoldWhereCheckingIsFreeLeavesTheHand()
{
    // Three players see the flop; the big blind (the user, slot 1) folds where he could check.
    // The computer seats play on without him, and the hand ends without his turn coming back:
    // replayed as a check, the server waited for his next move while the client's hand had
    // him out.
    TableSketch table = sixHanded();
    table.moves = {{2, 2.5}, {0, 0}, {0, 0}, {1, 2.5}, {0, 0}, {1, 1.5}, {0, 0}};
    RangeMemory::instance().clear();
    ConsecutiveEvalResult result;
    QString error;
    QVERIFY2(StrategyAnswers::consecutive(consecutiveRequest(table, 1), result, error), qPrintable(error));
    HandReplay replay(situationOf(table), QStringLiteral("42"));
    QVERIFY(replay.isValid());
    QVERIFY(replay.replayRecorded([](const strategy::Spot &, int, double) {}));
    QVERIFY(replay.spot().seats[1].folded);
    for (const Eval &eval : result.evals()) {
        const int seat = replay.actorSeat();
        QVERIFY(seat == 2 || seat == 5);
        QVERIFY(isLegal(replay.spot(), table, eval.random().move(), eval.random().amount()));
        QVERIFY(replay.play(eval.random().move(), clientRead(eval.random().amount(), table)));
    }
    QCOMPARE(replay.actorSeat(), -1);
}

void StrategyAnswersTest::sizesThePolicyLeavesOutAreJudgedByTheirValue_data()
{
    QTest::addColumn<TableSketch>("table");
    QTest::newRow("first in with ace-king") << sixHanded();
    TableSketch button = sixHanded();
    button.moves = {{2, 2.25}, {0, 0}, {0, 0}};
    QTest::newRow("the button's five-four against an open") << button;
}

void StrategyAnswersTest::sizesThePolicyLeavesOutAreJudgedByTheirValue()
{
    // Before the flop a range raises one size below all-in. A raise to another size is judged by
    // how far its own value falls short of the best move's (within the policy's tolerance, at
    // most 1.2% of a pot of 3.75 big blinds), not called wrong for being another size, nor right
    // for being a raise; one just beside a size, as that size.
    QFETCH(TableSketch, table);
    const Eval advice = decide(table);
    const int bestSize = advice.level().index().best();
    double best = advice.value(3 * bestSize + 2).prob() > 0 ? advice.value(3 * bestSize + 2).equity() : -1e9;
    for (int k = 0; k < 2; ++k) {
        if (advice.value(k).prob() > 0)
            best = std::max(best, double(advice.value(k).equity()));
    }
    // Neither player has anything in yet: the amount he adds is the size's total.
    int judged = 0;
    for (int b = 0; b < 4; ++b) {
        const Eval::Level::Raise &size = advice.level().raise(b);
        if (b == bestSize || size.possible() != 1)
            continue;
        const double loss = std::max(0.0, best - advice.value(3 * b + 2).equity());
        const float error = decide(table, 2, size.to()).level().error().action();
        QVERIFY2(qAbs(error - loss) <= 0.05,
                 qPrintable(QString("size %1: error %2, loss %3").arg(b).arg(error).arg(loss)));
        // A tenth of a big blind beside the size, as a hand history may bring it, hardly differs.
        const float beside = decide(table, 2, size.to() + 0.1).level().error().action();
        QVERIFY2(qAbs(beside - error) <= 0.1, qPrintable(QString("size %1: error %2 beside it").arg(b).arg(beside)));
        ++judged;
    }
    QVERIFY(judged >= 2);
}

void StrategyAnswersTest::obviousSpots()
{
    // The nuts on the river, facing a bet: folding is never advised.
    TableSketch nuts;
    nuts.stacks = {100, 100};
    nuts.holes = QStringList{QStringLiteral("Qd Jd"), QStringLiteral("Ah As")};
    nuts.board = QStringLiteral("Ad Kd Td 3c 2s");
    nuts.moves = {{1, 0.5}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 3}};
    Eval result = decide(nuts);
    for (int b = 0; b < 5; ++b)
        QCOMPARE(result.value(3 * b).prob(), 0.0f);
    QVERIFY(decide(nuts, 0, 0).level().error().action() > 0);

    // Seven-deuce calling an all-in of 100 big blinds before the flop gives away far more than
    // the blunder threshold.
    TableSketch trash;
    trash.stacks = {100, 100};
    trash.holes = QStringList{QStringLiteral("7c 2d"), QStringLiteral("Ah Kh")};
    trash.board = QStringLiteral("Kd 8s 3c Th 6d");
    trash.moves = {{2, 99.5}};
    result = decide(trash, 1, 99);
    QVERIFY(result.level().error().action() > 2.0f);
    QCOMPARE(decide(trash, 0, 0).level().error().action(), 0.0f);

    // Four-high on the river, first to act against two players: checking costs nothing, as the hand
    // folds to any bet. Valued as calling a bet as often as the hands of its strength did, the
    // check lost 0.59 big blinds. (The hand id seeds the flop's river draw, which the ranges
    // follow: with this one the hands of its strength call bets.)
    TableSketch nothing = sixHanded();
    nothing.holes = QStringList{QStringLiteral("4h 2h"), QStringLiteral("Ac Jc"), QStringLiteral("As 7h"),
                                QStringLiteral("5h 8h"), QStringLiteral("7d Qd"), QStringLiteral("2c Ad")};
    nothing.board = QStringLiteral("9d 6c Td Js 3c");
    nothing.moves = {{0, 0},    {0, 0}, {1, 1},    {2, 4.5},  {1, 4}, {1, 3.5}, {1, 3.5},
                     {2, 5.94}, {0, 0}, {1, 5.94}, {1, 5.94}, {1, 0}, {1, 0},   {1, 0}};
    result = decide(nothing, -1, -0.001, 108);
    QVERIFY2(result.value(1).equity() >= -0.01f, qPrintable(QString::number(result.value(1).equity())));
}

void StrategyAnswersTest::aShortStacksAllInSaysWhy()
{
    // With 22 big blinds the big blind's queens re-raise the first seat's open all-in: any raise
    // would commit him. The advice says so, not that worse hands will call.
    TableSketch table = sixHanded();
    table.stacks = {22, 22, 22, 22, 22, 22};
    table.moves = {{2, 2.5}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    const Eval advice = decide(table);
    QCOMPARE(advice.level().index().best(), 4);
    QVERIFY(advice.value(3 * 4 + 2).prob() > 0.5f);
    QCOMPARE(advice.description(), int(DescriptionId::ShortStackAllIn));
}

void StrategyAnswersTest::adviceTextsExplainTheMovePlayed_data()
{
    // The button opens, the big blind calls, and on the flop the big blind (first) or the button
    // (checked to) holds the cards given.
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("hole");
    QTest::addColumn<bool>("inPosition");
    QTest::addColumn<int>("description");
    QTest::newRow("a set checked to the raiser") << "Kd 8s 3c Th 6d"
                                                 << "8h 8d" << false << int(DescriptionId::Trap);
    // The policy checks. (That the text follows the move played most where a bet is worth a
    // trace more, randomPlayIsJudgedSoundly checks over many spots.)
    QTest::newRow("two cards under the ace checked") << "Ad 7s 2c Th 6d"
                                                     << "Kh Jh" << false << int(DescriptionId::Check);
    QTest::newRow("a set bet when checked to") << "Kd 8s 3c Th 6d"
                                               << "8h 8d" << true << int(DescriptionId::ValueBet);
}

void StrategyAnswersTest::adviceTextsExplainTheMovePlayed()
{
    QFETCH(QString, board);
    QFETCH(QString, hole);
    QFETCH(bool, inPosition);
    QFETCH(int, description);
    TableSketch table = sixHanded();
    table.board = board;
    // Only the player to act shows his cards.
    table.holes = QStringList{QString(), QString(), QString(), QString(), QString(), QString()};
    table.holes[inPosition ? 5 : 1] = hole;
    table.moves = {{0, 0}, {0, 0}, {0, 0}, {2, 2.5}, {0, 0}, {1, 1.5}};
    if (inPosition)
        table.moves.append({1, 0});
    const Eval advice = decide(table);
    QCOMPARE(advice.description(), description);
    const int best = advice.level().index().best();
    QVERIFY(advice.value(3 * best + kindExplained(description)).prob() > 0.5f);
}

void StrategyAnswersTest::unplayablePositionsAreRefused_data()
{
    QTest::addColumn<TableSketch>("table");
    TableSketch one;
    one.stacks = {100};
    QTest::newRow("one player") << one;
    TableSketch broke = sixHanded();
    broke.stacks[2] = 0;
    QTest::newRow("a seat without chips") << broke;
    TableSketch over = sixHanded();
    over.moves = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};
    QTest::newRow("moves after the hand is over") << over;
    TableSketch blinds = sixHanded();
    blinds.bigBlind = 0;
    QTest::newRow("no big blind") << blinds;
    // Garbled numbers: the engine's integer amounts cannot hold them, and converting them was
    // undefined; an infinite stack or big blind was played.
    const double infinity = std::numeric_limits<double>::infinity();
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    TableSketch endless = sixHanded();
    endless.stacks[2] = infinity;
    QTest::newRow("an infinite stack") << endless;
    TableSketch huge = sixHanded();
    huge.stacks[3] = 1e30;
    QTest::newRow("a stack beyond any table") << huge;
    TableSketch endlessBlind = sixHanded();
    endlessBlind.bigBlind = infinity;
    QTest::newRow("an infinite big blind") << endlessBlind;
    TableSketch tinyBlind = sixHanded();
    tinyBlind.bigBlind = 1e-9;
    QTest::newRow("a big blind below a thousandth") << tinyBlind;
    TableSketch raise = sixHanded();
    raise.moves = {{2, notANumber}};
    QTest::newRow("a recorded raise that is not a number") << raise;
    raise.moves = {{2, infinity}};
    QTest::newRow("an infinite recorded raise") << raise;
}

void StrategyAnswersTest::unplayablePositionsAreRefused()
{
    QFETCH(TableSketch, table);
    Eval result;
    QString error;
    QVERIFY(!StrategyAnswers::decision(decisionRequest(table), result, error));
    QVERIFY(!error.isEmpty());
    ConsecutiveEvalResult moves;
    error.clear();
    QVERIFY(!StrategyAnswers::consecutive(consecutiveRequest(table, NoUser), moves, error));
    QVERIFY(!error.isEmpty());
}

void StrategyAnswersTest::allInsReachTheClientWhole()
{
    // Chips, blinds of 20,000 and 40,000, and a button of 300,000.005 pushing aces. His stack
    // reaches the server as the float 300,000.0, and an all-in to that, or to the nearest cent
    // (300,000.01, which the client reads in float arithmetic as 300,000.00), kept five
    // thousandths behind at the client.
    TableSketch table;
    table.smallBlind = 20000;
    table.bigBlind = 40000;
    table.stacks = {400000, 300000.005};
    table.holes = QStringList{QStringLiteral("7c 2d"), QStringLiteral("Ah As")};
    table.board = QStringLiteral("Kd 8s 3c Th 6d");
    const Eval result = decide(table);
    QCOMPARE(result.random().move(), int(MoveCode::Raise));
    const double stack = 300000.005 / table.bigBlind;
    QVERIFY2(clientRead(result.random().amount(), table) >= stack - 1e-12,
             qPrintable(QString::number(double(result.random().amount()), 'f', 3)));
}

void StrategyAnswersTest::raisesAreHeldToTheirBounds()
{
    // A played raise of no number cannot be judged. One beyond the stack is an all-in, as the
    // client plays it: played, it was shown against the smallest size; recorded, the rules
    // engine took it as it stood and left the stack below nothing.
    Eval result;
    QString error;
    QVERIFY(!StrategyAnswers::decision(decisionRequest(sixHanded(), 2, std::numeric_limits<double>::quiet_NaN()),
                                       result, error));
    QVERIFY(!error.isEmpty());
    const Eval allIn = decide(sixHanded(), 2, 100);
    QCOMPARE(decide(sixHanded(), 2, 1e30).SerializeAsString(), allIn.SerializeAsString());
    TableSketch shoved = sixHanded();
    shoved.moves = {{2, 100}};
    TableSketch beyond = sixHanded();
    beyond.moves = {{2, 1e6}};
    QCOMPARE(decide(beyond).SerializeAsString(), decide(shoved).SerializeAsString());
}

void StrategyAnswersTest::randomPlayIsJudgedSoundly()
{
    // Every decision of hands at any table, played at random with raises of any amount, gets a
    // complete answer: finite values and verdicts, a policy that sums to one, and a move drawn
    // from it that can be played.
    QRandomGenerator random(11);
    int judged = 0;
    for (int round = 0; round < 12; ++round) {
        TableSketch table = randomTable(round, random);
        HandReplay replay(situationOf(table), QString::number(round));
        QVERIFY(replay.isValid());
        while (replay.actorSeat() >= 0) {
            const strategy::Spot spot = replay.spot();
            const QString where = QStringLiteral("round %1, move %2").arg(round).arg(table.moves.size());
            int move = MoveCode::Call;
            double to = spot.currentBet();
            const int pick = int(random.bounded(10));
            if (pick < 2 && spot.toCall > 0) {
                move = MoveCode::Fold;
            } else if (pick >= 6 && spot.canRaise()) {
                move = MoveCode::Raise;
                const double anywhere = spot.minRaiseTo + random.bounded(1.0) * (spot.maxRaiseTo - spot.minRaiseTo);
                to = std::round(anywhere * 100) / 100;
                to = std::clamp(to, spot.minRaiseTo, spot.maxRaiseTo);
            }
            const double added = move == MoveCode::Fold ? 0.0 : to - spot.actorSeat().committed;
            const Eval result = decide(table, move, added * table.bigBlind);
            QVERIFY2(result.value_size() == 15 && result.level().raise_size() == 5, qPrintable(where));
            for (const auto &value : result.value())
                QVERIFY2(std::isfinite(value.equity()) && std::isfinite(value.pwin()), qPrintable(where));
            const int best = result.level().index().best();
            const double policy = result.value(3 * best).prob() + result.value(3 * best + 1).prob()
                                  + result.value(3 * best + 2).prob();
            QVERIFY2(qAbs(policy - 1) < 1e-4, qPrintable(where + QStringLiteral(": policy sums to %1").arg(policy)));
            QVERIFY2(isLegal(spot, table, result.random().move(), result.random().amount()), qPrintable(where));
            const int explained = kindExplained(result.description());
            for (int kind = 0; kind < 3; ++kind)
                QVERIFY2(result.value(3 * best + explained).prob() >= result.value(3 * best + kind).prob() - 1e-4,
                         qPrintable(where + QStringLiteral(": the advice text explains a move played less")));
            const double error = result.level().error().action();
            QVERIFY2(std::isfinite(error) && std::isfinite(result.level().error().rate()),
                     qPrintable(where + QStringLiteral(": error %1").arg(error)));
            table.moves.append({move, added * table.bigBlind});
            QVERIFY(replay.play(move, move == MoveCode::Raise ? to : added));
            ++judged;
        }
    }
    qInfo() << judged << "decisions judged";
}

void StrategyAnswersTest::seededTablesSeatPlayersAsTheClientDoes_data()
{
    QTest::addColumn<int>("players");
    QTest::addColumn<QVector<int>>("seatSlots"); // from the first seat after the button to the button
    QTest::newRow("heads-up") << 2 << QVector<int>{0, 1};
    QTest::newRow("three") << 3 << QVector<int>{0, 1, 9};
    QTest::newRow("six") << 6 << QVector<int>{0, 1, 6, 7, 8, 9};
    QTest::newRow("nine") << 9 << QVector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9};
}

void StrategyAnswersTest::seededTablesSeatPlayersAsTheClientDoes()
{
    // The calibration and the behaviour signature play these tables: the rules engine must find
    // every seat where the deal put it, with his cards, and no card twice.
    QFETCH(int, players);
    QFETCH(QVector<int>, seatSlots);
    const KVT::Papi::PokerSituation2 situation = TablePlay::SeededTable{players, 40, 0.1}.deal(7);
    QCOMPARE(situation.headsup() == 1, players == 2);
    HandReplay replay(situation, QStringLiteral("7"));
    QVERIFY2(replay.isValid(), qPrintable(replay.error()));
    QCOMPARE(replay.seatCount(), players);
    QSet<QPair<int, int>> cards;
    const auto add = [&cards](const KVT::Papi::DLLCard &card) { cards.insert({card.rank(), card.suit()}); };
    for (int seat = 0; seat < players; ++seat) {
        QCOMPARE(replay.slotOf(seat), seatSlots.at(seat));
        QVERIFY(replay.holeCardsKnown(seat));
        const KVT::Papi::PokerSituation2::Player &player = situation.player(seatSlots.at(seat));
        QCOMPARE(player.stack(), 40.0f);
        add(player.card().card(0));
        add(player.card().card(1));
    }
    for (const KVT::Papi::DLLCard &card : situation.board())
        add(card);
    QCOMPARE(cards.size(), 2 * players + 5);
}

QTEST_GUILESS_MAIN(StrategyAnswersTest)
#include "tst_strategy_answers.moc"
