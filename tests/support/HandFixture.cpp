/*
 * Drives a poker hand for tests. HandFixture seats the players and steps the hand with next();
 * requests for a move come as signals of the hand's move source, which a ScriptedMover answers
 * from its queue and a RandomMover with randomLegalMove(), through takeComputerMove() or
 * takeMove() according to the request. RandomMoveSource needs no signals and takes its random
 * moves itself. Both movers are children of the hand and are deleted with it.
 */
#include "HandFixture.h"

#include "MoveSource.h"
#include "Winners.h"

QString cardTexts(const QList<Card *> &cards)
{
    QStringList list;
    for (const Card *card : cards)
        list << card->text();
    return list.join(QLatin1Char(' '));
}

HandFixture::HandFixture(const Table &table)
    : m_hand(new PokerHandNL)
{
    // An empty seat stays in both lists as a null, so that indexes keep matching the table: stakes
    // {5, 0, 5} give players A and C, and no B.
    QVector<PokerPlayer *> seats;
    for (int i = 0; i < table.stakes.size(); ++i) {
        PokerPlayer *player = nullptr;
        if (table.stakes.at(i) > 0) {
            const int type = i == table.userSeat ? PokerPlayer::User : PokerPlayer::Computer;
            player = new PokerPlayer(QString(QChar('A' + i)), type, table.stakes.at(i), PlayerStatus::Active, m_hand);
        }
        m_players.append(player);
        seats.append(player);
    }
    m_hand->startHand(seats, seats.value(table.buttonSeat), QStringLiteral("1001"), table.smallBlind, table.bigBlind,
                      table.ante, false);
}

HandFixture::~HandFixture()
{
    delete m_hand;
}

PokerPlayer *HandFixture::player(const QString &name) const
{
    for (PokerPlayer *p : m_players) {
        if (p && p->name() == name)
            return p;
    }
    return nullptr;
}

void HandFixture::arrangeDeck(const QStringList &cards)
{
    for (int i = 0; i < cards.size(); ++i) {
        Card parsed;
        if (!parsed.setFromText(cards.at(i)))
            qFatal("bad card text in a test: %s", qPrintable(cards.at(i)));
        m_hand->deck().setCard(i, parsed.rankValue(), parsed.suitValue());
    }
}

bool HandFixture::play(const QVector<Move> &moves)
{
    if (!m_mover)
        m_mover = new ScriptedMover(m_hand);
    m_mover->feed(moves);
    // An empty script is not enough to stop: after its last move the hand may still have steps to
    // make, so the mover must also have met a request it cannot answer.
    return stepUntil([this] { return m_hand->winners() || (m_mover->remaining() == 0 && m_mover->isWaiting()); });
}

bool HandFixture::playToEnd(int maxSteps)
{
    return stepUntil([this] { return m_hand->winners() != nullptr; }, maxSteps);
}

bool HandFixture::stepUntil(const std::function<bool()> &predicate, int maxSteps)
{
    // Checked before each step, so a hand that is already there is not moved on, and once more
    // after the loop, so that success on the last step counts.
    for (int i = 0; i < maxSteps && !predicate(); ++i)
        m_hand->next();
    return predicate();
}

ScriptedMover::ScriptedMover(PokerHand *hand)
    : QObject(hand),
      m_hand(hand)
{
    connect(hand->moveSource(), &MoveSource::computerMoveRequest, this, [this] { answer(Computer); });
    connect(hand->moveSource(), &MoveSource::moveRequest, this, [this] { answer(User); });
}

void ScriptedMover::feed(const QVector<Move> &moves)
{
    m_script += moves;
    if (m_waiting != None)
        answer(m_waiting);
}

void ScriptedMover::answer(Request request)
{
    // Settled before the move is handed over, so a request raised from within that call meets the
    // right state and is not overwritten afterwards.
    m_waiting = m_script.isEmpty() ? request : None;
    if (m_script.isEmpty())
        return;
    const Move move = m_script.takeFirst();
    if (request == Computer)
        m_hand->moveSource()->takeComputerMove(move);
    else
        m_hand->moveSource()->takeMove(move);
}

RandomMover::RandomMover(PokerHand *hand, quint64 seed)
    : QObject(hand),
      m_hand(hand),
      m_random(seed)
{
    connect(hand->moveSource(), &MoveSource::computerMoveRequest, this, [this] { answer(true); });
    connect(hand->moveSource(), &MoveSource::moveRequest, this, [this] { answer(false); });
}

Move randomLegalMove(const PokerHand *hand, SplitMix &random)
{
    const PokerRound *street = hand->latestStreet();
    const PokerRound::Limits limits = street->limits(street->nextToAct());
    const int roll = static_cast<int>(random.bounded(100));
    // With a call due and a raise allowed, 25 rolls in 100 fold, 40 call, 15 go to the maximum and
    // 20 raise to a random amount; with nothing to call, 65 check instead.
    if (limits.call > 0 && roll < 25)
        return Move{MoveCode::Fold, 0};
    if (limits.maxRaiseTo == 0 || roll < 65)
        return Move{MoveCode::Call, limits.call};
    // Taking the maximum when the minimum reaches it also keeps the span below from turning
    // negative before its unsigned cast.
    if (roll < 80 || limits.minRaiseTo >= limits.maxRaiseTo)
        return Move{MoveCode::Raise, limits.maxRaiseTo};
    // Whole hundredths, as amounts from the bet controls are.
    const auto span = static_cast<quint64>((limits.maxRaiseTo - limits.minRaiseTo) / 10);
    // From 1000 to 2500 the span is 150, and bounded(151) gives 0 to 150, so both ends can come
    // up.
    return Move{MoveCode::Raise, limits.minRaiseTo + 10 * static_cast<qint64>(random.bounded(span + 1))};
}

void RandomMover::answer(bool computer)
{
    const Move move = randomLegalMove(m_hand, m_random);
    if (computer)
        m_hand->moveSource()->takeComputerMove(move);
    else
        m_hand->moveSource()->takeMove(move);
}

RandomMoveSource::RandomMoveSource(PokerHand *hand, quint64 seed)
    : MoveSource(hand),
      m_random(seed)
{
}

void RandomMoveSource::nextComputerMove()
{
    takeComputerMove(randomLegalMove(hand(), m_random));
}

void RandomMoveSource::requestUserMove(PokerHand *hand)
{
    if (isFastFold())
        MoveSource::requestUserMove(hand); // folds
    else
        takeMove(randomLegalMove(hand, m_random));
}
