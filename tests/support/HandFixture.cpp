#include "HandFixture.h"

#include "MoveSource.h"
#include "Winners.h"

HandFixture::HandFixture(const Table &table)
    : m_hand(new PokerHandNL)
{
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
    m_hand->startHand(seats, seats.value(table.buttonSeat), QStringLiteral("1001"), table.smallBlind,
                      table.bigBlind, table.ante, false);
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
    return stepUntil([this] {
        return m_hand->winners() || (m_mover->remaining() == 0 && m_mover->isWaiting());
    });
}

bool HandFixture::playToEnd(int maxSteps)
{
    return stepUntil([this] { return m_hand->winners() != nullptr; }, maxSteps);
}

bool HandFixture::stepUntil(const std::function<bool()> &predicate, int maxSteps)
{
    for (int i = 0; i < maxSteps && !predicate(); ++i)
        m_hand->next();
    return predicate();
}

ScriptedMover::ScriptedMover(PokerHand *hand)
    : QObject(hand), m_hand(hand)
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
    : QObject(hand), m_hand(hand), m_random(seed)
{
    connect(hand->moveSource(), &MoveSource::computerMoveRequest, this, [this] { answer(true); });
    connect(hand->moveSource(), &MoveSource::moveRequest, this, [this] { answer(false); });
}

Move RandomMover::randomLegalMove(const PokerRound *street, const PokerPlayer *player, SplitMix &random)
{
    const PokerRound::Limits limits = street->limits(player);
    const qint64 toCall = limits.call;
    const qint64 minimum = limits.minRaiseTo;
    const qint64 maximum = limits.maxRaiseTo;
    const bool mayRaise = maximum > 0;
    const int roll = static_cast<int>(random.bounded(100));
    if (toCall > 0 && roll < 25)
        return Move{MoveCode::Fold, 0};
    if (!mayRaise || roll < 65)
        return Move{MoveCode::Call, toCall};
    if (roll < 80 || minimum >= maximum)
        return Move{MoveCode::Raise, maximum};
    // Whole hundredths, as amounts from the bet controls are.
    const auto span = static_cast<quint64>((maximum - minimum) / 10);
    return Move{MoveCode::Raise, minimum + 10 * static_cast<qint64>(random.bounded(span + 1))};
}

void RandomMover::answer(bool computer)
{
    PokerRound *street = nullptr;
    for (int s = PokerRound::RiverStreet; s >= PokerRound::PreflopStreet && !street; --s)
        street = m_hand->street(s);
    const PokerPlayer *player = street->nextToAct();
    const Move move = randomLegalMove(street, player, m_random);
    if (computer)
        m_hand->moveSource()->takeComputerMove(move);
    else
        m_hand->moveSource()->takeMove(move);
}
