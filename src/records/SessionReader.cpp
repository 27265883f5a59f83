/*
 * Turns an XML session document into played-out PokerHandNL objects by reading it once, front to
 * back. read() walks the hand elements; for each, readHand collects the table data in a HandState,
 * starts the hand once its seats are known, and then replays the actions onto it one by one, with
 * readEval filling in the evaluation attached to a move. Inside a hand the order info, seats,
 * actions is required. The first failure stops everything, and the result then carries an error
 * text and no hands.
 */
#include "SessionReader.h"

#include "Conversions.h"
#include "ShowDown.h"
#include "Winners.h"

#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// Far beyond any real stake, so that absurd numbers are recognised as such.
constexpr double MaxAmountUnits = 1e10;
// Elements are nested a few levels deep; anything much deeper is not a session document.
constexpr int MaxSkippedDepth = 64;
constexpr int SeatCount = MaxSeats;

// Lists of the evaluation: first slot and capacity.
struct ListSlots
{
    int first;
    int capacity;
};

// Serves for one document, as the XML stream only moves forward. A method that reads an element is
// entered on its start tag and, on success, leaves the stream on the matching end tag; the loops
// of its callers rely on that. False means that reading must stop, either with m_error set or with
// an error in the XML stream.
class SessionReader
{
public:
    explicit SessionReader(const QByteArray &document)
        : m_xml(document)
    {
    }

    SessionDocument read();

private:
    // What is known of the hand being read. It owns the hand until readHand passes it on, so a
    // hand that fails halfway is freed with it.
    struct HandState
    {
        std::unique_ptr<PokerHandNL> hand;
        HandExtraInfo info;
        // Indexed by seat number; null where nobody is dealt in.
        std::array<PokerPlayer *, SeatCount> seats{};
        qint64 ante = 0;
        qint64 smallBlind = 0;
        qint64 bigBlind = 0;
        int buttonSeat = 0;
        bool infoRead = false;
        bool setUp = false;
        QDate date;
        // Hole cards dealt to each player, counting those whose text names no card. The hand
        // itself keeps such a card as an empty slot, so the count cannot be taken from there.
        QHash<const PokerPlayer *, int> holeCardsSeen;
    };

    bool readHand();
    bool readMeta(HandState &h);
    bool readInfo(HandState &h);
    bool readSeats(HandState &h);
    bool setUpHand(HandState &h);
    bool readActions(HandState &h);
    bool readAction(HandState &h);
    bool readForced(HandState &h, PokerPlayer *player);
    bool deal(HandState &h, const QString &cardText, bool hasSeat, PokerPlayer *player);
    bool readEval(EvalResult &eval);
    bool readEvalProb(EvalResult &eval);
    bool readEvalRaise(EvalResult &eval);
    bool readEvalStrength(EvalResult &eval);

    bool fail(const QString &text);
    bool failInHand(const HandState &h, const QString &text);
    bool skip();
    bool amount(const HandState &h, const QString &text, qint64 *out);
    bool seatOf(const HandState &h, const QStringRef &pos, PokerPlayer **player);
    void fillList(EvalResult &eval, ListSlots range, const QString &text, bool integers);
    int intAttribute(const char *name) const;
    float floatAttribute(const char *name) const;

    QXmlStreamReader m_xml;
    // Empty as long as nothing has failed, which the loops use as their test.
    QString m_error;
    std::vector<SessionHand> m_hands;
};

SessionDocument SessionReader::read()
{
    SessionDocument result;
    if (!m_xml.readNextStartElement()) {
        fail(QStringLiteral("The session document is empty or is not XML."));
    } else if (m_xml.name() != QLatin1String("hands")) {
        fail(QStringLiteral("This is not a session document: its root element is <%1>, not <hands>.")
                 .arg(m_xml.name().toString()));
    } else {
        // The result of readHand and skip can be ignored here: a failure has either set m_error or
        // put the XML stream into an error state, and both end this loop.
        while (m_error.isEmpty() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("hand"))
                readHand();
            else
                skip();
        }
    }
    if (m_error.isEmpty() && m_xml.hasError()) {
        fail(QStringLiteral("The session document is damaged at line %1: %2")
                 .arg(m_xml.lineNumber())
                 .arg(m_xml.errorString()));
    }
    result.error = m_error;
    // All or nothing: the good hands read before a bad one are not returned either.
    if (m_error.isEmpty())
        result.hands = std::move(m_hands);
    return result;
}

// Keeps the first error only, so a later and vaguer one cannot hide the cause. The constant false
// lets callers fail and return in one statement.
bool SessionReader::fail(const QString &text)
{
    if (m_error.isEmpty())
        m_error = text;
    return false;
}

bool SessionReader::failInHand(const HandState &h, const QString &text)
{
    // The id is known only once meta has been read; before that the line number has to identify
    // the hand.
    const QString id = h.hand->handId().isEmpty() ? QStringLiteral("?") : h.hand->handId();
    return fail(QStringLiteral("Hand %1 (line %2): %3").arg(id).arg(m_xml.lineNumber()).arg(text));
}

// Skips the current element and everything in it, refusing absurdly deep nesting.
bool SessionReader::skip()
{
    // The current element counts as level 1, so 63 levels below it pass and the 64th is refused.
    // atEnd() is also true after an XML error, so a damaged document cannot keep the loop running.
    int depth = 1;
    while (depth > 0 && !m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > MaxSkippedDepth)
            return fail(
                QStringLiteral("The session document nests elements too deeply (line %1).").arg(m_xml.lineNumber()));
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return !m_xml.hasError();
}

bool SessionReader::amount(const HandState &h, const QString &text, qint64 *out)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // Read by the number format of Conversions, in whole currency units. Empty text gives 0; only
    // a number that can be read but is negative, infinite or above MaxAmountUnits fails the hand.
    const double units = trimmed.isEmpty() ? 0.0 : Conversions::numberLocale().toDouble(trimmed, &ok);
    if (!trimmed.isEmpty() && !ok) {
        *out = 0; // an unreadable number reads as 0, like a missing one
        return true;
    }
    if (!std::isfinite(units) || units < 0 || units > MaxAmountUnits)
        return failInHand(h, QStringLiteral("the amount \"%1\" is not a possible amount.").arg(trimmed));
    *out = Conversions::amountFromDouble(units);
    return true;
}

// Finds the player an action speaks of. On success the pointer is not null, so callers use it
// unchecked.
bool SessionReader::seatOf(const HandState &h, const QStringRef &pos, PokerPlayer **player)
{
    bool ok = true;
    const int seat = pos.isEmpty() ? 0 : pos.toInt(&ok); // a missing number reads as 0
    if (!ok || seat < 0 || seat >= SeatCount)
        return failInHand(h, QStringLiteral("the seat \"%1\" is outside the table (0 to 9).").arg(pos.toString()));
    *player = h.seats[seat];
    if (!*player)
        return failInHand(h, QStringLiteral("an action names seat %1, where nobody sits.").arg(seat));
    return true;
}

// Reads from the start tag the stream stands on, so it must be called before the children are
// read. A missing or unreadable number gives 0.
int SessionReader::intAttribute(const char *name) const
{
    return m_xml.attributes().value(QLatin1String(name)).toInt();
}

float SessionReader::floatAttribute(const char *name) const
{
    const float value = m_xml.attributes().value(QLatin1String(name)).toFloat();
    // toFloat also accepts "nan" and "inf", which must not reach the evaluation.
    return std::isfinite(value) ? value : 0.0f;
}

// --- one hand ---------------------------------------------------------------------------------

bool SessionReader::readHand()
{
    HandState h;
    h.hand = std::make_unique<PokerHandNL>();
    bool ok = true;
    while (ok && m_xml.readNextStartElement()) {
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("meta")) {
            ok = readMeta(h);
        } else if (name == QLatin1String("info")) {
            ok = readInfo(h);
        } else if (name == QLatin1String("seats")) {
            // The hand is started only when the whole seats element has been read, since startHand
            // takes all players and the button together. It also needs the blinds and the ante,
            // hence the demand for info first.
            ok = h.infoRead ? readSeats(h) && setUpHand(h)
                            : failInHand(h, QStringLiteral("its seats come before its table information."));
        } else if (name == QLatin1String("actions")) {
            ok = h.setUp ? readActions(h) : failInHand(h, QStringLiteral("its actions come before its seats."));
        } else {
            ok = skip();
        }
    }
    if (!ok || m_xml.hasError())
        return false;
    if (!h.setUp)
        return failInHand(h, QStringLiteral("it has no seats."));
    // Without a valid date and time, the start time that the hand already has is left alone.
    if (h.info.dateTime.isValid())
        h.hand->setStartTime(h.info.dateTime);
    // The hand moves out of the HandState here, so h.hand is null from now on.
    m_hands.push_back(SessionHand{std::move(h.hand), h.info});
    return true;
}

bool SessionReader::readMeta(HandState &h)
{
    while (m_xml.readNextStartElement()) {
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("id")) {
            h.hand->setHandId(m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed());
        } else if (name == QLatin1String("origin")) {
            h.info.origin = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else if (name == QLatin1String("currency")) {
            h.info.currency = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else if (name == QLatin1String("chrono")) {
            while (m_xml.readNextStartElement()) {
                const QString text = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                // After readElementText the stream stands on the end tag, which has the same name,
                // so the name can still be tested. The date has to come before the time: the time
                // is joined to the date known at that moment, and without one the result is
                // invalid and readHand passes over it. "2024/3/7" with "9:05:00" is accepted
                // without leading zeros.
                if (m_xml.name() == QLatin1String("date"))
                    h.date = QDate::fromString(text, QStringLiteral("yyyy/M/d"));
                else if (m_xml.name() == QLatin1String("time"))
                    h.info.dateTime =
                        QDateTime(h.date, QTime::fromString(text, QStringLiteral("H:m:s")), Qt::LocalTime);
            }
        } else if (!skip()) {
            return false;
        }
    }
    // readNextStartElement returns false both at the end tag and on damaged XML, so the end of the
    // loop alone does not prove that the element was complete.
    return !m_xml.hasError() && m_error.isEmpty();
}

bool SessionReader::readInfo(HandState &h)
{
    h.infoRead = true;
    while (m_xml.readNextStartElement()) {
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("betting")) {
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("ante")) {
                    if (!amount(h, m_xml.readElementText(QXmlStreamReader::SkipChildElements), &h.ante))
                        return false;
                } else if (m_xml.name() == QLatin1String("blind")) {
                    const QXmlStreamAttributes attributes = m_xml.attributes();
                    if (!amount(h, attributes.value(QLatin1String("small")).toString(), &h.smallBlind)
                        || !amount(h, attributes.value(QLatin1String("large")).toString(), &h.bigBlind))
                        return false;
                    // Reading attributes does not move the stream. Without this skip the loop
                    // would take the end tag of blind for that of betting and stop early.
                    if (!skip())
                        return false;
                } else if (!skip()) {
                    return false;
                }
            }
        } else if (name == QLatin1String("table")) {
            bool ok = true;
            const QStringRef size = m_xml.attributes().value(QLatin1String("size"));
            h.info.tableSize = size.isEmpty() ? 0 : size.toInt(&ok);
            // A missing size is kept as 0, so later users of tableSize must expect that value.
            if (!ok || h.info.tableSize < 0 || h.info.tableSize > SeatCount)
                return failInHand(h, QStringLiteral("a table of \"%1\" seats is not possible.").arg(size.toString()));
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == QLatin1String("button")) {
                    const QStringRef pos = m_xml.attributes().value(QLatin1String("pos"));
                    h.buttonSeat = pos.isEmpty() ? 0 : pos.toInt(&ok); // a missing number reads as 0
                    if (!ok || h.buttonSeat < 0 || h.buttonSeat >= SeatCount)
                        return failInHand(h, QStringLiteral("the button seat \"%1\" is outside the table (0 to 9).")
                                                 .arg(pos.toString()));
                }
                // Needed for the button as well, of which only the attribute has been read.
                if (!skip())
                    return false;
            }
        } else if (!skip()) {
            return false;
        }
    }
    return !m_xml.hasError() && m_error.isEmpty();
}

bool SessionReader::readSeats(HandState &h)
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != QLatin1String("seat")) {
            if (!skip())
                return false;
            continue;
        }
        const QXmlStreamAttributes attributes = m_xml.attributes();
        const QStringRef pos = attributes.value(QLatin1String("pos"));
        bool ok = true;
        const int seat = pos.isEmpty() ? 0 : pos.toInt(&ok); // a missing number reads as 0
        if (!ok || seat < 0 || seat >= SeatCount)
            return failInHand(h, QStringLiteral("the seat \"%1\" is outside the table (0 to 9).").arg(pos.toString()));
        const bool dealtIn = attributes.value(QLatin1String("status")) == QLatin1String("dealt in");
        QString name;
        QString stakeText;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("player"))
                name = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            else if (m_xml.name() == QLatin1String("stake"))
                stakeText = m_xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            else if (!skip())
                return false;
        }
        // The children are read even for a player who is not dealt in, to bring the stream to the
        // end tag of the seat. The seat then stays empty, and an action naming it fails in seatOf.
        if (!dealtIn)
            continue;
        // Checked after the status, so a seat may be listed again as long as only one entry is
        // dealt in.
        if (h.seats[seat])
            return failInHand(h, QStringLiteral("seat %1 is taken twice.").arg(seat));
        // The stake is a 32-bit number in the document.
        const float stake = stakeText.toFloat();
        // toFloat reads by the C locale, unlike amount(), and gives 0 for text it cannot read, so
        // such a player sits down with nothing.
        if (!std::isfinite(stake) || stake < 0 || stake > MaxAmountUnits)
            return failInHand(h, QStringLiteral("the stake \"%1\" is not a possible amount.").arg(stakeText));
        h.seats[seat] = new PokerPlayer(name, PokerPlayer::User, Conversions::amountFromFloat(stake),
                                        PlayerStatus::Active, h.hand.get());
    }
    return !m_xml.hasError() && m_error.isEmpty();
}

bool SessionReader::setUpHand(HandState &h)
{
    // A button on an empty seat passes to the nearest occupied seat before it.
    int button = h.buttonSeat;
    // With the button on 2 and players on 0 and 5, the search goes 2, 1, 0 and stops there. Adding
    // SeatCount before the remainder makes seat 0 step to the last seat instead of -1. After a
    // full round without a player the table is empty, which the next test reports.
    for (int step = 0; step < SeatCount && !h.seats[button]; ++step)
        button = (button + SeatCount - 1) % SeatCount;
    if (!h.seats[button])
        return failInHand(h, QStringLiteral("nobody is dealt in."));
    // Empty seats are passed as null, so that the position in the vector remains the seat number.
    const QVector<PokerPlayer *> seats(h.seats.begin(), h.seats.end());
    // Id, blinds and ante are taken as they stand at this moment.
    h.hand->startHand(seats, h.seats[button], h.hand->handId(), h.smallBlind, h.bigBlind, h.ante, false);
    h.setUp = true;
    return true;
}

// --- actions ----------------------------------------------------------------------------------

bool SessionReader::readActions(HandState &h)
{
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == QLatin1String("action")) {
            if (!readAction(h))
                return false;
        } else if (!skip()) {
            return false;
        }
    }
    return !m_xml.hasError() && m_error.isEmpty();
}

bool SessionReader::readAction(HandState &h)
{
    PokerHand *hand = h.hand.get();
    const QXmlStreamAttributes attributes = m_xml.attributes();
    // Copied, because it is still compared after the stream has moved on, whereas pos is used only
    // before that.
    const QString act = attributes.value(QLatin1String("act")).toString();
    const QStringRef pos = attributes.value(QLatin1String("pos"));
    const bool hasSeat = attributes.hasAttribute(QLatin1String("pos"));
    PokerPlayer *player = nullptr;
    // A deal without a seat is a board card and needs no player. For all other actions a missing
    // seat reads as seat 0.
    if ((hasSeat || act != QLatin1String("deal")) && !seatOf(h, pos, &player))
        return false;

    // A forced action keeps its amounts in child elements, which the loop below would skip, so it
    // branches off before that.
    if (act == QLatin1String("forced"))
        return readForced(h, player);

    // The action's own text (its amount or card), the eval child aside.
    QString text;
    EvalResult eval;
    bool hasEval = false;
    // Text and an eval child may stand side by side, so the tokens are taken one at a time.
    // Whitespace between them is ignored, and of several pieces of text the last one counts.
    // readEval and skip consume their elements whole, so the first end tag seen here is that of
    // the action itself.
    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()) {
            text = m_xml.text().toString().trimmed();
        } else if (token == QXmlStreamReader::StartElement) {
            const bool ok = m_xml.name() == QLatin1String("eval") ? (hasEval = true, readEval(eval)) : skip();
            if (!ok)
                return false;
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    if (m_xml.hasError())
        return false;

    if (act == QLatin1String("deal"))
        return deal(h, text, hasSeat, player);
    if (act == QLatin1String("show")) {
        // The first player to show creates the showdown. The places are assigned again after each
        // player, so they fit those who have shown so far.
        if (!hand->showDown())
            hand->setShowDown(new ShowDown(hand));
        hand->showDown()->addPlayer(player);
        hand->showDown()->assignPlaces();
        return true;
    }
    qint64 value = 0;
    if (!amount(h, text, &value))
        return false;
    if (act == QLatin1String("payout")) {
        // Created at the first payout; later ones are added to the same object.
        if (!hand->winners())
            hand->setWinners(new Winners(hand));
        hand->winners()->addPayout(player, value);
        return true;
    }

    // An act that matches none of the names below is recorded as a payback too.
    int move = MoveCode::Payback;
    if (act == QLatin1String("fold"))
        move = MoveCode::Fold;
    else if (act == QLatin1String("call") || act == QLatin1String("check"))
        move = MoveCode::Call;
    else if (act == QLatin1String("bet") || act == QLatin1String("raise"))
        move = MoveCode::Raise;
    // Streets are opened by deal(), so there is none before the first card.
    PokerRound *street = hand->latestStreet();
    if (!street)
        return failInHand(h, QStringLiteral("a move comes before the cards are dealt."));
    // For a bet or raise the document gives the total the player raises to in this street: a value
    // of 600 with 200 already in adds 400. For the other moves the value is itself the amount
    // added. This has to be worked out before the action joins the street.
    const qint64 added = move == MoveCode::Raise ? value - street->contributionOf(player) : value;
    auto *action = new BettingAction(player, move, value, added);
    if (hasEval)
        action->setEvaluation(eval);
    street->appendBettingAction(action);
    // deal() counts players by their status when it opens the next street, so the status has to
    // follow each move at once.
    hand->updateStatusAfter(player, move);
    return true;
}

// One forced action may hold several ante and blind elements, each with its own amount. They are
// appended to the hand and not to a street, so they may come before any card is dealt.
bool SessionReader::readForced(HandState &h, PokerPlayer *player)
{
    while (m_xml.readNextStartElement()) {
        const bool isAnte = m_xml.name() == QLatin1String("ante");
        if (!isAnte && m_xml.name() != QLatin1String("blind")) {
            if (!skip())
                return false;
            continue;
        }
        const QStringRef size = m_xml.attributes().value(QLatin1String("size"));
        // Settled before the text is read, because the attributes are gone once the stream moves
        // on. A missing or other size makes it an extra blind.
        const int type = size == QLatin1String("small")   ? BlindAction::Small
                         : size == QLatin1String("large") ? BlindAction::Big
                                                          : BlindAction::Extra;
        qint64 value = 0;
        if (!amount(h, m_xml.readElementText(QXmlStreamReader::SkipChildElements), &value))
            return false;
        if (isAnte)
            h.hand->appendAnte(new AnteAction(player, value));
        else
            h.hand->appendBlind(new BlindAction(player, type, value));
    }
    return !m_xml.hasError();
}

// Adds one card to the hand: a hole card when a seat is given, otherwise the next board card. The
// document does not mark where a street begins, so the streets are opened here, from the cards
// dealt so far.
bool SessionReader::deal(HandState &h, const QString &cardText, bool hasSeat, PokerPlayer *player)
{
    PokerHand *hand = h.hand.get();
    const int inHand = hand->countPlayers(StatusSet::inHand());
    if (!hand->preflop())
        hand->createNextStreet(inHand, true);
    // A text that names no card of the deck (an opponent's unknown card) leaves the slot empty.
    Card *card = hand->deck().findCard(cardText);

    if (hasSeat) {
        int &seen = h.holeCardsSeen[player];
        if (++seen > 2)
            return failInHand(h, QStringLiteral("%1 is dealt more than two hole cards.").arg(player->name()));
        // The first card creates the deal action with an empty second slot, and the second card
        // fills it.
        if (HoleDealAction *holeDeal = hand->preflop()->holeDealOf(player))
            holeDeal->setSecondCard(card);
        else
            hand->preflop()->appendDealAction(new HoleDealAction(player, card, nullptr));
        return true;
    }

    if (h.holeCardsSeen.isEmpty())
        return failInHand(h, QStringLiteral("a board card comes before the hole cards."));
    PokerRound *flop = hand->flop();
    PokerRound *turn = hand->turn();
    // Only this method puts deal actions on the board streets while reading, and on the flop it
    // puts a FlopCommunityAction, so the cast holds.
    auto *flopDeal = flop && !flop->dealActions().isEmpty()
                         ? static_cast<FlopCommunityAction *>(flop->dealActions().first())
                         : nullptr;
    // Card by card: the first opens the flop, the second and third complete it, the fourth opens
    // the turn and the fifth the river. A sixth opens nothing and is refused in the last branch
    // below.
    const bool opensStreet = !flop || (flopDeal && flopDeal->isComplete() && !turn)
                             || (turn && !turn->dealActions().isEmpty() && !hand->river());
    if (opensStreet)
        hand->createNextStreet(inHand, true);
    // Fetched again because a street may just have been created. flopDeal can stay as it was: it
    // is null for a flop opened just now, which leads to the branch that creates its deal action.
    flop = hand->flop();
    turn = hand->turn();
    PokerRound *river = hand->river();
    if (!flop)
        return failInHand(h, QStringLiteral("missing flop!"));
    if (!flopDeal) {
        flop->appendDealAction(new FlopCommunityAction(card));
    } else if (!flopDeal->isComplete()) {
        flopDeal->addCard(card);
    } else if (!turn) {
        return failInHand(h, QStringLiteral("missing turn!"));
    } else if (turn->dealActions().isEmpty()) {
        turn->appendDealAction(new TurnCommunityAction(card));
    } else if (!river) {
        return failInHand(h, QStringLiteral("missing river!"));
    } else if (river->dealActions().isEmpty()) {
        river->appendDealAction(new RiverCommunityAction(card));
    } else {
        return failInHand(h, QStringLiteral("more than five board cards are dealt."));
    }
    return true;
}

// --- the evaluation of a decision ---------------------------------------------------------------

void SessionReader::fillList(EvalResult &eval, ListSlots range, const QString &text, bool integers)
{
    // An empty item still takes its slot (as 0), so the values after it stay in place.
    const QStringList items = text.split(QLatin1Char(';'));
    // With first slot 15 the text "0.5;;0.2" sets slot 15 to 0.5, 16 to 0 and 17 to 0.2. Items
    // beyond the capacity are dropped, which protects the slots of the next list, and a shorter
    // list leaves the remaining slots untouched.
    for (int i = 0; i < items.size() && i < range.capacity; ++i) {
        if (integers) {
            eval.setInteger(range.first + i, items.at(i).trimmed().toInt());
        } else {
            const float value = items.at(i).trimmed().toFloat();
            eval.setReal(range.first + i, std::isfinite(value) ? value : 0.0f);
        }
    }
}

// Fills an evaluation by fixed slot numbers: 0 to 44 come from readEvalProb, 45 to 64 from
// readEvalRaise, 66 to 71 from readEvalStrength, and 65, 72, 73, 77 and 78 are set here. Different
// elements do not share a slot, so their order does not matter; if one is repeated, its later
// values replace the earlier ones.
bool SessionReader::readEval(EvalResult &eval)
{
    // Must come before the loop, while the stream still stands on the eval tag.
    eval.setInteger(78, intAttribute("rpos"));
    while (m_xml.readNextStartElement()) {
        const QStringRef name = m_xml.name();
        bool ok = true;
        if (name == QLatin1String("prob")) {
            ok = readEvalProb(eval);
        } else if (name == QLatin1String("raise")) {
            ok = readEvalRaise(eval);
        } else if (name == QLatin1String("situation")) {
            // Only the character U+0001 marks the flag.
            const QString t1 = m_xml.attributes().value(QLatin1String("t1")).toString().toLower();
            eval.setInteger(65, t1.size() == 1 && t1.at(0) == QChar(1) ? 1 : 0);
            ok = skip();
        } else if (name == QLatin1String("strength")) {
            ok = readEvalStrength(eval);
        } else if (name == QLatin1String("balance")) {
            eval.setInteger(72, intAttribute("category"));
            eval.setInteger(73, intAttribute("type"));
            ok = skip();
        } else if (name == QLatin1String("descr")) {
            eval.setInteger(77, intAttribute("id"));
            ok = skip();
        } else {
            ok = skip();
        }
        if (!ok)
            return false;
    }
    return !m_xml.hasError();
}

bool SessionReader::readEvalProb(EvalResult &eval)
{
    while (m_xml.readNextStartElement()) {
        const QStringRef name = m_xml.name();
        // Three lists of 15 slots each, ending at 14, 29 and 44. A first slot of -1 marks an
        // element that is none of them and is skipped.
        const ListSlots range = name == QLatin1String("eval")     ? ListSlots{0, 15}
                                : name == QLatin1String("equity") ? ListSlots{15, 15}
                                : name == QLatin1String("win")    ? ListSlots{30, 15}
                                                                  : ListSlots{-1, 0};
        if (range.first < 0) {
            if (!skip())
                return false;
            continue;
        }
        fillList(eval, range, m_xml.readElementText(QXmlStreamReader::SkipChildElements), false);
    }
    return !m_xml.hasError();
}

bool SessionReader::readEvalRaise(EvalResult &eval)
{
    // Only the exact text "pot" gives 0; a missing unit gives 1 like any other.
    eval.setInteger(60, m_xml.attributes().value(QLatin1String("unit")) == QLatin1String("pot") ? 0 : 1);
    while (m_xml.readNextStartElement()) {
        const QStringRef name = m_xml.name();
        if (name == QLatin1String("potpct") || name == QLatin1String("to") || name == QLatin1String("possible")) {
            const bool possible = name == QLatin1String("possible");
            // Five slots for each list: potpct takes 45 to 49, to takes 50 to 54 and possible 55
            // to 59. Only possible holds whole numbers.
            const ListSlots range{name == QLatin1String("potpct") ? 45 : name == QLatin1String("to") ? 50 : 55, 5};
            fillList(eval, range, m_xml.readElementText(QXmlStreamReader::SkipChildElements), possible);
            // readElementText has already reached the end tag. The skip() below would then run on
            // through the following elements until raise itself closes, and their values would be
            // lost.
            continue;
        }
        if (name == QLatin1String("index")) {
            // Both name one of the five raise levels.
            eval.setInteger(61, qBound(0, intAttribute("player"), 4));
            eval.setInteger(62, qBound(0, intAttribute("best"), 4));
        } else if (name == QLatin1String("error")) {
            eval.setReal(63, floatAttribute("action"));
            eval.setReal(64, floatAttribute("rate"));
        }
        if (!skip())
            return false;
    }
    return !m_xml.hasError();
}

bool SessionReader::readEvalStrength(EvalResult &eval)
{
    // Read first, as the attribute belongs to the strength tag and is out of reach once a child is
    // read.
    eval.setReal(66, floatAttribute("hand"));
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == QLatin1String("calldown"))
            fillList(eval, ListSlots{67, 5}, m_xml.readElementText(QXmlStreamReader::SkipChildElements), false);
        else if (!skip())
            return false;
    }
    return !m_xml.hasError();
}

} // namespace

SessionDocument readSession(const QByteArray &document)
{
    // A new reader for each call, so no error or hand carries over from one document to the next.
    return SessionReader(document).read();
}
