#include "BovadaReader.h"

#include "HandByHand.h"
#include "ReaderText.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <memory>

// The patterns are kept per thread: a pattern object is reentrant only, and files are read on
// several threads at once.
namespace {

using Action = ImportedHand::Action;
using ForcedBet = ImportedHand::ForcedBet;

const QRegularExpression &headerPattern()
{
    // "<room> Hand #<number>[:] <game words> - 2021-03-11 22:58:57[ UTC]"; the table is named
    // "TBL#.." or "Zone Poker ID#..".
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^(.+?) Hand #(\\d+):?\\s+(.*(?:TBL#|Zone Poker ID#).*?)\\s*-\\s*(\\d{4}-\\d{2}-\\d{2}) "
                       "(\\d{1,2}:\\d{2}:\\d{2})(?:\\s+([A-Za-z]{2,5}))?$"));
    return pattern;
}

// The file's own player is marked "[ME]" after his place; lines write it with one blank or two.
const QString &meMark()
{
    static const QString mark = QStringLiteral(" [ME]");
    return mark;
}

QString plainName(const QString &written)
{
    QString name = written.simplified();
    if (name.endsWith(meMark()))
        name.chop(meMark().size());
    return name;
}

bool amountOf(const QString &text, qint64 *out)
{
    return ReaderText::amount(text, out);
}

// The game words of the header, without the table's and the tournament's numbers.
QString gameWords(QString rest)
{
    static thread_local const QRegularExpression numbers(
        QStringLiteral("(?:TBL#\\S+|Zone Poker ID#\\S+|Tournament #\\S+|\\[MVS\\]|-?\\s*Level .*$|ZonePoker|,)"));
    return rest.replace(numbers, QStringLiteral(" ")).simplified();
}

// One hand's lines, read in order as HandByHand hands them over.
class HandParser : public HandByHand::HeaderedHandLines
{
public:
    using HeaderedHandLines::HeaderedHandLines;

    bool header(const QRegularExpressionMatch &match, QString *reason) override;
    bool line(const QString &text, QString *reason) override;
    bool finish(QString *reason) override;

private:
    enum Section { Seating, Betting, Summary };

    bool seat(const QString &text);
    bool playerLine(const QString &name, bool me, const QString &rest, QString *reason);
    bool post(const QString &name, const QString &rest);
    bool move(const QString &name, const QString &rest);
    bool street(const QString &text);
    bool summaryLine(const QString &text);
    bool stakes(const QString &text);

    Section m_section = Seating;
    int m_street = ImportedHand::Preflop;
    ReaderText::StreetChips m_chips;
    int m_dealerSpot = 0;             // "Set dealer [5]"
    QSet<QString> m_satOut;           // a sit-out line before the cards were dealt
    QSet<QString> m_inHand;           // posted or moved
    QVector<CardCode> m_summaryBoard; // "Board [..]"
    bool m_stakesWritten = false;     // the header or "Table Info" names the blinds
    bool m_seatsInOrder = true;       // the seat numbers rise in listing order
    QString m_previousLine;
};

bool HandParser::header(const QRegularExpressionMatch &match, QString *reason)
{
    m_hand.room = match.captured(1).trimmed();
    m_hand.number = match.captured(2);
    const QString rest = match.captured(3);

    // 1. The game: hold'em without a limit word other than "No Limit" (tournament headers may
    //    name their speed instead: "Turbo- Level 7").
    const bool holdem = rest.contains(QLatin1String("HOLDEM"), Qt::CaseInsensitive)
                        && !rest.contains(QLatin1String("OMAHA"), Qt::CaseInsensitive);
    const bool otherLimit = rest.contains(QLatin1String("Fixed Limit"), Qt::CaseInsensitive)
                            || rest.contains(QLatin1String("Pot Limit"), Qt::CaseInsensitive);
    if (!holdem || otherLimit) {
        *reason = QStringLiteral("the game is %1, not No-Limit Hold'em").arg(gameWords(rest));
        return false;
    }
    m_hand.game = ImportedHand::noLimitHoldem();

    // 2. A tournament names itself, its level and its blinds.
    static thread_local const QRegularExpression tournament(QStringLiteral("Tournament #(\\S+)"));
    static thread_local const QRegularExpression level(QStringLiteral("Level (\\S+) \\(([\\d,.]+)/([\\d,.]+)\\)"));
    const QRegularExpressionMatch tour = tournament.match(rest);
    m_hand.kind = tour.hasMatch() ? ImportedHand::Kind::Tournament : ImportedHand::Kind::Cash;
    m_hand.tournamentId = tour.captured(1);
    m_hand.currency = QStringLiteral("TC"); // a cash table's stacks name its currency
    const QRegularExpressionMatch blinds = level.match(rest);
    if (blinds.hasMatch()) {
        m_hand.level = blinds.captured(1);
        m_stakesWritten = amountOf(blinds.captured(2), &m_hand.smallBlind)
                          && amountOf(blinds.captured(3), &m_hand.bigBlind);
    }
    static thread_local const QRegularExpression table(QStringLiteral("(?:TBL#|Zone Poker ID#)(\\d+)"));
    m_hand.tableName = table.match(rest).captured(1);

    // 3. The date and time, in UTC when the header says so (older files name no zone).
    const QDate date = QDate::fromString(match.captured(4), QStringLiteral("yyyy-MM-dd"));
    const QTime clock = QTime::fromString(match.captured(5), QStringLiteral("H:mm:ss"));
    m_hand.timeZone = match.captured(6);
    m_hand.startTime = m_hand.timeZone.compare(QLatin1String("UTC"), Qt::CaseInsensitive) == 0
                           ? QDateTime(date, clock, Qt::UTC)
                           : QDateTime(date, clock, Qt::LocalTime);
    if (!m_hand.startTime.isValid()) {
        *reason = QStringLiteral("its date \"%1 %2\" does not read").arg(match.captured(4), match.captured(5));
        return false;
    }
    return true;
}

bool HandParser::stakes(const QString &text)
{
    // "Table Info: Version: 1, Type: MVS, Stakes: $0.25-$0.50, Table: .."
    static thread_local const QRegularExpression pattern(QStringLiteral("Stakes: ([^,\\s]+)-([^,\\s]+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return true;
    m_stakesWritten = amountOf(match.captured(1), &m_hand.smallBlind) && amountOf(match.captured(2), &m_hand.bigBlind);
    return m_stakesWritten;
}

bool HandParser::seat(const QString &text)
{
    static thread_local const QRegularExpression pattern(QStringLiteral("^Seat (\\d+): (.+) \\(([^ ()]+) in chips\\)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || m_hand.seats.size() >= ImportedHand::MostSeats)
        return false;
    ImportedHand::Seat seat;
    seat.number = match.captured(1).toInt();
    seat.name = plainName(match.captured(2));
    if (match.captured(2).simplified().endsWith(meMark()))
        m_hand.hero = seat.name; // until the cards show whether he was dealt in
    if (!amountOf(match.captured(3), &seat.stack) || m_hand.seatOf(seat.name))
        return false;
    static const QList<QPair<QChar, QString>> signs{{QLatin1Char('$'), QStringLiteral("USD")},
                                                    {QChar(0x20AC), QStringLiteral("EUR")},
                                                    {QChar(0x00A3), QStringLiteral("GBP")}};
    for (const auto &sign : signs) {
        if (m_hand.kind == ImportedHand::Kind::Cash && match.captured(3).contains(sign.first))
            m_hand.currency = sign.second;
    }
    if (!m_hand.seats.isEmpty() && seat.number <= m_hand.seats.last().number)
        m_seatsInOrder = false;
    m_hand.seats.append(seat);
    return true;
}

bool HandParser::post(const QString &name, const QString &rest)
{
    // "Small Blind $0.25", "Ante/Small blind 100", "Big blind/Bring in $8", "Ante chip 15",
    // "Posts chip $8" (a big blind out of turn), "Posts dead chip $0.35" (small and big at once).
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^(Ante/Small blind|Small blind|Big blind/Bring in|Big blind|Ante chip|Posts dead chip|"
                       "Posts chip) (\\S+)$"),
        QRegularExpression::CaseInsensitiveOption);
    static thread_local const QRegularExpression allIn(QStringLiteral("^All-in (\\S+)$"),
                                                       QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch match = pattern.match(rest);
    QString kind = match.captured(1).toLower();
    if (!match.hasMatch()) {
        // While the antes go round, the ante of a player who has none yet; else the blind of
        // his place.
        match = allIn.match(rest);
        const auto postedBefore = [this, &name](bool antes) {
            return std::any_of(m_hand.forcedBets.begin(), m_hand.forcedBets.end(), [&](const ForcedBet &b) {
                return antes ? b.type == ForcedBet::Ante && b.player == name : b.type != ForcedBet::Ante;
            });
        };
        const bool antesGoingRound = !m_hand.forcedBets.isEmpty() && !postedBefore(false) && !postedBefore(true);
        kind = antesGoingRound                        ? QStringLiteral("ante chip")
               : name == QLatin1String("Small Blind") ? QStringLiteral("small blind")
               : name == QLatin1String("Big Blind")   ? QStringLiteral("big blind")
                                                      : QStringLiteral("ante chip");
    }
    if (!match.hasMatch())
        return false;
    ForcedBet bet;
    bet.player = name;
    if (!amountOf(match.captured(match.lastCapturedIndex()), &bet.amount))
        return false;
    const auto posted = [this](ForcedBet::Type type) {
        return std::any_of(m_hand.forcedBets.begin(), m_hand.forcedBets.end(),
                           [type](const ForcedBet &b) { return b.type == type; });
    };
    if (kind.contains(QLatin1String("small")))
        bet.type = posted(ForcedBet::SmallBlind) ? ForcedBet::DeadBlind : ForcedBet::SmallBlind;
    else if (kind.startsWith(QLatin1String("big")))
        bet.type = posted(ForcedBet::BigBlind) ? ForcedBet::ExtraBlind : ForcedBet::BigBlind;
    else if (kind == QLatin1String("ante chip"))
        bet.type = ForcedBet::Ante;
    else if (kind == QLatin1String("posts dead chip"))
        bet.type = ForcedBet::DeadBlind;
    else
        bet.type = ForcedBet::ExtraBlind;
    bet.allIn = rest.startsWith(QLatin1String("All-in"), Qt::CaseInsensitive)
                || ReaderText::postTakesAll(m_hand, name, bet.amount);
    if (bet.type == ForcedBet::SmallBlind && !m_stakesWritten)
        m_hand.smallBlind = bet.amount;
    if (bet.type == ForcedBet::BigBlind && !m_stakesWritten)
        m_hand.bigBlind = bet.amount;
    if (bet.type != ForcedBet::Ante)
        m_chips.of(m_street, name) += bet.amount;
    m_hand.forcedBets.append(bet);
    m_inHand.insert(name);
    return true;
}

bool HandParser::move(const QString &name, const QString &rest)
{
    // The verb, a remark in brackets ("Folds(timeout)", "All-in(raise)", "Bets chip
    // info(timeout)"), then the amounts: "$1.25", "$33.92 to $35.42".
    static thread_local const QRegularExpression pattern(
        QStringLiteral(
            "^(Folds?|Checks?|Calls?|Bets?|Raises?|All-in)(?:\\s*chip info)?\\s*(?:\\(([^)]*)\\))?\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(rest);
    if (!match.hasMatch())
        return false;
    const QString verb = match.captured(1).toLower();
    const QString remark = match.captured(2).toLower();
    const QString amounts = match.captured(3);
    m_inHand.insert(name);
    Action action;
    action.street = m_street;
    action.player = name;
    if (verb.startsWith(QLatin1String("fold"))) {
        // "Folds & Shows [Ah Kd]"
        QVector<CardCode> cards;
        const int bracket = amounts.indexOf(QLatin1Char('['));
        if (bracket >= 0
            && ReaderText::cards(amounts.mid(bracket, amounts.indexOf(QLatin1Char(']')) - bracket + 1), &cards)
            && cards.size() == 2)
            m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
        action.type = Action::Fold;
        m_hand.actions.append(action);
        return true;
    }
    if (verb.startsWith(QLatin1String("check"))) {
        action.type = Action::Check;
        m_hand.actions.append(action);
        return true;
    }
    // "X to Y": Y is the street total; alone, a raise's amount is its street total too.
    const int to = amounts.indexOf(QLatin1String(" to "), 0, Qt::CaseInsensitive);
    qint64 first = 0;
    qint64 total = 0;
    if (!amountOf(to < 0 ? amounts : amounts.left(to), &first) || (to >= 0 && !amountOf(amounts.mid(to + 4), &total)))
        return false;
    if (verb == QLatin1String("all-in") && !remark.startsWith(QLatin1String("raise"))) {
        action = m_chips.putting(name, first, m_street);
        action.allIn = true;
        m_hand.actions.append(action);
        return true;
    }
    if (verb.startsWith(QLatin1String("call"))) {
        action.type = Action::Call;
        action.amount = first;
    } else if (verb.startsWith(QLatin1String("bet"))) {
        action.type = Action::Bet;
        action.amount = first;
    } else {
        action.type = Action::Raise;
        action.amount = to < 0 ? first : total;
        action.allIn = verb == QLatin1String("all-in");
    }
    m_chips.take(action);
    m_hand.actions.append(action);
    return true;
}

bool HandParser::street(const QString &text)
{
    // "*** FLOP *** [7d Kh 9h]", "*** TURN *** [7d Kh 9h] [Qd]"
    static thread_local const QRegularExpression pattern(QStringLiteral("^\\*\\*\\* (FLOP|TURN|RIVER) \\*\\*\\*(.*)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const QString which = match.captured(1);
    const int street = which == QLatin1String("FLOP")   ? ImportedHand::Flop
                       : which == QLatin1String("TURN") ? ImportedHand::Turn
                                                        : ImportedHand::River;
    QVector<CardCode> cards;
    if (!ReaderText::cards(match.captured(2), &cards) || cards.size() != street + 2)
        return false;
    m_hand.board = cards;
    m_street = street;
    return true;
}

bool HandParser::playerLine(const QString &name, bool me, const QString &rest, QString *reason)
{
    static thread_local const QRegularExpression moves(
        QStringLiteral("^(?:Folds?|Checks?|Calls?|Bets?|Raises?|All-in)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static thread_local const QRegularExpression posts(
        QStringLiteral("^(?:Ante/Small|Small blind|Big blind|Ante chip|Posts chip|Posts dead chip)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto cardsIn = [&rest](QVector<CardCode> *cards) {
        const int open = rest.indexOf(QLatin1Char('['));
        const int close = rest.indexOf(QLatin1Char(']'), open);
        return open >= 0 && close > open && ReaderText::cards(rest.mid(open, close - open + 1), cards);
    };
    if (rest.startsWith(QLatin1String("Set dealer"), Qt::CaseInsensitive)) {
        // "Set dealer [5]", "Set dealer/Bring in spot [1]": the table's dealer speaking.
        static thread_local const QRegularExpression spot(QStringLiteral("\\[(\\d+)\\]"));
        m_dealerSpot = spot.match(rest).captured(1).toInt();
        return true;
    }
    const bool seated = m_hand.seatOf(name) != nullptr;
    // A blind or an ante that takes a player's last chips is written "All-in 19".
    const bool allInPost = m_section == Seating && rest.startsWith(QLatin1String("All-in "), Qt::CaseInsensitive);
    if ((posts.match(rest).hasMatch() || allInPost) && m_section == Seating) {
        if (!seated) {
            *reason = QStringLiteral("%1 posts a blind but has no seat").arg(name);
            return false;
        }
        return post(name, rest);
    }
    if (moves.match(rest).hasMatch() && m_section == Betting) {
        if (!seated) {
            *reason = QStringLiteral("%1 moves but has no seat").arg(name);
            return false;
        }
        return move(name, rest);
    }
    if (!seated)
        return true; // someone joining or leaving the table
    QVector<CardCode> cards;
    if (rest.startsWith(QLatin1String("Card dealt to a spot"), Qt::CaseInsensitive)) {
        if (!cardsIn(&cards) || cards.size() != 2)
            return false;
        m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
        if (me)
            m_hand.hero = name;
        return true;
    }
    if (rest.startsWith(QLatin1String("Return uncalled portion of bet"), Qt::CaseInsensitive)) {
        ImportedHand::Returned returned;
        returned.player = name;
        if (!amountOf(rest.mid(30), &returned.amount))
            return false;
        m_hand.returned.append(returned);
        return true;
    }
    if (rest.startsWith(QLatin1String("Hand result"), Qt::CaseInsensitive)) {
        // "Hand result $207.27", "Hand Result-Side Pot 550"
        ImportedHand::Collected collected;
        collected.player = name;
        if (!amountOf(rest.section(QLatin1Char(' '), -1), &collected.amount))
            return false;
        m_hand.collected.append(collected);
        return true;
    }
    if (rest.startsWith(QLatin1String("Showdown"), Qt::CaseInsensitive)) {
        // The cards after "Showdown" are the best five, not the hole cards (dealt before).
        m_hand.markShowed(name);
        return true;
    }
    if (rest.startsWith(QLatin1String("Mucks"), Qt::CaseInsensitive)
        || rest.startsWith(QLatin1String("Does not show"), Qt::CaseInsensitive)) {
        // "Mucks [Qd Qc] (Three of a kind)", "Does not show [Js 9h] (High Card)"
        if (cardsIn(&cards) && cards.size() == 2)
            m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
        if (rest.startsWith(QLatin1String("Mucks"), Qt::CaseInsensitive))
            m_hand.markMucked(name);
        return true;
    }
    static thread_local const QRegularExpression sitOut(QStringLiteral("^(?:Sitout|Seat sit out|Sit out)"),
                                                        QRegularExpression::CaseInsensitiveOption);
    if (m_section == Seating && sitOut.match(rest).hasMatch())
        m_satOut.insert(name);
    return true; // joining, leaving, rankings, prizes, rebuys: nothing that changes the hand
}

bool HandParser::summaryLine(const QString &text)
{
    static thread_local const QRegularExpression totals(
        QStringLiteral("^Total Pot\\s*\\(([^)]+)\\)(?:\\s*\\|\\s*Rake\\s*\\(([^)]+)\\))?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch total = totals.match(text);
    if (total.hasMatch())
        return amountOf(total.captured(1), &m_hand.totalPot)
               && (total.captured(2).isEmpty() || amountOf(total.captured(2), &m_hand.rake));
    if (text.startsWith(QLatin1String("Board ")))
        return ReaderText::cards(text.mid(6), &m_summaryBoard);
    // "Seat+3: UTG+1 [ME] $219.21 with [..]", "Seat+4: Big Blind $0.75 [Does not show]"
    static thread_local const QRegularExpression won(
        QStringLiteral("^Seat[+ ]\\d+: (.+?) (\\$?\\d[\\d,]*(?:\\.\\d+)?)(?:\\s|$)"));
    const QRegularExpressionMatch match = won.match(text);
    if (match.hasMatch()) {
        const QString name = plainName(match.captured(1));
        ImportedHand::Collected entry;
        entry.player = name;
        if (m_hand.seatOf(name) && amountOf(match.captured(2), &entry.amount))
            m_hand.summaryWon.append(entry);
    }
    return true;
}

bool HandParser::line(const QString &text, QString *reason)
{
    // Some files write a player's line several times over; a player never moves twice in a
    // row, so a line just like the one before it is the same move.
    if (m_section == Betting && text == m_previousLine)
        return true;
    m_previousLine = text;
    bool ok = true;
    if (m_section == Summary) {
        ok = summaryLine(text);
    } else if (text.startsWith(QLatin1String("*** "))) {
        if (text.startsWith(QLatin1String("*** HOLE CARDS ***")))
            m_section = Betting;
        else if (text.startsWith(QLatin1String("*** SUMMARY ***")))
            m_section = Summary;
        else
            ok = street(text);
    } else if (text.startsWith(QLatin1String("Table Info:"))) {
        ok = stakes(text);
    } else if (m_section == Seating && text.startsWith(QLatin1String("Seat "))
               && text.contains(QLatin1String(" in chips"))) {
        ok = seat(text);
    } else {
        const int colon = text.indexOf(QLatin1String(" : "));
        if (colon > 0) {
            const QString written = text.left(colon).simplified();
            const QString name = plainName(written);
            ok = playerLine(name, written.endsWith(meMark()), text.mid(colon + 3).trimmed(), reason);
            if (!ok && !reason->isEmpty())
                return false;
        }
    }
    if (!ok)
        *reason = QStringLiteral("the line \"%1\" does not read").arg(text.left(80));
    return ok;
}

bool HandParser::finish(QString *reason)
{
    if (m_hand.seats.isEmpty()) {
        *reason = QStringLiteral("it has no seats");
        return false;
    }
    if (m_section != Summary) {
        *reason = QStringLiteral("the hand is cut short (it has no summary)");
        return false;
    }
    if (!m_hand.holeCards.contains(m_hand.hero))
        m_hand.hero.clear(); // marked, but not dealt in
    // 1. Seats: the format lists them in table order; the numbers of some tournaments' seats
    //    are no places at the table (they go past the table's size or come out of order), and
    //    then the listing is the order.
    int highest = 0;
    for (const ImportedHand::Seat &seat : m_hand.seats)
        highest = qMax(highest, seat.number);
    if (!m_seatsInOrder || highest > 10) {
        for (int i = 0; i < m_hand.seats.size(); ++i)
            m_hand.seats[i].number = i + 1;
        highest = int(m_hand.seats.size());
    }
    m_hand.tableSize = ReaderText::usualTableSize(highest);
    // 2. The button: the player placed "Dealer"; else the seat the dealer named, when the seats
    //    are the table's; else the seat before the small blind's (its own seat is empty).
    if (const ImportedHand::Seat *dealer = m_hand.seatOf(QStringLiteral("Dealer"))) {
        m_hand.buttonSeat = dealer->number;
    } else if (m_seatsInOrder && m_dealerSpot > 0 && highest <= 10) {
        m_hand.buttonSeat = m_dealerSpot;
    } else {
        const ImportedHand::Seat *small = m_hand.seatOf(QStringLiteral("Small Blind"));
        const ImportedHand::Seat *big = m_hand.seatOf(QStringLiteral("Big Blind"));
        const ImportedHand::Seat *first = small ? small : big;
        if (!first) {
            *reason = QStringLiteral("the button's seat is not written");
            return false;
        }
        const int index = int(first - m_hand.seats.constData());
        m_hand.buttonSeat =
            m_hand.seats.at((index + m_hand.seats.size() - (small ? 1 : 2)) % m_hand.seats.size()).number;
    }
    // 3. Blinds: the header's, the table's or else what the blinds posted.
    if (m_hand.bigBlind <= 0) {
        *reason = QStringLiteral("nobody posts the big blind and the file names no stakes");
        return false;
    }
    ReaderText::takeAnte(m_hand);
    // 4. A player who sat out before the cards and neither posted nor moved was not dealt in.
    for (ImportedHand::Seat &seat : m_hand.seats)
        seat.sittingOut = m_satOut.contains(seat.name) && !m_inHand.contains(seat.name)
                          && !m_hand.holeCards.contains(seat.name);
    // 5. The board as the summary has it when the streets were not all written.
    if (m_summaryBoard.size() > m_hand.board.size())
        m_hand.board = m_summaryBoard;
    // 6. The rake: the file writes it, or else what the pot paid less than it held.
    if (m_hand.rake < 0 && m_hand.totalPot >= 0) {
        qint64 paid = 0;
        for (const ImportedHand::Collected &collected : m_hand.collected)
            paid += collected.amount;
        if (paid <= m_hand.totalPot)
            m_hand.rake = m_hand.totalPot - paid;
    }
    m_hand.raiseAmounts = ImportedHand::RaiseAmounts::RaiseTo;
    return true;
}

} // namespace

bool BovadaReader::recognises(const QString &text) const
{
    return ReaderText::anyFirstLine(text, 3,
                                    [](const QString &line) { return headerPattern().match(line).hasMatch(); });
}

RoomReading BovadaReader::read(const QString &text) const
{
    HandByHand::Format format;
    format.start = HandByHand::startAt<HandParser>(headerPattern());
    return HandByHand::read(text, format);
}
