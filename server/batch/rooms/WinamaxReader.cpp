#include "WinamaxReader.h"

#include "HandByHand.h"
#include "ReaderText.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <memory>

namespace {

using Action = ImportedHand::Action;
using ForcedBet = ImportedHand::ForcedBet;

const QRegularExpression &headerPattern()
{
    // "Winamax Poker - <CashGame | Go Fast "x" | Tournament "x" buyIn: .. level: N> - HandId: #a-b-c -
    //  <game> (<stakes>) - yyyy/MM/dd hh:mm:ss UTC"
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^Winamax Poker - (.*?) - HandId: #([\\d-]+) - (.*) \\(([^()]*)\\) - "
                       "(\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}:\\d{2})\\s*(\\S*)"));
    return pattern;
}

bool isSummaryStart(const QString &line)
{
    return line.startsWith(QLatin1String("Winamax Poker - Tournament summary"), Qt::CaseInsensitive)
           || line.contains(QLatin1String("winamax.fr/poker/tournament.php"), Qt::CaseInsensitive);
}

// An amount as the format writes it: "0.05€", "1500", "0,90€" (older files' decimal comma).
bool amountOf(const QString &text, qint64 *out)
{
    const bool comma = text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('.'));
    return ReaderText::amount(text, out, comma);
}

// One hand's lines, read in order; the first line that does not read refuses the hand.
class HandParser : public HandByHand::HeaderedHandLines
{
public:
    using HeaderedHandLines::HeaderedHandLines;

    bool header(const QRegularExpressionMatch &match, QString *reason) override;
    bool line(const QString &text, QString *reason) override;
    bool finish(QString *reason) override;

private:
    bool table(const QString &text);
    bool seat(const QString &text);
    bool post(const QString &name, const QString &rest);
    bool move(const QString &name, const QString &rest);
    bool street(const QString &text);
    bool summaryLine(const QString &text);
    bool playerLine(const QString &name, const QString &rest);
    bool takeOutUncalled(QString *reason);
    bool takeOutOfPayouts(const QString &name, qint64 amount, QString *reason);
    qint64 &putIn(const QString &name) { return m_chips.of(m_street, name); }
    void callUnansweredRaises();

    bool m_sawTable = false;
    bool m_seating = true;  // until "*** ANTE/BLINDS ***"
    bool m_betting = false; // from "*** PRE-FLOP ***" to the summary
    bool m_summary = false;
    int m_street = ImportedHand::Preflop;
    qint64 m_summaryTotal = -1;
    ReaderText::StreetChips m_chips;
    QVector<qint64> m_putInBefore;       // each action's player's chips in on the street before it
    QHash<QString, qint64> m_unanswered; // what raises no one could answer would have put in
};

bool HandParser::header(const QRegularExpressionMatch &match, QString *reason)
{
    m_hand.room = QStringLiteral("Winamax");
    m_hand.number = match.captured(2);
    const QString kind = match.captured(1);

    // 1. The game: "Holdem no limit" only.
    const QString game = match.captured(3).trimmed();
    if (game.compare(QLatin1String("Holdem no limit"), Qt::CaseInsensitive) != 0) {
        *reason = QStringLiteral("the game is %1, not No-Limit Hold'em").arg(game.left(60));
        return false;
    }
    m_hand.game = QStringLiteral("Hold'em No Limit");

    // 2. Cash game or tournament; tournaments are played for chips, play money is chips too.
    if (kind.startsWith(QLatin1String("Tournament"))) {
        m_hand.kind = ImportedHand::Kind::Tournament;
        static thread_local const QRegularExpression level(QStringLiteral("\\blevel: (\\S+)"));
        m_hand.level = level.match(kind).captured(1);
    }

    // 3. The stakes: "small/big", or "ante/small/big".
    const QStringList stakes = match.captured(4).split(QLatin1Char('/'));
    bool ok = stakes.size() == 2 || stakes.size() == 3;
    const int first = stakes.size() - 2;
    ok = ok && amountOf(stakes.value(first), &m_hand.smallBlind) && amountOf(stakes.value(first + 1), &m_hand.bigBlind);
    if (ok && stakes.size() == 3)
        ok = amountOf(stakes.first(), &m_hand.ante);
    if (!ok) {
        *reason = QStringLiteral("its stakes \"%1\" do not read").arg(match.captured(4));
        return false;
    }
    m_hand.currency = m_hand.kind == ImportedHand::Kind::Cash && match.captured(4).contains(QChar(0x20AC))
                          ? QStringLiteral("EUR")
                          : QStringLiteral("TC");

    // 4. The date and time, in the zone the file names (UTC in every file of the room).
    m_hand.timeZone = match.captured(6);
    const QDateTime stamp = QDateTime::fromString(match.captured(5), QStringLiteral("yyyy/M/d H:mm:ss"));
    const QTimeZone zone = m_hand.timeZone.isEmpty() ? QTimeZone() : QTimeZone(m_hand.timeZone.toLatin1());
    m_hand.startTime = zone.isValid() ? QDateTime(stamp.date(), stamp.time(), zone)
                                      : QDateTime(stamp.date(), stamp.time(), Qt::LocalTime);
    if (!m_hand.startTime.isValid()) {
        *reason = QStringLiteral("its date \"%1\" does not read").arg(match.captured(5));
        return false;
    }
    return true;
}

bool HandParser::table(const QString &text)
{
    // "Table: 'Reims' 9-max (real money) Seat #5 is the button"; a tournament's table names the
    // tournament's id: 'Freeroll 150€(5142226)#784'.
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^Table: '(.*)' (\\d+)-max (?:\\((real|play) money\\) )?Seat #(\\d+) is the button"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    m_hand.tableName = match.captured(1);
    m_hand.tableSize = match.captured(2).toInt();
    m_hand.buttonSeat = match.captured(4).toInt();
    if (m_hand.kind == ImportedHand::Kind::Tournament) {
        static thread_local const QRegularExpression id(QStringLiteral("\\((\\d+)\\)#\\d+$"));
        m_hand.tournamentId = id.match(m_hand.tableName).captured(1);
        if (m_hand.tournamentId.isEmpty())
            m_hand.tournamentId = m_hand.number.section(QLatin1Char('-'), 0, 0);
    }
    m_sawTable = true;
    return true;
}

bool HandParser::seat(const QString &text)
{
    // "Seat 1: Name (5€)", "Seat 1: Name (18694, 9€ bounty)"
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^Seat (\\d+): (.+) \\(([^,()]+)(?:, [^()]*)?\\)(.*)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    ImportedHand::Seat seat;
    seat.number = match.captured(1).toInt();
    seat.name = match.captured(2);
    seat.sittingOut = match.captured(4).contains(QLatin1String("sitting out"), Qt::CaseInsensitive)
                      || match.captured(4).contains(QLatin1String("out of hand"), Qt::CaseInsensitive);
    if (!amountOf(match.captured(3), &seat.stack))
        return false;
    m_hand.seats.append(seat);
    return true;
}

bool HandParser::post(const QString &name, const QString &rest)
{
    // "posts ante 50", "posts small blind 0.02€", "posts big blind 0.05€ [out of position]",
    // "posts big blind 119 and is all-in"
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^posts (ante|small blind|big blind|straddle) (\\S+)( out of position)?( and is all-in)?$"));
    const QRegularExpressionMatch match = pattern.match(rest);
    if (!match.hasMatch())
        return false;
    ForcedBet bet;
    bet.player = name;
    bet.allIn = !match.captured(4).isEmpty();
    if (!amountOf(match.captured(2), &bet.amount))
        return false;
    const QString type = match.captured(1);
    const bool outOfPosition = !match.captured(3).isEmpty();
    if (type == QLatin1String("ante"))
        bet.type = ForcedBet::Ante;
    else if (type == QLatin1String("straddle"))
        bet.type = ForcedBet::Straddle;
    else if (type == QLatin1String("small blind"))
        bet.type = outOfPosition ? ForcedBet::DeadBlind : ForcedBet::SmallBlind;
    else
        bet.type = outOfPosition ? ForcedBet::ExtraBlind : ForcedBet::BigBlind;
    if (bet.type != ForcedBet::Ante && bet.type != ForcedBet::DeadBlind)
        putIn(name) += bet.amount;
    m_hand.forcedBets.append(bet);
    return true;
}

bool HandParser::move(const QString &name, const QString &rest)
{
    Action action;
    action.street = m_street;
    action.player = name;
    QString words = rest;
    action.allIn = words.endsWith(QLatin1String(" and is all-in"));
    if (action.allIn)
        words.chop(14);
    const qint64 streetBet = m_chips.bet(m_street);
    const qint64 before = putIn(name);
    if (words == QLatin1String("folds") || words == QLatin1String("checks")) {
        action.type = words == QLatin1String("folds") ? Action::Fold : Action::Check;
    } else if (words.startsWith(QLatin1String("calls "))) {
        action.type = Action::Call;
        if (!amountOf(words.mid(6), &action.amount))
            return false;
        putIn(name) += action.amount;
    } else if (words.startsWith(QLatin1String("bets "))) {
        if (!amountOf(words.mid(5), &action.amount))
            return false;
        // A bet where there is one to call already is a raise by that much.
        action.type = streetBet > 0 ? Action::Raise : Action::Bet;
        putIn(name) += action.amount;
        if (action.type == Action::Raise)
            action.amount = putIn(name);
    } else if (words.startsWith(QLatin1String("raises "))) {
        // "raises X to Y": Y, the street total.
        action.type = Action::Raise;
        const int to = words.indexOf(QLatin1String(" to "));
        if (to < 0 || !amountOf(words.mid(to + 4), &action.amount))
            return false;
        putIn(name) = action.amount;
    } else {
        return false;
    }
    m_putInBefore.append(before);
    m_hand.actions.append(action);
    return true;
}

bool HandParser::street(const QString &text)
{
    int run = 0;
    QVector<CardCode> cards;
    const int street = ReaderText::streetLine(text, &run, &cards);
    if (street < 0)
        return false;
    // A board run twice: the first board is the one the hand is replayed with.
    m_hand.boards = qMax(m_hand.boards, run > 0 ? 2 : 1);
    if (run > 1)
        return true;
    if (cards.size() != street + 2)
        return false;
    m_hand.board = cards;
    m_street = street;
    return true;
}

bool HandParser::summaryLine(const QString &text)
{
    // "Total pot 12.21€ | Rake 0.58€", "Total pot 6.02k | No rake" (rounded: no use for checking)
    static thread_local const QRegularExpression totals(
        QStringLiteral("^Total pot (\\S+) \\| (?:Rake (\\S+)|No rake)"));
    const QRegularExpressionMatch total = totals.match(text);
    if (total.hasMatch()) {
        m_hand.rake = 0;
        if (!total.captured(2).isEmpty() && !amountOf(total.captured(2), &m_hand.rake))
            return false;
        if (!total.captured(1).endsWith(QLatin1Char('k')) && !amountOf(total.captured(1), &m_summaryTotal))
            return false;
        return true;
    }
    // "Seat 3: Name (button) showed [..] and won 10.92€ with ..", "Seat 2: Name won 24.46€"
    if (!text.startsWith(QLatin1String("Seat ")))
        return true;
    const QString rest = text.mid(text.indexOf(QLatin1String(": ")) + 2);
    const QString name = ReaderText::nameAtStart(rest, ReaderText::seatNames(m_hand), QStringLiteral(" "));
    static thread_local const QRegularExpression won(QStringLiteral(" won (\\S+)"));
    const QRegularExpressionMatch match = won.match(rest.mid(name.size()));
    if (name.isEmpty() || !match.hasMatch())
        return true;
    ImportedHand::Collected entry;
    entry.player = name;
    if (!amountOf(match.captured(1), &entry.amount))
        return false;
    m_hand.summaryWon.append(entry);
    return true;
}

bool HandParser::playerLine(const QString &name, const QString &rest)
{
    if (rest.startsWith(QLatin1String("posts ")))
        return post(name, rest);
    if (rest.startsWith(QLatin1String("shows "))) {
        std::array<CardCode, 2> cards;
        if (!ReaderText::shownCards(rest, &cards))
            return false;
        m_hand.holeCards.insert(name, cards);
        m_hand.markShowed(name);
        return true;
    }
    if (rest.startsWith(QLatin1String("mucks"))) {
        m_hand.markMucked(name);
        return true;
    }
    // "collected 10.92€ from main pot", "from side pot 1", "from pot"
    static thread_local const QRegularExpression collected(
        QStringLiteral("^collected (\\S+) from (?:main |side )?pot"));
    const QRegularExpressionMatch match = collected.match(rest);
    if (match.hasMatch()) {
        ImportedHand::Collected entry;
        entry.player = name;
        if (!amountOf(match.captured(1), &entry.amount))
            return false;
        m_hand.collected.append(entry);
        return true;
    }
    static const QStringList moves{QStringLiteral("folds"), QStringLiteral("checks"), QStringLiteral("calls "),
                                   QStringLiteral("bets "), QStringLiteral("raises ")};
    for (const QString &word : moves) {
        if (rest.startsWith(word))
            return m_betting && move(name, rest);
    }
    return true; // chat, time-outs, sitting out: nothing that changes the hand
}

bool HandParser::line(const QString &text, QString *reason)
{
    bool ok = true;
    if (m_summary) {
        ok = summaryLine(text);
    } else if (text.startsWith(QLatin1String("*** "))) {
        m_seating = false;
        if (text.startsWith(QLatin1String("*** PRE-FLOP ***"))) {
            m_betting = true;
        } else if (text.startsWith(QLatin1String("*** SUMMARY ***"))) {
            m_summary = true;
        } else if (text.startsWith(QLatin1String("*** ANTE/BLINDS ***")) || text.contains(QLatin1String("SHOW DOWN"))) {
            // the sections' lines say what they are
        } else {
            ok = street(text);
        }
    } else if (!m_sawTable) {
        ok = table(text);
    } else if (m_seating && text.startsWith(QLatin1String("Seat "))) {
        ok = seat(text);
    } else if (text.startsWith(QLatin1String("Dealt to "))) {
        // "Dealt to Hero [8h 9s]"
        const int bracket = text.indexOf(QLatin1String(" ["));
        QVector<CardCode> cards;
        const QString name = text.mid(9, bracket - 9);
        ok = bracket > 0 && m_hand.seatOf(name) && ReaderText::cards(text.mid(bracket), &cards) && cards.size() == 2;
        if (ok && m_hand.hero.isEmpty()) {
            m_hand.hero = name;
            m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
        }
    } else {
        const QString name = ReaderText::nameAtStart(text, ReaderText::seatNames(m_hand), QStringLiteral(" "));
        if (!name.isEmpty())
            ok = playerLine(name, text.mid(name.size() + 1).trimmed());
    }
    if (!ok)
        *reason = QStringLiteral("the line \"%1\" does not read").arg(text.left(80));
    return ok;
}

// A raise over players who are all all-in is written as a raise: no one answers it, it is the
// last move of its street. It calls them, and the rest is given back with the pot.
void HandParser::callUnansweredRaises()
{
    for (int i = 0; i < m_hand.actions.size(); ++i) {
        Action &action = m_hand.actions[i];
        const bool lastOfStreet = i + 1 == m_hand.actions.size() || m_hand.actions.at(i + 1).street != action.street;
        if (action.type != Action::Raise || !lastOfStreet)
            continue;
        qint64 &in = m_chips.of(action.street, action.player);
        const qint64 before = m_putInBefore.at(i);
        const qint64 called = qMax(m_chips.bet(action.street, action.player), before);
        m_unanswered[action.player] += in - called;
        in = called;
        action.amount = called - before;
        action.type = action.amount > 0 ? Action::Call : Action::Check;
        action.allIn = false; // he keeps what he did not put in
    }
}

bool HandParser::takeOutUncalled(QString *reason)
{
    callUnansweredRaises();
    // 1. What raises no one could answer would have put in: never in the pot.
    for (auto it = m_unanswered.constBegin(); it != m_unanswered.constEnd(); ++it) {
        if (!takeOutOfPayouts(it.key(), it.value(), reason))
            return false;
    }
    // 2. The uncalled bet of the last street bet on.
    QString most;
    const qint64 uncalled = m_chips.uncalled(&most);
    if (uncalled <= 0)
        return true;
    m_hand.returned.append({most, uncalled});
    return takeOutOfPayouts(most, uncalled, reason);
}

// Chips a player "collected" that were his own, out of what he collected, what the summary says
// he won, and the file's total.
bool HandParser::takeOutOfPayouts(const QString &name, qint64 amount, QString *reason)
{
    if (!ReaderText::takeOut(&m_hand.collected, name, amount)) {
        *reason = QStringLiteral("the %1 given back to %2 is not in what he collected")
                      .arg(ReaderText::amountText(amount), name);
        return false;
    }
    ReaderText::takeOut(&m_hand.summaryWon, name, amount);
    if (m_summaryTotal >= 0)
        m_summaryTotal -= amount;
    return true;
}

bool HandParser::finish(QString *reason)
{
    if (!m_sawTable || m_hand.seats.isEmpty()) {
        *reason = QStringLiteral("it has no table or no seats");
        return false;
    }
    if (!m_summary) {
        *reason = QStringLiteral("the hand is cut short (it has no summary)");
        return false;
    }
    if (!takeOutUncalled(reason))
        return false;
    // A seated player the hand never names (no blind, no move, no showdown) was not dealt in:
    // before the flop every player dealt in has a blind or a move.
    for (ImportedHand::Seat &seat : m_hand.seats) {
        const auto named = [&seat](const auto &entry) { return entry.player == seat.name; };
        seat.sittingOut = seat.sittingOut
                          || (std::none_of(m_hand.forcedBets.begin(), m_hand.forcedBets.end(), named)
                              && std::none_of(m_hand.actions.begin(), m_hand.actions.end(), named)
                              && !m_hand.showed.contains(seat.name));
    }
    // The file's total is what was paid out; the pot is that and the rake.
    m_hand.totalPot = m_summaryTotal >= 0 ? m_summaryTotal + qMax<qint64>(0, m_hand.rake) : -1;
    ReaderText::takeAnte(m_hand);
    m_hand.raiseAmounts = ImportedHand::RaiseAmounts::RaiseTo;
    return true;
}

} // namespace

bool WinamaxReader::recognises(const QString &text) const
{
    // A summary's web page names the room a few lines down.
    const QStringList lines = ReaderText::firstLines(text, 8);
    for (int i = 0; i < lines.size(); ++i) {
        if ((i < 3 && lines.at(i).startsWith(QLatin1String("Winamax Poker - "))) || isSummaryStart(lines.at(i)))
            return true;
    }
    return false;
}

RoomReading WinamaxReader::read(const QString &text) const
{
    HandByHand::Format format;
    format.start = HandByHand::startAt<HandParser>(headerPattern());
    format.isSummary = isSummaryStart;
    return HandByHand::read(text, format);
}
