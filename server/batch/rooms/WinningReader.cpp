/*
 * Turns the hand histories of two generations of tables into ImportedHand records. The first lines
 * of a file decide whether it is recognised, its first line decides which parser reads it, and
 * HandByHand then drives that parser: a header, the lines in file order, the finish. What a line
 * may mean depends on flags that earlier lines set, so the order of the calls counts. Both parsers
 * stand on one base that records forced bets and moves along with the chips they put in on the
 * street, and that closes the hand. A line that matters but does not read returns false with a
 * reason.
 */
#include "WinningReader.h"

#include "HandByHand.h"
#include "ReaderText.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

// The patterns are kept per thread: a pattern object is reentrant only, and files are read on
// several threads at once.
namespace {

using Action = ImportedHand::Action;
using ForcedBet = ImportedHand::ForcedBet;

// "Hand #784383001 - Holdem(No Limit) - $0.02/$0.05 - 2021/04/20 18:42:26 UTC", and for
// tournaments "Game Hand #80586589 - Tournament #11182752 - Holdem(No Limit) - Level 15
// (250.00/500.00)- 2019/07/21 17:44:50 UTC".
const QRegularExpression &newHeader()
{
    // The lazy second group takes all that stands between the hand number and the date, for
    // header() to pick apart. The loose dash after it covers both spellings, " - 2021/04/20" and
    // ")- 2019/07/21", so the group ends cleanly in "$0.02/$0.05" or "(250.00/500.00)". The zone
    // may be absent.
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^(?:Game )?Hand #(\\d+) - (.*?)\\s*-?\\s*(\\d{4}/\\d{1,2}/\\d{1,2}) (\\d{1,2}:\\d{2}:\\d{2})"
                       "(?:\\s+([A-Za-z]{2,5}))?$"));
    return pattern;
}

// "Game started at: 2016/8/4 13:56:8", the next line "Game ID: ..".
const QRegularExpression &oldHeader()
{
    // This line holds nothing but a date and a clock; the hand's number, game and blinds come from
    // the "Game ID" line. Minutes and seconds may have one digit, as in "13:56:8".
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^Game started at: (\\d{4}/\\d{1,2}/\\d{1,2}) (\\d{1,2}:\\d{1,2}:\\d{1,2})$"));
    return pattern;
}

bool amountOf(const QString &text, qint64 *out)
{
    return ReaderText::amount(text, out);
}

QDateTime timeOf(const QString &date, const QString &clock, const QString &zone)
{
    // Single-letter formats read both "2016/8/4" and "2021/04/20". A date that does not exist,
    // such as 2021/2/30, gives an invalid time, which both header() methods refuse.
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy/M/d"));
    const QTime time = QTime::fromString(clock, QStringLiteral("H:m:s"));
    // Only "UTC", in either case, is read as UTC; another zone's letters, or none, give the local
    // time of the machine that reads the file.
    return zone.compare(QLatin1String("UTC"), Qt::CaseInsensitive) == 0 ? QDateTime(day, time, Qt::UTC)
                                                                        : QDateTime(day, time, Qt::LocalTime);
}

// What both generations' parsers share: the forced bets and moves, kept with the street's
// chips, and the end of a hand.
class WinningHand : public HandByHand::HeaderedHandLines
{
public:
    explicit WinningHand(ImportedHand &hand)
        : HeaderedHandLines(hand)
    {
        // Set in the base so that hands of both generations carry the same room and game.
        m_hand.room = QStringLiteral("Winning");
        m_hand.game = ImportedHand::noLimitHoldem();
    }

protected:
    void post(const QString &name, ForcedBet::Type type, qint64 amount, bool allIn)
    {
        // Antes and dead blinds are recorded as forced bets but kept out of the street's chips,
        // because they do not count towards the bet a player has to match. If they were counted,
        // an older table's raise, worked out from the chips already in, would come out too high.
        m_hand.forcedBets.append({name, type, amount, allIn});
        if (type != ForcedBet::Ante && type != ForcedBet::DeadBlind)
            m_chips.of(m_street, name) += amount;
    }
    void move(const Action &action)
    {
        // The chips have to follow each move as it is recorded: OldHandParser works out a raise's
        // total from what the player already has in on the street.
        m_chips.take(action);
        m_hand.actions.append(action);
    }
    // "*** TURN *** [8d 3c Ks] [2h]" ("*** TURN ***: .." at the older tables): whether the line
    // is one, `ok` whether it reads.
    bool street(const QString &text, bool *ok)
    {
        // `ok` is left alone when the line is not a street, so a caller can go on to try the line
        // as something else.
        static thread_local const QRegularExpression pattern(
            QStringLiteral("^\\*\\*\\* (FLOP|TURN|RIVER) \\*\\*\\*:?(.*)$"));
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch())
            return false;
        // A street line repeats the whole board, so it must hold m_street + 2 cards: 3 on the
        // flop, 4 on the turn ("[8d 3c Ks] [2h]"), 5 on the river. The check leans on the three
        // street values being consecutive.
        m_street = match.captured(1) == QLatin1String("FLOP")   ? ImportedHand::Flop
                   : match.captured(1) == QLatin1String("TURN") ? ImportedHand::Turn
                                                                : ImportedHand::River;
        *ok = ReaderText::cards(match.captured(2), &m_hand.board) && m_hand.board.size() == m_street + 2;
        // True even when the cards do not read: the line was a street, so it must not be tried as
        // another kind, and `ok` carries the failure.
        return true;
    }
    // "Uncalled bet ($0.65) returned to Hero": whether the line is one, `ok` whether it reads.
    bool uncalledBet(const QString &text, bool *ok)
    {
        static thread_local const QRegularExpression pattern(
            QStringLiteral("^Uncalled bet \\((\\S+)\\) returned to (.+)$"));
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch())
            return false;
        ImportedHand::Returned returned;
        // The name runs to the end of the line, blanks included, and has to be one of the seated
        // players; otherwise `ok` turns false and the hand is refused.
        returned.player = match.captured(2);
        *ok = m_hand.seatOf(returned.player) && amountOf(match.captured(1), &returned.amount);
        m_hand.returned.append(returned);
        return true;
    }
    bool showed(const QString &name, const QString &cardsText)
    {
        QVector<CardCode> cards;
        // Exactly two cards, or the line fails. Showdown lines of the newer tables and summary
        // lines of both generations come through here.
        if (!ReaderText::cards(cardsText, &cards) || cards.size() != 2)
            return false;
        m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
        m_hand.markShowed(name);
        return true;
    }
    // The end both generations share; `tableSize` is the table's size when the file names it.
    bool finishHand(QString *reason, int tableSize)
    {
        if (m_hand.seats.isEmpty()) {
            *reason = QStringLiteral("it has no seats");
            return false;
        }
        // Only the summary heading sets the flag, so a hand whose text stops halfway is refused
        // instead of being imported without its result.
        if (!m_summary) {
            *reason = QStringLiteral("the hand is cut short (it has no summary)");
            return false;
        }
        int highest = 0;
        for (const ImportedHand::Seat &seat : m_hand.seats)
            highest = qMax(highest, seat.number);
        // The size in the file is raised when a seat number goes beyond it: "6-max" with a player
        // in seat 9 gives 9. With no size in the file (0), the highest seat number is all there is
        // to choose a usual size from.
        m_hand.tableSize = tableSize > 0 ? qMax(tableSize, highest) : ReaderText::usualTableSize(highest);
        ReaderText::takeAnte(m_hand);
        // Both generations write the pot after the room's cut.
        if (m_hand.totalPot >= 0 && m_hand.rake > 0)
            m_hand.totalPot += m_hand.rake;
        // A hand nobody contested is paid in the summary only.
        if (m_hand.collected.isEmpty())
            m_hand.collected = m_hand.summaryWon;
        // Holds for both parsers: the newer files write the street total after "to", and
        // OldHandParser adds what the player had in before it stores a raise.
        m_hand.raiseAmounts = ImportedHand::RaiseAmounts::RaiseTo;
        return true;
    }

    // What each player has put in on each street, without antes and dead blinds.
    ReaderText::StreetChips m_chips;
    // Starts before the flop, so blinds posted ahead of any street heading count as chips of that
    // street.
    int m_street = ImportedHand::Preflop;
    // Once set, a player or seat line is read for its result and no longer as a move or a seat.
    bool m_summary = false;
};

// The tables since 2019.
class NewHandParser : public WinningHand
{
public:
    using WinningHand::WinningHand;

    bool header(const QRegularExpressionMatch &match, QString *reason) override;
    bool line(const QString &text, QString *reason) override;
    bool finish(QString *reason) override { return finishHand(reason, m_tableSize); }

private:
    bool playerLine(const QString &name, QString rest, QString *reason);
    bool summaryLine(const QString &text);

    // The first line after the header has to be the table line; until it is read, no other kind is
    // tried.
    bool m_sawTable = false;
    // Set by the hole cards heading. Seats and posts are taken before it, moves after it.
    bool m_betting = false;
    // 0 when the table line gives no "N-max"; finishHand() then goes by the seats.
    int m_tableSize = 0;
    qint64 m_fees = 0; // the room's cut besides the rake ("JP Fee")
};

bool NewHandParser::header(const QRegularExpressionMatch &match, QString *reason)
{
    m_hand.number = match.captured(1);
    const QString rest = match.captured(2);
    m_hand.timeZone = match.captured(5);
    // The zone is handed on as written, so a header without one is read as local time.
    m_hand.startTime = timeOf(match.captured(3), match.captured(4), m_hand.timeZone);
    if (!m_hand.startTime.isValid()) {
        *reason = QStringLiteral("its date \"%1 %2\" does not read").arg(match.captured(3), match.captured(4));
        return false;
    }
    // 1. The game: "Holdem(No Limit)"; "Omaha(Pot Limit)" and the like are refused.
    static thread_local const QRegularExpression game(QStringLiteral("(\\w+)\\(([^()]*)\\)"));
    // The word must touch its bracket, so "Holdem(No Limit)" is found while "15 (250.00/500.00)"
    // in a tournament header is not taken for a game.
    const QRegularExpressionMatch named = game.match(rest);
    if (!named.hasMatch() || named.captured(1).compare(QLatin1String("Holdem"), Qt::CaseInsensitive) != 0
        || named.captured(2).compare(QLatin1String("No Limit"), Qt::CaseInsensitive) != 0) {
        *reason = QStringLiteral("the game is %1, not No-Limit Hold'em")
                      .arg(named.hasMatch() ? named.captured(0) : rest.left(40));
        return false;
    }
    // 2. A tournament's number and level, or the cash table's stakes.
    static thread_local const QRegularExpression tournament(QStringLiteral("Tournament #(\\d+)"));
    static thread_local const QRegularExpression level(QStringLiteral("Level (\\S+) \\(([^/()]+)/([^/()]+)\\)"));
    // Anchored at the end, where a cash header keeps its stakes: "Holdem(No Limit) - $0.02/$0.05"
    // gives $0.02 and $0.05.
    static thread_local const QRegularExpression stakes(QStringLiteral("(\\S+)/(\\S+)$"));
    const QRegularExpressionMatch tour = tournament.match(rest);
    m_hand.kind = tour.hasMatch() ? ImportedHand::Kind::Tournament : ImportedHand::Kind::Cash;
    // Empty for a cash game, since a match that failed captures nothing.
    m_hand.tournamentId = tour.captured(1);
    const QRegularExpressionMatch blinds = tour.hasMatch() ? level.match(rest) : stakes.match(rest);
    if (tour.hasMatch())
        m_hand.level = blinds.captured(1);
    // The level pattern captures the level first, so its blinds are groups 2 and 3; the stakes
    // pattern has them in 1 and 2. "Level 15 (250.00/500.00)" gives level 15 and blinds of 250.00
    // and 500.00.
    const int first = tour.hasMatch() ? 2 : 1;
    if (!blinds.hasMatch() || !amountOf(blinds.captured(first), &m_hand.smallBlind)
        || !amountOf(blinds.captured(first + 1), &m_hand.bigBlind)) {
        *reason = QStringLiteral("its header names no blinds");
        return false;
    }
    // Tournament chips are never dollars, whatever signs the header holds; a cash table counts as
    // dollars only when its header shows a dollar sign.
    m_hand.currency = tour.hasMatch() || !rest.contains(QLatin1Char('$')) ? QStringLiteral("TC")
                                                                          : QStringLiteral("USD");
    return true;
}

bool NewHandParser::playerLine(const QString &name, QString rest, QString *reason)
{
    static const QString allInWords = QStringLiteral(" and is all-in");
    // The all-in words come off first because the patterns below are anchored at the end: "calls
    // $2.10 and is all-in" is matched as "calls $2.10".
    const bool allIn = rest.endsWith(allInWords);
    if (allIn)
        rest.chop(allInWords.size());
    static thread_local const QRegularExpression posts(
        QStringLiteral("^posts (the small blind|the big blind|dead|ante|straddle|the straddle) (\\S+)$"));
    static thread_local const QRegularExpression moves(
        QStringLiteral("^(folds|checks|calls|bets|raises|caps)(?: (\\S+))?(?: to (\\S+))?$"));
    QRegularExpressionMatch match = posts.match(rest);
    // Posts count only until the hole cards are dealt and moves only afterwards. A line that fits
    // neither goes on to the showdown and payout tests below, and is ignored if those do not match
    // either.
    if (match.hasMatch() && !m_betting) {
        const QString kind = match.captured(1);
        // Whether a forced bet of this type is already recorded for the hand, by whichever player.
        const auto posted = [this](ForcedBet::Type type) {
            return std::any_of(m_hand.forcedBets.begin(), m_hand.forcedBets.end(),
                               [type](const ForcedBet &b) { return b.type == type; });
        };
        // The file uses the same words for a blind in turn and one out of turn, so the order
        // decides. The first "posts the big blind" is the big blind and a second one an extra
        // blind; a second small blind is a dead blind, which stays out of the street's chips. Ante
        // is what remains when no test below applies.
        ForcedBet::Type type = ForcedBet::Ante;
        if (kind == QLatin1String("the small blind"))
            type = posted(ForcedBet::SmallBlind) ? ForcedBet::DeadBlind : ForcedBet::SmallBlind;
        else if (kind == QLatin1String("the big blind"))
            type = posted(ForcedBet::BigBlind) ? ForcedBet::ExtraBlind : ForcedBet::BigBlind;
        else if (kind == QLatin1String("dead"))
            type = ForcedBet::DeadBlind;
        else if (kind.endsWith(QLatin1String("straddle")))
            type = ForcedBet::Straddle;
        qint64 amount = 0;
        if (!amountOf(match.captured(2), &amount))
            return false;
        post(name, type, amount, allIn);
        return true;
    }
    match = moves.match(rest);
    if (match.hasMatch() && m_betting) {
        const QString verb = match.captured(1);
        // The reason is set here so that line() keeps it instead of its general one.
        if (verb == QLatin1String("caps")) {
            *reason =
                QStringLiteral("%1 caps the betting: a capped game, which the rules engine does not play").arg(name);
            return false;
        }
        Action action;
        action.street = m_street;
        action.player = name;
        action.allIn = allIn;
        action.type = verb == QLatin1String("folds")    ? Action::Fold
                      : verb == QLatin1String("checks") ? Action::Check
                      : verb == QLatin1String("calls")  ? Action::Call
                      : verb == QLatin1String("bets")   ? Action::Bet
                                                        : Action::Raise;
        // For "raises $0.10 to $0.25" the record needs $0.25, the street total in the third group.
        // Calls and bets have their amount in the second.
        const QString amountText = action.type == Action::Raise ? match.captured(3) : match.captured(2);
        if (action.type != Action::Fold && action.type != Action::Check && !amountOf(amountText, &action.amount))
            return false;
        move(action);
        return true;
    }
    // The length is the bracket's position less 5, which keeps the bracket itself: in "shows [7d
    // 8h]" it stands at 12, so 7 characters are taken from position 6, giving "[7d 8h]".
    if (rest.startsWith(QLatin1String("shows ")))
        return showed(name, rest.mid(6, rest.indexOf(QLatin1Char(']')) - 5));
    if (rest.startsWith(QLatin1String("mucks"))) {
        m_hand.markMucked(name);
        return true;
    }
    static thread_local const QRegularExpression collected(
        QStringLiteral("^collected (\\S+) from (?:main |side )?pot"));
    match = collected.match(rest);
    // A player who wins the main pot and a side pot gets one entry for each line.
    if (match.hasMatch()) {
        ImportedHand::Collected entry;
        entry.player = name;
        if (!amountOf(match.captured(1), &entry.amount))
            return false;
        m_hand.collected.append(entry);
    }
    return true; // "does not show", time-outs, chat: nothing that changes the hand
}

bool NewHandParser::summaryLine(const QString &text)
{
    // "Total pot $1.19 | Rake $0.04 | JP Fee $0.02"
    static thread_local const QRegularExpression totals(
        QStringLiteral("^Total pot (\\S+)(?: \\| Rake (\\S+))?(?: \\| JP Fee (\\S+))?"));
    QRegularExpressionMatch match = totals.match(text);
    if (match.hasMatch()) {
        qint64 rake = 0;
        const bool ok = amountOf(match.captured(1), &m_hand.totalPot)
                        && (match.captured(2).isEmpty() || amountOf(match.captured(2), &rake))
                        && (match.captured(3).isEmpty() || amountOf(match.captured(3), &m_fees));
        // The fee is counted as rake. With "Total pot $1.19 | Rake $0.04 | JP Fee $0.02" the rake
        // becomes 0.06, and finishHand() adds it to the pot for 1.25. Parts the line leaves out
        // count as 0.
        m_hand.rake = rake + m_fees;
        return ok;
    }
    if (text.startsWith(QLatin1String("Board ")))
        return ReaderText::cards(text.mid(6), &m_hand.board);
    if (!text.startsWith(QLatin1String("Seat ")))
        return true;
    // "Seat 9: Player8 showed [7d 8h] and won $0.17 with ..", "Seat 9: X did not show and won 1585.00"
    const QString rest = text.mid(text.indexOf(QLatin1String(": ")) + 2);
    // Looked up among the seated names because a name may hold blanks, so the first blank does not
    // mark its end.
    const QString name = ReaderText::nameAtStart(rest, ReaderText::seatNames(m_hand), QStringLiteral(" "));
    if (name.isEmpty())
        return true;
    static thread_local const QRegularExpression won(QStringLiteral(" won (\\S+)"));
    // The search starts behind the name, so a player whose own name contains " won " is not
    // mistaken for a winner.
    match = won.match(rest, name.size());
    if (match.hasMatch()) {
        ImportedHand::Collected entry;
        entry.player = name;
        if (!amountOf(match.captured(1), &entry.amount))
            return false;
        // Kept apart from the "collected" lines; finishHand() pays the hand from here only when
        // there were none of those.
        m_hand.summaryWon.append(entry);
    }
    static thread_local const QRegularExpression shown(QStringLiteral(" showed (\\[[^\\]]*\\])"));
    match = shown.match(rest, name.size());
    // A seat line that shows no cards is fine; one that shows them must hold two that read.
    return !match.hasMatch() || showed(name, match.captured(1));
}

bool NewHandParser::line(const QString &text, QString *reason)
{
    bool ok = true;
    static thread_local const QRegularExpression table(
        QStringLiteral("^(.*?)\\s*(?:(\\d+)-max\\s+)?Seat #(\\d+) is the button"));
    static thread_local const QRegularExpression seat(
        QStringLiteral("^Seat (\\d+): (.+) \\(([^()]+)\\)( is sitting out)?$"));
    static thread_local const QRegularExpression dealt(QStringLiteral("^Dealt to (.+) (\\[[^\\]]*\\])$"));
    QRegularExpressionMatch match;
    if (m_summary) {
        ok = summaryLine(text);
    } else if (!m_sawTable) {
        match = table.match(text);
        ok = match.hasMatch();
        QString name = match.captured(1);
        // "Table '" is 7 characters and the closing quote 1, hence the 8: "Table 'Reims'" has 13,
        // so 5 are taken from position 7. A name without this wrapping is kept whole.
        if (name.startsWith(QLatin1String("Table '")) && name.endsWith(QLatin1Char('\'')))
            name = name.mid(7, name.size() - 8);
        m_hand.tableName = name;
        m_tableSize = match.captured(2).toInt();
        m_hand.buttonSeat = match.captured(3).toInt();
        // A first line that is not a table line refuses the hand.
        m_sawTable = ok;
    } else if (!m_betting && (match = seat.match(text)).hasMatch()) {
        ImportedHand::Seat entry;
        entry.number = match.captured(1).toInt();
        entry.name = match.captured(2);
        // Kept for cash games only: in a tournament an absent player is still dealt in and still
        // pays blinds and antes.
        entry.sittingOut = !match.captured(4).isEmpty() && m_hand.kind == ImportedHand::Kind::Cash;
        // Names must be unique because chips, cards and payouts are all looked up by name. The
        // test has to run before the append, or the seat would find itself.
        ok = amountOf(match.captured(3), &entry.stack) && !m_hand.seatOf(entry.name)
             && m_hand.seats.size() < ImportedHand::MostSeats;
        m_hand.seats.append(entry);
    } else if (text.startsWith(QLatin1String("*** "))) {
        if (text.startsWith(QLatin1String("*** HOLE CARDS ***"))) {
            m_betting = true;
        } else if (text.startsWith(QLatin1String("*** SUMMARY ***"))) {
            m_summary = true;
        } else {
            // The result is not needed: a heading that is no street, such as a showdown's, leaves
            // `ok` true and is passed over.
            street(text, &ok);
        }
    } else if (uncalledBet(text, &ok)) { // the chips given back, taken as it read them
    } else if ((match = dealt.match(text)).hasMatch()) {
        QVector<CardCode> cards;
        // The name must be seated and the cards exactly two, even on a later "Dealt to" line that
        // no longer changes the hero.
        ok = m_hand.seatOf(match.captured(1)) && ReaderText::cards(match.captured(2), &cards) && cards.size() == 2;
        if (ok && m_hand.hero.isEmpty()) {
            m_hand.hero = match.captured(1);
            m_hand.holeCards.insert(m_hand.hero, {cards.at(0), cards.at(1)});
        }
    } else {
        const QString name = ReaderText::nameAtStart(text, ReaderText::seatNames(m_hand), QStringLiteral(" "));
        if (!name.isEmpty()) {
            ok = playerLine(name, text.mid(name.size() + 1), reason);
            // playerLine() has given a reason of its own, which the general one below would
            // overwrite.
            if (!ok && !reason->isEmpty())
                return false;
        }
    }
    if (!ok)
        *reason = QStringLiteral("the line \"%1\" does not read").arg(text.left(80));
    return ok;
}

// The tables before 2019.
class OldHandParser : public WinningHand
{
public:
    using WinningHand::WinningHand;

    bool header(const QRegularExpressionMatch &match, QString *reason) override;
    bool line(const QString &text, QString *reason) override;
    bool finish(QString *reason) override;

private:
    bool gameLine(const QString &text, QString *reason);
    bool playerLine(const QString &name, const QString &rest, QString *reason);
    bool summaryLine(const QString &text);

    QString m_description; // the table's words in the "Game ID" line
    // 0 until the "Game ID" line names a size.
    int m_tableSize = 0;
    // Face-up cards by player, one from each "received card" line, gathered until finish() looks
    // for a pair.
    QHash<QString, QVector<CardCode>> m_received;
    QSet<QString> m_dealt; // "received a card", "received card: [..]"
};

bool OldHandParser::header(const QRegularExpressionMatch &match, QString *reason)
{
    // These files name no zone, so the empty one makes it local time.
    m_hand.startTime = timeOf(match.captured(1), match.captured(2), QString());
    if (!m_hand.startTime.isValid()) {
        *reason = QStringLiteral("its date \"%1 %2\" does not read").arg(match.captured(1), match.captured(2));
        return false;
    }
    return true;
}

bool OldHandParser::gameLine(const QString &text, QString *reason)
{
    // "Game ID: 698347374 0.01/0.02 (PRR) Bahamut (Short) - 2 (Hold'em)", "Game ID: 270567990173
    // 10/20 PMS_27056799 (Hold'em) 8-max"
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^Game ID: (\\d+) ([^/ ]+)/(\\S+)\\s*(.*)\\(([^()]*)\\)\\s*(?:(\\d+)-max)?$"));
    // The description group is greedy, so the last pair of brackets is the game. In the first
    // example above, "(PRR) Bahamut (Short) - 2" is the description and "Hold'em" the game; in the
    // second, the trailing "8-max" gives the size.
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    m_hand.number = match.captured(1);
    // Setting a reason makes line() report the game; the failures without one get the general
    // "does not read".
    if (match.captured(5) != QLatin1String("Hold'em")) {
        *reason = QStringLiteral("the game is %1, not No-Limit Hold'em").arg(match.captured(5));
        return false;
    }
    m_description = match.captured(4).trimmed();
    m_hand.tableName = m_description;
    // Three places are tried in turn: the "N-max" after the game, one inside the description, then
    // the word "Heads-up" for 2. A missing capture converts to 0, which sends the search on and in
    // the end leaves the size to finishHand().
    m_tableSize = match.captured(6).toInt();
    static thread_local const QRegularExpression size(QStringLiteral("\\b(\\d+)-max\\b"),
                                                      QRegularExpression::CaseInsensitiveOption);
    if (m_tableSize == 0)
        m_tableSize = size.match(m_description).captured(1).toInt();
    if (m_tableSize == 0 && m_description.contains(QLatin1String("Heads-up"), Qt::CaseInsensitive))
        m_tableSize = 2;
    return amountOf(match.captured(2), &m_hand.smallBlind) && amountOf(match.captured(3), &m_hand.bigBlind);
}

bool OldHandParser::playerLine(const QString &name, const QString &rest, QString *reason)
{
    // Every amount in brackets: "has small blind (50)", "raises (2660)", "received card: [10d]".
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^(.*?)\\s*(?:\\(([^()]*)\\)|: \\[([^\\]]*)\\])?\\.?$"));
    // Apart from the verb, which may be empty, every part is optional, so a match needs no test.
    // "has small blind (50)" gives the verb "has small blind" and 50; "received card: [10d]" gives
    // "received card" and 10d; a closing full stop is dropped.
    const QRegularExpressionMatch match = pattern.match(rest);
    const QString verb = match.captured(1);
    qint64 amount = 0;
    const bool hasAmount = !match.captured(2).isEmpty();
    if (hasAmount && !amountOf(match.captured(2), &amount))
        return false;
    static const QHash<QString, ForcedBet::Type> posts{{QStringLiteral("has small blind"), ForcedBet::SmallBlind},
                                                       {QStringLiteral("has big blind"), ForcedBet::BigBlind},
                                                       {QStringLiteral("ante"), ForcedBet::Ante},
                                                       {QStringLiteral("posts ante"), ForcedBet::Ante},
                                                       {QStringLiteral("straddle"), ForcedBet::Straddle},
                                                       {QStringLiteral("posts"), ForcedBet::ExtraBlind}};
    // "allin" is listed so that it is found as a move; its Raise is never used, because that verb
    // is handled before the type is looked up.
    static const QHash<QString, Action::Type> moves{
        {QStringLiteral("folds"), Action::Fold},   {QStringLiteral("checks"), Action::Check},
        {QStringLiteral("calls"), Action::Call},   {QStringLiteral("bets"), Action::Bet},
        {QStringLiteral("raises"), Action::Raise}, {QStringLiteral("allin"), Action::Raise}};
    // Tested only where it matters: posts and moves of an unseated name refuse the hand, while its
    // other lines, such as "wait BB", pass.
    const bool seated = m_hand.seatOf(name) != nullptr;
    if (posts.contains(verb) && hasAmount) {
        // With a big blind of 10, "posts (10)" stays an extra blind and counts among the street's
        // chips; "posts (5)" and "posts (15)" become dead blinds and do not.
        ForcedBet::Type type = posts.value(verb);
        // "posts (10)": a big blind out of turn; less or more than the big blind, a dead blind.
        if (type == ForcedBet::ExtraBlind && amount != m_hand.bigBlind)
            type = ForcedBet::DeadBlind;
        if (!seated) {
            *reason = QStringLiteral("a player who has no seat (\"%1\") posts a blind").arg(name);
            return false;
        }
        // The older files do not mark a post as all-in, so it is worked out from the hand as it
        // stands before this post is added.
        post(name, type, amount, ReaderText::postTakesAll(m_hand, name, amount));
        return true;
    }
    if (moves.contains(verb)) {
        if (!seated) {
            *reason = QStringLiteral("a player who has no seat (\"%1\") moves").arg(name);
            return false;
        }
        // The amount is what the move adds: a raise's street total is what he had in and it.
        Action action;
        if (verb == QLatin1String("allin")) {
            // "allin" does not say whether it is a call, a bet or a raise, so the action comes
            // from putting(), which is given the chips added. It is appended directly, without
            // move(), so take() is not called for it.
            action = m_chips.putting(name, amount, m_street);
            action.allIn = true;
            m_hand.actions.append(action);
            return true;
        }
        action.street = m_street;
        action.player = name;
        action.type = moves.value(verb);
        // A big blind of 100 who "raises (260)" has 360 in, and 360 is stored. The chips have to
        // be read before move() changes them.
        action.amount = action.type == Action::Raise ? m_chips.in(m_street, name) + amount : amount;
        move(action);
        return true;
    }
    // Covers "received a card" and "received card: [..]" alike. finish() seats out the players
    // missing from this set, unless the set is empty because the file tells of no deal at all.
    if (verb.startsWith(QLatin1String("received")) && seated)
        m_dealt.insert(name);
    if (verb == QLatin1String("received card") && seated) {
        QVector<CardCode> card;
        if (!ReaderText::cards(match.captured(3), &card) || card.size() != 1)
            return false;
        // Each line deals a single card, so two lines make a hand.
        m_received[name].append(card.first());
    }
    return true; // "received a card.", "mucks cards", "is timed out.", "wait BB"
}

bool OldHandParser::summaryLine(const QString &text)
{
    // "Pot: 490", "Pot: 0.17. Rake 0"
    static thread_local const QRegularExpression pot(
        QStringLiteral("^Pot: ([\\d.,]*\\d)\\.?(?:\\s*Rake ([\\d.,]*\\d))?"));
    // Each amount must end in a digit, which keeps the sentence's full stop out of it: "Pot: 0.17.
    // Rake 0" gives 0.17 and 0.
    QRegularExpressionMatch match = pot.match(text);
    if (match.hasMatch())
        return amountOf(match.captured(1), &m_hand.totalPot)
               && (match.captured(2).isEmpty() || amountOf(match.captured(2), &m_hand.rake));
    if (text.startsWith(QLatin1String("Board: ")))
        return ReaderText::cards(text.mid(7), &m_hand.board);
    // "*Player X mucks (does not show cards). Bets: 110. Collects: 490. Wins: 380.", "Player X
    // shows: One pair of 9s [Kd Qh]. Bets: 1500. Collects: 0. Loses: 1500."
    const int start = text.startsWith(QLatin1String("*Player "))  ? 8
                      : text.startsWith(QLatin1String("Player ")) ? 7
                                                                  : -1;
    if (start < 0)
        return true;
    // The offsets are the lengths of "*Player " and "Player ", so the text now starts at the name.
    const QString rest = text.mid(start);
    const QString name = ReaderText::nameAtStart(rest, ReaderText::seatNames(m_hand), QStringLiteral(" "));
    if (name.isEmpty())
        return true;
    static thread_local const QRegularExpression collects(QStringLiteral("Collects: ([\\d.,]*\\d)"));
    // "Collects" is the whole payout and the figure to record; "Wins" is net of the player's own
    // bets: 490 less 110 is 380.
    match = collects.match(rest);
    ImportedHand::Collected entry;
    entry.player = name;
    // A summary line of a seated player has to state what he collects, even if it is 0; without
    // that the hand is refused.
    if (!match.hasMatch() || !amountOf(match.captured(1), &entry.amount))
        return false;
    // Losers have "Collects: 0" and get no entry. This parser fills no "collected" list, so
    // finishHand() takes the payouts from here.
    if (entry.amount > 0)
        m_hand.summaryWon.append(entry);
    static thread_local const QRegularExpression shown(QStringLiteral("^ shows:[^\\[]*(\\[[^\\]]*\\])"));
    // Cut behind the name so that the pattern's start anchor falls right after it; the words
    // between "shows:" and the bracket, such as "One pair of 9s", are skipped.
    match = shown.match(rest.mid(name.size()));
    return !match.hasMatch() || showed(name, match.captured(1));
}

bool OldHandParser::line(const QString &text, QString *reason)
{
    bool ok = true;
    static thread_local const QRegularExpression button(QStringLiteral("^Seat (\\d+) is the button$"));
    static thread_local const QRegularExpression seat(QStringLiteral("^Seat (\\d+): (.+) \\(([^()]+)\\)\\.?$"));
    QRegularExpressionMatch match;
    if (text.startsWith(QLatin1String("Game ID: "))) {
        ok = gameLine(text, reason);
        // A refusal with its own reason, such as another game, is kept; a plain failure goes on to
        // the general reason below.
        if (!ok && !reason->isEmpty())
            return false;
    } else if (m_summary) {
        ok = summaryLine(text);
    } else if (text.startsWith(QLatin1String("------ Summary ------"))) {
        m_summary = true;
    } else if ((match = button.match(text)).hasMatch()) {
        m_hand.buttonSeat = match.captured(1).toInt();
    } else if (m_hand.actions.isEmpty() && (match = seat.match(text)).hasMatch()) {
        // Seats are taken until the first move is recorded; a line of the same shape after that is
        // not a seat.
        ImportedHand::Seat entry;
        entry.number = match.captured(1).toInt();
        entry.name = match.captured(2);
        ok = amountOf(match.captured(3), &entry.stack) && !m_hand.seatOf(entry.name)
             && m_hand.seats.size() < ImportedHand::MostSeats;
        m_hand.seats.append(entry);
    } else if (street(text, &ok) || uncalledBet(text, &ok)) { // taken as they read them
    } else if (text.startsWith(QLatin1String("Player "))) {
        // A name the seats do not hold (some files write moves of a player without a name)
        // stands alone before the verb.
        const QString rest = text.mid(7);
        QString name = ReaderText::nameAtStart(rest, ReaderText::seatNames(m_hand), QStringLiteral(" "));
        if (name.isEmpty())
            name = rest.section(QLatin1Char(' '), 0, 0);
        // An unknown name followed by a move, such as "Guest folds", reaches playerLine() as
        // "Guest" and "folds" and is refused there for having no seat.
        ok = playerLine(name, rest.mid(name.size() + 1), reason);
        if (!ok && !reason->isEmpty())
            return false;
    }
    if (!ok)
        *reason = QStringLiteral("the line \"%1\" does not read").arg(text.left(80));
    return ok;
}

bool OldHandParser::finish(QString *reason)
{
    // Only gameLine() sets the number, so an empty one means the hand's game and blinds were never
    // read.
    if (m_hand.number.isEmpty()) {
        *reason = QStringLiteral("it has no \"Game ID\" line");
        return false;
    }
    // The player the file deals his two cards to.
    for (auto it = m_received.constBegin(); it != m_received.constEnd(); ++it) {
        // Exactly two face-up cards make the hero, and once he is set no other player replaces
        // him.
        if (it.value().size() == 2 && m_hand.hero.isEmpty()) {
            m_hand.hero = it.key();
            m_hand.holeCards.insert(it.key(), {it.value().at(0), it.value().at(1)});
        }
    }
    // A seated player the file deals no card to sits out (he waits for the big blind).
    for (ImportedHand::Seat &seat : m_hand.seats)
        seat.sittingOut = !m_dealt.isEmpty() && !m_dealt.contains(seat.name);
    // A tournament names its table ("..., Table 5"), or else plays without cents.
    static thread_local const QRegularExpression table(QStringLiteral(",\\s*Table \\d+$"));
    // One blind or stack that is not a whole multiple of 1000 in the record's units is enough for
    // `cents`. It makes the hand a cash game unless the description ends like ", Table 5", which
    // outweighs it.
    bool cents = m_hand.smallBlind % 1000 != 0 || m_hand.bigBlind % 1000 != 0;
    for (const ImportedHand::Seat &seat : m_hand.seats)
        cents = cents || seat.stack % 1000 != 0;
    const bool tournament = table.match(m_description).hasMatch() || !cents;
    m_hand.kind = tournament ? ImportedHand::Kind::Tournament : ImportedHand::Kind::Cash;
    // The letters count only as a word of their own, so a table named "PMS_27056799" is not taken
    // for play money.
    const bool playMoney = m_description.startsWith(QLatin1String("PM "))
                           || m_description.contains(QLatin1String(" PM "));
    m_hand.currency = tournament || playMoney ? QStringLiteral("TC") : QStringLiteral("USD");
    return finishHand(reason, m_tableSize);
}

} // namespace

bool WinningReader::recognises(const QString &text) const
{
    const QStringList lines = ReaderText::firstLines(text, 2);
    if (lines.isEmpty())
        return false;
    // The newer header is distinctive enough to decide alone.
    if (newHeader().match(lines.first()).hasMatch())
        return true;
    // The older first line is just a date, so the "Game ID" line must follow at once before the
    // file is claimed.
    return lines.size() == 2 && oldHeader().match(lines.first()).hasMatch()
           && lines.at(1).startsWith(QLatin1String("Game ID: "));
}

RoomReading WinningReader::read(const QString &text) const
{
    const QStringList lines = ReaderText::firstLines(text, 1);
    HandByHand::Format format;
    // The first line settles the generation for the whole file, and the pattern that matched it is
    // also the one that starts each hand. Anything but the older header goes to the newer parser.
    if (!lines.isEmpty() && oldHeader().match(lines.first()).hasMatch())
        format.start = HandByHand::startAt<OldHandParser>(oldHeader());
    else
        format.start = HandByHand::startAt<NewHandParser>(newHeader());
    return HandByHand::read(text, format);
}
