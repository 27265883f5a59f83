/*
 * Writes one rebuilt hand as a hand element, joins such elements into a session document, and
 * writes a separate document for the errors. A HandWriter lives for one call of handElement():
 * write() runs its section methods in turn, and all of them append to the same XML stream, so each
 * method has to close what it opened before the next one starts. Moves carry their evaluation
 * record nested inside them. The session document is joined from finished bytes and not parsed
 * again, so each hand element has to be well formed by itself.
 */
#include "SessionWriter.h"

#include "Conversions.h"
#include "HandEvaluation.h"
#include "ShowDown.h"
#include "Winners.h"

#include <QXmlStreamWriter>

namespace {

QString amountText(qint64 amount)
{
    return Conversions::amountText(amount, true);
}

// Nine significant digits give every float back exactly.
QString floatText(float value)
{
    // 'g' drops trailing zeros and ignores the locale: 0.5 goes as "0.5", while the float nearest
    // 0.1 goes as "0.100000001".
    return QString::number(double(value), 'g', 9);
}

// Joins the slots first to first + count - 1 with semicolons, so (45, 5) reads slots 45 to 49. The
// caller says whether they hold integers or floats; nothing here checks it.
QString listOf(const EvalResult &record, int first, int count, bool integers)
{
    QStringList items;
    for (int slot = first; slot < first + count; ++slot)
        items.append(integers ? QString::number(record.integer(slot)) : floatText(record.real(slot)));
    return items.join(QLatin1Char(';'));
}

// Keeps references to the hand, not copies, so the RebuiltHand has to outlive the writer, and its
// `hand` pointer has to be set before construction.
class HandWriter
{
public:
    HandWriter(const RebuiltHand &hand, QByteArray *out)
        : m_rebuilt(hand),
          m_hand(*hand.hand),
          m_xml(out)
    {
    }

    void write();

private:
    void meta();
    void info();
    void seats();
    void actions();
    void action(const QString &act, const PokerPlayer *player, const QString &text);
    void forced(const PokerPlayer *player, const QString &element, const QString &size, qint64 amount);
    void move(const PokerRound &street, const BettingAction &action, bool firstRaise);
    void evaluation(const EvalResult &record);
    void dealBoard(const PokerRound &street);
    // Seats, button and actions all take their position from here, so the numbers agree throughout
    // the element.
    int pos(const PokerPlayer *player) const { return m_hand.seatIndexOf(player); }

    const RebuiltHand &m_rebuilt;
    const PokerHandNL &m_hand;
    QXmlStreamWriter m_xml;
};

void HandWriter::write()
{
    // The session reader needs the table before the seats and the seats before the actions.
    m_xml.writeStartElement(QStringLiteral("hand"));
    meta();
    info();
    seats();
    actions();
    m_xml.writeEndElement();
}

void HandWriter::meta()
{
    m_xml.writeStartElement(QStringLiteral("meta"));
    m_xml.writeTextElement(QStringLiteral("id"), m_hand.handId());
    // The time as the file gives it, in its own zone: the player's clock.
    m_xml.writeStartElement(QStringLiteral("chrono"));
    // Neither format pads with zeros: 5 March 2024 at 09:05:03 goes as "2024/3/5" and "9:5:3", on
    // a 24-hour clock.
    m_xml.writeTextElement(QStringLiteral("date"), m_rebuilt.startTime.date().toString(QStringLiteral("yyyy/M/d")));
    m_xml.writeTextElement(QStringLiteral("time"), m_rebuilt.startTime.time().toString(QStringLiteral("H:m:s")));
    m_xml.writeEndElement();
    m_xml.writeTextElement(QStringLiteral("origin"), m_rebuilt.room);
    m_xml.writeTextElement(QStringLiteral("currency"), m_rebuilt.currency);
    m_xml.writeEndElement();
}

void HandWriter::info()
{
    m_xml.writeStartElement(QStringLiteral("info"));
    m_xml.writeStartElement(QStringLiteral("betting"));
    m_xml.writeTextElement(QStringLiteral("ante"), amountText(m_hand.ante()));
    // An empty element stays open for attributes until the next write, so both amounts land on
    // `blind`. It needs no end call of its own: the writeEndElement() that follows closes
    // `betting`.
    m_xml.writeEmptyElement(QStringLiteral("blind"));
    m_xml.writeAttribute(QStringLiteral("small"), amountText(m_hand.smallBlind()));
    m_xml.writeAttribute(QStringLiteral("large"), amountText(m_hand.bigBlind()));
    m_xml.writeEndElement();
    m_xml.writeStartElement(QStringLiteral("table"));
    m_xml.writeAttribute(QStringLiteral("size"), QString::number(m_rebuilt.tableSize));
    m_xml.writeEmptyElement(QStringLiteral("button"));
    m_xml.writeAttribute(QStringLiteral("pos"), QString::number(pos(m_hand.button())));
    m_xml.writeEndElement();
    m_xml.writeEndElement();
}

void HandWriter::seats()
{
    m_xml.writeStartElement(QStringLiteral("seats"));
    // A null entry is an empty seat and is left out. The position comes from the seat index and
    // not from a count of the seats written, so leaving one out does not renumber the others.
    for (const PokerPlayer *player : m_hand.seats()) {
        if (!player)
            continue;
        m_xml.writeStartElement(QStringLiteral("seat"));
        m_xml.writeAttribute(QStringLiteral("pos"), QString::number(pos(player)));
        m_xml.writeAttribute(QStringLiteral("status"), QStringLiteral("dealt in"));
        m_xml.writeTextElement(QStringLiteral("player"), player->name());
        m_xml.writeTextElement(QStringLiteral("stake"), amountText(player->stake()));
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

// Writes a complete action without children. A null player leaves out `pos`, as for board cards,
// and empty text gives an element with attributes only, as for a show.
void HandWriter::action(const QString &act, const PokerPlayer *player, const QString &text)
{
    m_xml.writeStartElement(QStringLiteral("action"));
    m_xml.writeAttribute(QStringLiteral("act"), act);
    if (player)
        m_xml.writeAttribute(QStringLiteral("pos"), QString::number(pos(player)));
    if (!text.isEmpty())
        m_xml.writeCharacters(text);
    m_xml.writeEndElement();
}

// The amount sits in an inner element named after the kind of bet, for example a `blind` with size
// "small" inside the action. An ante passes an empty size and gets no such attribute.
void HandWriter::forced(const PokerPlayer *player, const QString &element, const QString &size, qint64 amount)
{
    m_xml.writeStartElement(QStringLiteral("action"));
    m_xml.writeAttribute(QStringLiteral("act"), QStringLiteral("forced"));
    m_xml.writeAttribute(QStringLiteral("pos"), QString::number(pos(player)));
    m_xml.writeStartElement(element);
    if (!size.isEmpty())
        m_xml.writeAttribute(QStringLiteral("size"), size);
    m_xml.writeCharacters(amountText(amount));
    m_xml.writeEndElement();
    m_xml.writeEndElement();
}

void HandWriter::actions()
{
    m_xml.writeStartElement(QStringLiteral("actions"));
    // 1. Forced bets, as the engine posted them.
    for (const AnteAction *ante : m_hand.antes())
        forced(ante->player(), QStringLiteral("ante"), QString(), ante->amount());
    for (const BlindAction *blind : m_hand.blinds()) {
        // Whatever is neither the small nor the big blind goes as "extra".
        const QString size = blind->blindType() == BlindAction::Small ? QStringLiteral("small")
                             : blind->blindType() == BlindAction::Big ? QStringLiteral("large")
                                                                      : QStringLiteral("extra");
        forced(blind->player(), QStringLiteral("blind"), size, blind->amount());
    }
    // 2. The hole cards the file shows (no others: an unknown card is no card of the document).
    if (const PokerRound *preflop = m_hand.preflop()) {
        // Each known card becomes a deal action of its own, so a player with both cards known gets
        // two in a row. The cast passes over deals that are not hole cards.
        for (const DealAction *deal : preflop->dealActions()) {
            const auto *hole = dynamic_cast<const HoleDealAction *>(deal);
            if (!hole || !m_rebuilt.cardsKnown.contains(hole->player()))
                continue;
            for (const Card *card : {hole->firstCard(), hole->secondCard()}) {
                if (card && card->isKnown())
                    action(QStringLiteral("deal"), hole->player(), card->lowerText());
            }
        }
    }
    // 3. Each street: its board cards, then its moves.
    for (int s = 0; s < 4; ++s) {
        // The first street the hand lacks ends the loop, so a hand that ended on the flop writes
        // streets 0 and 1. Street 0 has no board; its cards are the hole cards written above.
        const PokerRound *street = m_hand.street(s);
        if (!street)
            break;
        if (s > 0)
            dealBoard(*street);
        // Starts afresh on each street and is updated only after the move is written, so the first
        // raise still sees it false. Check, raise, raise on the flop go as check, bet, raise.
        bool raised = false;
        for (const BettingAction *betting : street->bettingActions()) {
            move(*street, *betting, !raised);
            raised = raised || betting->move() == MoveCode::Raise;
        }
    }
    // 4. Who showed, and what each collected.
    if (const ShowDown *showDown = m_hand.showDown()) {
        // A show names the player only; the cards themselves are in the deal actions written
        // earlier.
        for (const PlayerRank *rank : showDown->ranks())
            action(QStringLiteral("show"), rank->player(), QString());
    }
    if (const Winners *winners = m_hand.winners()) {
        for (const Pot::Share &share : winners->mainPot().shares()) {
            // A share of zero writes no payout.
            if (share.amount > 0)
                action(QStringLiteral("payout"), share.player, amountText(share.amount));
        }
    }
    m_xml.writeEndElement();
}

// Board cards belong to no seat, hence the null player. Cards that are missing or unknown are
// passed over, as with hole cards.
void HandWriter::dealBoard(const PokerRound &street)
{
    QList<Card *> cards;
    street.boardCardsInto(cards);
    for (const Card *card : cards) {
        if (card && card->isKnown())
            action(QStringLiteral("deal"), nullptr, card->lowerText());
    }
}

// Picks the act and its text first and opens the element only afterwards, so a move code not
// handled here returns without leaving a half-written action in the stream.
void HandWriter::move(const PokerRound &street, const BettingAction &betting, bool firstRaise)
{
    QString act;
    QString text;
    switch (betting.move()) {
    case MoveCode::Fold: act = QStringLiteral("fold"); break;
    case MoveCode::Call:
        // A check comes with the move code of a call and is told apart by isCheck(); it carries no
        // amount.
        act = betting.isCheck() ? QStringLiteral("check") : QStringLiteral("call");
        text = betting.isCheck() ? QString() : amountText(betting.amount());
        break;
    case MoveCode::Raise:
        // A raise goes as the street total it raises to; the first of a later street is a bet.
        act = firstRaise && street.street() != PokerRound::PreflopStreet ? QStringLiteral("bet")
                                                                         : QStringLiteral("raise");
        text = amountText(betting.amount());
        break;
    case MoveCode::Payback:
        act = QStringLiteral("uncalled");
        text = amountText(betting.amount());
        break;
    default: return;
    }
    // Does not go through action(), because that closes its element at once and the evaluation has
    // to be nested inside this one.
    m_xml.writeStartElement(QStringLiteral("action"));
    m_xml.writeAttribute(QStringLiteral("act"), act);
    m_xml.writeAttribute(QStringLiteral("pos"), QString::number(pos(betting.player())));
    if (!text.isEmpty())
        m_xml.writeCharacters(text);
    // The record is filled only when the move has an evaluation; otherwise the action is written
    // without an `eval` child.
    EvalResult record;
    if (betting.evaluation(record))
        evaluation(record);
    m_xml.writeEndElement();
}

// The bare numbers are slot indices of the evaluation record, so a change to its layout has to be
// matched here, along with the integer or float accessor used for each slot.
void HandWriter::evaluation(const EvalResult &record)
{
    using namespace HandEvaluation;
    m_xml.writeStartElement(QStringLiteral("eval"));
    m_xml.writeAttribute(QStringLiteral("rpos"), QString::number(record.integer(Slot::RelativePosition)));
    m_xml.writeStartElement(QStringLiteral("prob"));
    // Three runs of fifteen floats lie end to end: slots 0 to 14, 15 to 29 and 30 to 44. This
    // inner `eval` is a list and shares only its name with the outer element.
    m_xml.writeTextElement(QStringLiteral("eval"), listOf(record, 0, 15, false));
    m_xml.writeTextElement(QStringLiteral("equity"), listOf(record, 15, 15, false));
    m_xml.writeTextElement(QStringLiteral("win"), listOf(record, 30, 15, false));
    m_xml.writeEndElement();
    m_xml.writeStartElement(QStringLiteral("raise"));
    m_xml.writeAttribute(QStringLiteral("unit"),
                         record.integer(Slot::RaiseUnit) == 0 ? QStringLiteral("pot") : QStringLiteral("bb"));
    m_xml.writeTextElement(QStringLiteral("potpct"), listOf(record, 45, 5, false));
    m_xml.writeTextElement(QStringLiteral("to"), listOf(record, 50, 5, false));
    // The only list here read as integers; its neighbours are floats.
    m_xml.writeTextElement(QStringLiteral("possible"), listOf(record, 55, 5, true));
    m_xml.writeEmptyElement(QStringLiteral("index"));
    m_xml.writeAttribute(QStringLiteral("player"), QString::number(record.integer(61)));
    m_xml.writeAttribute(QStringLiteral("best"), QString::number(record.integer(62)));
    // `index` and `error` are siblings inside `raise`, since writing the second closes the first.
    m_xml.writeEmptyElement(QStringLiteral("error"));
    m_xml.writeAttribute(QStringLiteral("action"), floatText(record.real(63)));
    m_xml.writeAttribute(QStringLiteral("rate"), floatText(record.real(64)));
    m_xml.writeEndElement();
    // The reader takes only U+0001 for a set flag, which XML 1.0 cannot carry: the flag goes as
    // its number, for the record.
    m_xml.writeEmptyElement(QStringLiteral("situation"));
    m_xml.writeAttribute(QStringLiteral("t1"), QString::number(record.integer(Slot::SituationFlag)));
    m_xml.writeStartElement(QStringLiteral("strength"));
    // The attribute has to come before `calldown`, because a start tag takes no more attributes
    // once a child has been written.
    m_xml.writeAttribute(QStringLiteral("hand"), floatText(record.real(66)));
    m_xml.writeTextElement(QStringLiteral("calldown"), listOf(record, 67, 5, false));
    m_xml.writeEndElement();
    m_xml.writeEmptyElement(QStringLiteral("balance"));
    m_xml.writeAttribute(QStringLiteral("type"), QString::number(record.integer(Slot::BalanceType)));
    m_xml.writeAttribute(QStringLiteral("category"), QString::number(record.integer(Slot::BalanceCategory)));
    m_xml.writeEmptyElement(QStringLiteral("descr"));
    m_xml.writeAttribute(QStringLiteral("id"), QString::number(record.integer(Slot::Description)));
    m_xml.writeEndElement();
}

} // namespace

namespace SessionWriter {

// Each call has its own buffer and writer, so calls share no state here. No XML declaration is
// written, since the element is embedded in a larger document that has one.
QByteArray handElement(const RebuiltHand &hand)
{
    QByteArray out;
    HandWriter(hand, &out).write();
    return out;
}

// Keeps the order of the vector. `size` is the number of elements passed in, and an empty vector
// still gives a complete document with size 0.
QByteArray sessionDocument(const QVector<QByteArray> &handElements)
{
    QByteArray out = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out += QStringLiteral("<hands size=\"%1\">").arg(handElements.size()).toUtf8();
    for (const QByteArray &hand : handElements)
        out += hand;
    out += QByteArrayLiteral("</hands>\n");
    return out;
}

// Built with the stream writer, so characters such as < and & in a message are escaped. `size`
// counts all entries, including those that name no hand.
QByteArray errorDocument(const QVector<Error> &errors)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("errors"));
    xml.writeAttribute(QStringLiteral("size"), QString::number(errors.size()));
    for (const Error &error : errors) {
        xml.writeStartElement(QStringLiteral("error"));
        if (!error.hand.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("hand"));
            xml.writeAttribute(QStringLiteral("id"), error.hand);
        }
        xml.writeTextElement(QStringLiteral("message"), error.message);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace SessionWriter
