/*
 * Turns hand histories in the PokerStars format into ImportedHand records, including those of
 * other rooms that write the same kind of header. header() takes the game, stakes and date from
 * the first line; line() then sends each further line to the table, seat, street or player
 * methods, depending on its text and the section reached. Seats have to come before player lines,
 * because names are recognised by comparing them with the seats. After the summary marker, lines
 * are read only for totals, winnings and mucked cards. finish() refuses a hand without table,
 * seats or summary.
 */
#include "PokerStarsReader.h"

#include "HandByHand.h"
#include "ReaderText.h"

#include <QRegularExpression>
#include <QTimeZone>

// The patterns are kept per thread (thread_local): a pattern object is reentrant, and files are
// read on several of the pool's threads at once.
namespace {

using Action = ImportedHand::Action;
using ForcedBet = ImportedHand::ForcedBet;

// Group 1 is the room, group 2 the hand number and group 3 everything after the colon, which
// header() searches for game, stakes and date.
const QRegularExpression &headerPattern()
{
    // "<room> [Zoom |Home Game ]Hand #<number>: <game, stakes, date>"; old files say "Game".
    // The game is named the format's way ("Hold'em No Limit", "Omaha Pot Limit", "7 Card
    // Stud"): other rooms' headers that look alike name it otherwise ("HOLDEM No Limit").
    static thread_local const QRegularExpression pattern(
        QStringLiteral(
            "^(.+?) (?:Zoom |Home Game )?(?:Hand|Game) #(\\d+):\\s*(.*(?:Hold'em|Omaha|Stud|Razz|Draw|Lowball|"
            "Badugi|Courchevel|HORSE).*)$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Recognises the title line of a tournament summary, which holds no hand; read() passes the same
// test on so that HandByHand can tell such text from hands.
const QRegularExpression &summaryPattern()
{
    static thread_local const QRegularExpression pattern(QStringLiteral("^PokerStars Tournament #\\d+"),
                                                         QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The game as the header names it: from its first word of a game's name to the stakes or the
// date ("Triple Draw 2-7 Lowball Limit", "Omaha Pot Limit").
QString gameWords(const QString &rest)
{
    // Used only to word the refusal of another game, so a rough result does no harm to a hand that
    // is read.
    static thread_local const QRegularExpression start(
        QStringLiteral("\\b(?:\\d Card |Triple |Single |Hold'em|Omaha|Stud|Razz|Draw|Lowball|Badugi|Courchevel|HORSE)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = start.match(rest);
    // Without a known game word the text is taken from its start.
    QString words = rest.mid(match.hasMatch() ? match.capturedStart() : 0);
    for (const QString &end : {QStringLiteral(" ("), QStringLiteral(" - ")}) {
        // Both ends are tried one after the other, so the earlier one decides. "Omaha Pot Limit -
        // Level I (10/20)" is cut first to "Omaha Pot Limit - Level I" and then to "Omaha Pot
        // Limit".
        const int at = words.indexOf(end);
        if (at > 0)
            words.truncate(at);
    }
    return words.left(60).trimmed();
}

// Goes from the surest sign to the weakest: a tournament is in chips whatever its stakes show,
// then comes a three-letter code at the end, then a currency sign, and with none of these it is
// play chips.
QString currencyOf(const QString &stakes, bool tournament)
{
    if (tournament)
        return QStringLiteral("TC");
    // The code comes before the sign because several currencies share one: "$0.50/$1.00 CAD" is
    // CAD, not USD.
    static thread_local const QRegularExpression code(QStringLiteral("\\b([A-Z]{3})\\s*$"));
    const QRegularExpressionMatch match = code.match(stakes);
    if (match.hasMatch())
        return match.captured(1);
    static const QList<QPair<QChar, QString>> signs{{QLatin1Char('$'), QStringLiteral("USD")},
                                                    {QChar(0x20AC), QStringLiteral("EUR")},
                                                    {QChar(0x00A3), QStringLiteral("GBP")},
                                                    {QChar(0x20B9), QStringLiteral("INR")},
                                                    {QChar(0x00A5), QStringLiteral("CNY")}};
    for (const auto &sign : signs) {
        if (stakes.contains(sign.first))
            return sign.second;
    }
    return QStringLiteral("TC"); // play chips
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
    // Decides which player lines count: posts are read in Seating and Betting, moves only in
    // Betting.
    enum Section { Seating, Betting, Showdown, Summary };

    bool table(const QString &text);
    bool seat(const QString &text);
    bool playerLine(const QString &name, const QString &rest);
    bool post(const QString &name, const QString &rest);
    bool move(const QString &name, const QString &rest);
    bool street(const QString &text);
    bool amountAt(const QString &text, qint64 *out) { return ReaderText::amount(text, out); }

    Section m_section = Seating;
    int m_street = ImportedHand::Preflop;
    // Once set it stays set, and line() then reads every further line of the hand as summary text.
    bool m_summary = false;
    // Until this is set, a line that does not start with "*** " is taken for the table line, so
    // nothing else may stand between the header and the table.
    bool m_sawTable = false;
    QStringList m_dealtTo; // the players a "Dealt to" line gives cards
};

// Works in three steps, game, stakes and date, and each refuses the hand with its own reason. The
// room is kept as the header writes it, except that the spelling of PokerStars is made uniform.
bool HandParser::header(const QRegularExpressionMatch &match, QString *reason)
{
    QString room = match.captured(1).trimmed();
    if (room.compare(QLatin1String("PokerStars"), Qt::CaseInsensitive) == 0)
        room = QStringLiteral("PokerStars");
    m_hand.room = room;
    m_hand.number = match.captured(2);
    const QString rest = match.captured(3);

    // 1. The game: No-Limit Hold'em only (a mixed game's hold'em hands too).
    static thread_local const QRegularExpression tournament(QStringLiteral("Tournament #(\\d+)"),
                                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch tour = tournament.match(rest);
    m_hand.kind = tour.hasMatch() ? ImportedHand::Kind::Tournament : ImportedHand::Kind::Cash;
    // For a cash game there is no match and the capture is empty, so the id stays empty.
    m_hand.tournamentId = tour.captured(1);
    static thread_local const QRegularExpression level(QStringLiteral("Level ([IVXLCDM\\d]+)"),
                                                       QRegularExpression::CaseInsensitiveOption);
    // Kept as written, in Roman or Arabic numerals: "Level IV (50/100)" gives "IV". It is empty
    // when the header names no level.
    m_hand.level = level.match(rest).captured(1);
    // The words must stand together in this order, so "Hold'em Pot Limit" is refused.
    const bool holdem = rest.contains(QLatin1String("Hold'em No Limit"), Qt::CaseInsensitive);
    const bool shortDeck = rest.contains(QLatin1String("6+"), Qt::CaseInsensitive)
                           || rest.contains(QLatin1String("Button Blind"), Qt::CaseInsensitive);
    if (!holdem || shortDeck) {
        *reason = QStringLiteral("the game is %1, not No-Limit Hold'em")
                      .arg(shortDeck ? QStringLiteral("6+ Hold'em") : gameWords(rest));
        return false;
    }
    m_hand.game = ImportedHand::noLimitHoldem();

    // 2. The stakes: the first bracket that holds "small/big" (a mixed game names its game
    //    first, "(Hold'em No Limit, $0.10/$0.25 USD)").
    static thread_local const QRegularExpression brackets(QStringLiteral("\\(([^()]*)\\)"));
    bool stakesRead = false;
    for (auto it = brackets.globalMatch(rest); it.hasNext() && !stakesRead;) {
        QString inside = it.next().captured(1);
        // For "(Hold'em No Limit, $0.10/$0.25 USD)" the part after the last comma is "$0.10/$0.25
        // USD". The slash then separates "$0.10" from "$0.25", and the currency code is cut off
        // the big blind at the space.
        inside = inside.mid(inside.lastIndexOf(QLatin1Char(',')) + 1).trimmed();
        const int slash = inside.indexOf(QLatin1Char('/'));
        // A bracket without a slash, or with nothing before it, is not the stakes; the search goes
        // on with the next one.
        if (slash <= 0)
            continue;
        const QString big = inside.mid(slash + 1).section(QLatin1Char(' '), 0, 0);
        // Two amounts that do not read are no refusal yet, as a later bracket may still hold the
        // stakes.
        stakesRead = ReaderText::amount(inside.left(slash), &m_hand.smallBlind)
                     && ReaderText::amount(big, &m_hand.bigBlind);
        if (stakesRead)
            m_hand.currency = currencyOf(inside, m_hand.kind == ImportedHand::Kind::Tournament);
    }
    if (!stakesRead) {
        *reason = QStringLiteral("its header names no blinds");
        return false;
    }

    // 3. The date and time: the first stamp, in the zone it names.
    static thread_local const QRegularExpression stamp(
        QStringLiteral("(\\d{4}/\\d{1,2}/\\d{1,2})\\s*-?\\s*(\\d{1,2}:\\d{2}(?::\\d{2})?)\\s*\\(?([A-Za-z]{2,5})?"));
    // Only the first stamp counts: "2016/07/04 8:30:27 CET [2016/07/04 2:30:27 ET]" gives 8:30:27
    // and "CET". The zone is optional and may stand in a bracket.
    const QRegularExpressionMatch time = stamp.match(rest);
    if (!time.hasMatch()) {
        *reason = QStringLiteral("its header has no date");
        return false;
    }
    const QDate date = QDate::fromString(time.captured(1), QStringLiteral("yyyy/M/d"));
    QTime clock = QTime::fromString(time.captured(2), QStringLiteral("H:mm:ss"));
    // Some stamps have no seconds: "14:05" fails the first format and is read by this one.
    if (!clock.isValid())
        clock = QTime::fromString(time.captured(2), QStringLiteral("H:mm"));
    m_hand.timeZone = time.captured(3);
    const QTimeZone zone = ReaderText::timeZone(m_hand.timeZone);
    // If the name gives no valid zone, the time is taken as this machine's local time; the name as
    // written stays in timeZone.
    m_hand.startTime = zone.isValid() ? QDateTime(date, clock, zone) : QDateTime(date, clock, Qt::LocalTime);
    // Catches dates that fit the pattern but not the calendar, such as 2016/2/30.
    if (!m_hand.startTime.isValid()) {
        *reason = QStringLiteral("its date \"%1 %2\" does not read").arg(time.captured(1), time.captured(2));
        return false;
    }
    return true;
}

bool HandParser::table(const QString &text)
{
    // The name runs to the last fitting quote, so it may contain apostrophes. "Table 'Leeds II'
    // 6-max Seat #3 is the button" gives "Leeds II", 6 and 3; the button is a required part of the
    // line.
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^Table (?:ID )?'(.*)'\\s+(?:(\\d+)-max\\s+)?(?:\\((?:Play "
                       "Money|Real Money)\\)\\s+)?Seat #(\\d+) is the button"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    m_hand.tableName = match.captured(1);
    // Becomes 0 when the line has no "-max" part.
    m_hand.tableSize = match.captured(2).toInt();
    m_hand.buttonSeat = match.captured(3).toInt();
    m_sawTable = true;
    return true;
}

bool HandParser::seat(const QString &text)
{
    // The name runs to the last bracket with "in chips", so "Seat 3: Bob (x) ($100 in chips) is
    // sitting out" gives "Bob (x)", "$100" and the remark after the bracket. Further text inside
    // the bracket, such as a bounty, is passed over.
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^Seat (\\d+): (.+) \\(([^ ()]+) in chips[^)]*\\)(.*)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || m_hand.seats.size() >= ImportedHand::MostSeats)
        return false;
    ImportedHand::Seat seat;
    seat.number = match.captured(1).toInt();
    seat.name = match.captured(2);
    const QString after = match.captured(4);
    // A cash player sitting out is not dealt in; a tournament deals him in and folds for him.
    seat.sittingOut = (after.contains(QLatin1String("sitting out")) && m_hand.kind == ImportedHand::Kind::Cash)
                      || after.contains(QLatin1String("out of hand"));
    if (!ReaderText::amount(match.captured(3), &seat.stack))
        return false;
    m_hand.seats.append(seat);
    return true;
}

bool HandParser::post(const QString &name, const QString &rest)
{
    // "posts small blind $0.05", "posts small & big blinds $0.15", "posts the ante 10": the
    // amount is the last word.
    ForcedBet bet;
    bet.player = name;
    // The bet is added to forcedBets only at the end, so the type is judged against the earlier
    // posts alone.
    bet.type = ReaderText::forcedBetType(rest, m_hand.forcedBets);
    QString words = rest;
    // The ending is 14 characters long with its leading space, and has to go before the last word
    // is taken: "posts big blind 20 and is all-in" would otherwise give "all-in" instead of "20".
    bet.allIn = words.endsWith(QLatin1String(" and is all-in"));
    if (bet.allIn)
        words.chop(14);
    if (!amountAt(words.section(QLatin1Char(' '), -1), &bet.amount))
        return false;
    m_hand.forcedBets.append(bet);
    return true;
}

// Appends one action to the hand, in file order and under the current street. An action whose
// amount does not read is never added; the method returns false and the hand is refused.
bool HandParser::move(const QString &name, const QString &rest)
{
    Action action;
    action.street = m_street;
    action.player = name;
    QString amountText = rest;
    action.allIn = amountText.endsWith(QLatin1String(" and is all-in"));
    if (action.allIn)
        amountText.chop(14);
    if (rest.startsWith(QLatin1String("folds"))) {
        action.type = Action::Fold;
        // "folds [Ah Kd]": the file's own player may show what he folded.
        QVector<CardCode> cards;
        // Cards that are missing or do not read are no error here; the fold counts all the same.
        if (ReaderText::cards(rest.mid(5), &cards) && cards.size() == 2)
            m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
        m_hand.actions.append(action);
        return true;
    }
    if (rest.startsWith(QLatin1String("checks"))) {
        action.type = Action::Check;
        m_hand.actions.append(action);
        return true;
    }
    if (rest.startsWith(QLatin1String("calls "))) {
        action.type = Action::Call;
        amountText = amountText.mid(6);
    } else if (rest.startsWith(QLatin1String("bets "))) {
        action.type = Action::Bet;
        amountText = amountText.mid(5);
    } else if (rest.startsWith(QLatin1String("raises "))) {
        // "raises X to Y": Y, the street total.
        action.type = Action::Raise;
        // "raises $0.50 to $1.50 and is all-in" has already lost its ending, so what follows " to
        // " is just "$1.50". Without " to " the street total is unknown and the line fails.
        const int to = amountText.indexOf(QLatin1String(" to "));
        if (to < 0)
            return false;
        amountText = amountText.mid(to + 4);
    } else {
        return false;
    }
    if (!amountAt(amountText, &action.amount))
        return false;
    m_hand.actions.append(action);
    return true;
}

// Reads a street marker and sets the board and street that the following moves are filed under. It
// returns false for any other marker, which refuses the hand.
bool HandParser::street(const QString &text)
{
    // "*** FLOP *** [a b c]", "*** TURN *** [a b c] [d]", "*** FIRST RIVER *** [..] [e]"
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^\\*\\*\\* (?:(FIRST|SECOND|THIRD) )?(FLOP|TURN|RIVER) \\*\\*\\*(.*)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const QString which = match.captured(2);
    const int street = which == QLatin1String("FLOP")   ? ImportedHand::Flop
                       : which == QLatin1String("TURN") ? ImportedHand::Turn
                                                        : ImportedHand::River;
    if (match.captured(1) == QLatin1String("SECOND") || match.captured(1) == QLatin1String("THIRD")) {
        // Only the number of boards is raised; the cards are not checked and the current street
        // stays as it is.
        m_hand.boards = qMax(m_hand.boards, match.captured(1) == QLatin1String("SECOND") ? 2 : 3);
        return true; // the second board's cards are no part of the one the hand is replayed with
    }
    // A "FIRST" marker already means that there are at least two boards; qMax keeps a higher count
    // found earlier.
    if (match.captured(1) == QLatin1String("FIRST"))
        m_hand.boards = qMax(m_hand.boards, 2);
    QVector<CardCode> cards;
    // Each marker repeats the whole board so far, so the flop must have three cards, the turn four
    // and the river five. That is also why the board is replaced and not added to.
    if (!ReaderText::cards(match.captured(3), &cards) || cards.size() != street + 2)
        return false;
    m_hand.board = cards;
    m_street = street;
    return true;
}

// Handles what follows "name: ". Posts, shown cards and moves that do not read refuse the hand,
// while text with an unknown beginning passes unread.
bool HandParser::playerLine(const QString &name, const QString &rest)
{
    if (rest.startsWith(QLatin1String("posts ")))
        return m_section == Seating || m_section == Betting ? post(name, rest) : true;
    if (rest.startsWith(QLatin1String("shows "))) {
        QVector<CardCode> cards;
        const int close = rest.indexOf(QLatin1Char(']'));
        // In "shows [Ah Kd] (a pair of Aces)" the closing bracket is at 12, so seven characters
        // from 6 on give "[Ah Kd]" and the description stays out.
        if (!ReaderText::cards(rest.mid(6, close - 5), &cards) || cards.size() != 2)
            return false;
        m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
        m_hand.markShowed(name);
        return true;
    }
    if (rest.startsWith(QLatin1String("mucks hand"))) {
        // The line gives no cards; they may follow in the summary as "mucked [..]".
        m_hand.markMucked(name);
        return true;
    }
    static const QStringList moves{QStringLiteral("folds"), QStringLiteral("checks"), QStringLiteral("calls "),
                                   QStringLiteral("bets "), QStringLiteral("raises ")};
    for (const QString &word : moves) {
        // A move before the hole cards or after the showdown marker refuses the hand, since it
        // would belong to no betting round.
        if (rest.startsWith(word))
            return m_section == Betting && move(name, rest);
    }
    return true; // chat, time-outs, sitting out: nothing that changes the hand
}

// The order of the branches matters: the summary comes first because its lines also start with
// "Seat ", and the "*** " markers come before the table line. A line that fits no branch is passed
// over; one that fits but does not read refuses the hand.
bool HandParser::line(const QString &text, QString *reason)
{
    bool ok = true;
    if (m_summary) {
        static thread_local const QRegularExpression totals(QStringLiteral("^Total pot (\\S+).*\\| Rake (\\S+)"));
        const QRegularExpressionMatch match = totals.match(text);
        if (match.hasMatch()) {
            ok = amountAt(match.captured(1), &m_hand.totalPot) && amountAt(match.captured(2), &m_hand.rake);
        } else if (text.startsWith(QLatin1String("Seat "))) {
            // "Seat 3: X (button) collected ($0.20)", "showed [..] and won ($5)" (twice when the
            // board was run twice).
            const QString rest = text.mid(text.indexOf(QLatin1String(": ")) + 2);
            // The seated name is skipped before the winnings are sought, so a name that itself
            // contains something like "won (5)" adds nothing.
            const QString name = ReaderText::nameAtStart(rest, ReaderText::seatNames(m_hand), QStringLiteral(" "));
            static thread_local const QRegularExpression won(QStringLiteral("(?:collected|won) \\(([^)]+)\\)"));
            // Every match becomes its own entry, so "won ($5)" and "won ($3)" in one line give
            // two. They go to summaryWon, apart from the collected list that the "from pot" lines
            // fill.
            for (auto it = won.globalMatch(rest.mid(name.size())); ok && it.hasNext() && !name.isEmpty();) {
                ImportedHand::Collected entry;
                entry.player = name;
                ok = amountAt(it.next().captured(1), &entry.amount);
                m_hand.summaryWon.append(entry);
            }
            // "Seat 1: X mucked [9s Ah]": cards the showdown laid open without a "shows" line.
            static thread_local const QRegularExpression mucked(
                QStringLiteral("^Seat \\d+: (.+?)(?: \\([^)]*\\))* mucked \\[(.+)\\]"));
            const QRegularExpressionMatch m = mucked.match(text);
            QVector<CardCode> cards;
            // An unknown name or cards that do not read are passed over here, as the hand can be
            // replayed without them.
            if (m.hasMatch() && m_hand.seatOf(m.captured(1)) && ReaderText::cards(m.captured(2), &cards)
                && cards.size() == 2) {
                m_hand.holeCards.insert(m.captured(1), {cards.at(0), cards.at(1)});
                m_hand.markMucked(m.captured(1));
            }
        }
    } else if (text.startsWith(QLatin1String("*** "))) {
        if (text.startsWith(QLatin1String("*** HOLE CARDS ***"))) {
            m_section = Betting;
        } else if (text.contains(QLatin1String("SHOW DOWN ***")) || text.contains(QLatin1String("SHOWDOWN ***"))) {
            // The text is looked for anywhere in the line, so markers with a word before it, as in
            // a hand with several boards, count too.
            m_section = Showdown;
        } else if (text.startsWith(QLatin1String("*** SUMMARY ***"))) {
            // From here on the first branch takes every line; finish() also uses this flag to tell
            // a complete hand from one cut short.
            m_summary = true;
            m_section = Summary;
        } else {
            // Any other marker has to be a street, or the hand is refused.
            ok = street(text);
        }
    } else if (!m_sawTable) {
        ok = table(text);
    } else if (m_section == Seating && text.startsWith(QLatin1String("Seat "))
               && text.contains(QLatin1String(" in chips"))) {
        ok = seat(text);
    } else if (text.startsWith(QLatin1String("Dealt to "))) {
        // "Dealt to Hero [4c 8h]"; some tools write a line for every player, without cards, and
        // some rooms' records after the hand give every player's cards: then the file's own
        // player is not known.
        const int bracket = text.indexOf(QLatin1String(" ["));
        QVector<CardCode> cards;
        // A line without two readable cards is ignored, but cards dealt to a name without a seat
        // refuse the hand.
        if (bracket > 0 && ReaderText::cards(text.mid(bracket), &cards) && cards.size() == 2) {
            const QString name = text.mid(9, bracket - 9);
            ok = m_hand.seatOf(name) != nullptr;
            if (ok) {
                // Each name is noted once, so a repeated line for the same player does no harm.
                // With two different names hero would just be the last, which is why finish()
                // refuses such a hand.
                if (!m_dealtTo.contains(name))
                    m_dealtTo.append(name);
                m_hand.hero = name;
                m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
            }
        }
    } else if (text.startsWith(QLatin1String("Uncalled bet ("))) {
        static thread_local const QRegularExpression pattern(
            QStringLiteral("^Uncalled bet \\((.+)\\) returned to (.+)$"));
        const QRegularExpressionMatch match = pattern.match(text);
        ImportedHand::Returned returned;
        returned.player = match.captured(2);
        // The match is tested first, as a failed one leaves the player empty; an unseated player
        // or an unreadable amount also refuses the hand.
        ok = match.hasMatch() && m_hand.seatOf(returned.player) && amountAt(match.captured(1), &returned.amount);
        if (ok)
            m_hand.returned.append(returned);
    } else if (text.contains(QLatin1String(" cashed out the hand"))) {
        m_hand.cashedOut = true;
    } else {
        // The separator is a colon and a space, so "X collected .." lines find no name here and go
        // on to the pattern below.
        const QString name = ReaderText::nameAtStart(text, ReaderText::seatNames(m_hand), QStringLiteral(": "));
        if (!name.isEmpty()) {
            ok = playerLine(name, text.mid(name.size() + 2).trimmed());
        } else {
            // "X collected 1.20 from pot", "from side pot-2", "from main pot".
            static thread_local const QRegularExpression collected(
                QStringLiteral("^(.+) collected (\\S+) from (?:main |side )?pot"));
            const QRegularExpressionMatch match = collected.match(text);
            if (match.hasMatch() && m_hand.seatOf(match.captured(1))) {
                ImportedHand::Collected entry;
                entry.player = match.captured(1);
                // Main and side pots have a line each, so one player may get several entries. A
                // line whose name has no seat is passed over.
                ok = amountAt(match.captured(2), &entry.amount);
                if (ok)
                    m_hand.collected.append(entry);
            }
        }
    }
    if (!ok)
        *reason = QStringLiteral("the line \"%1\" does not read").arg(text.left(80));
    return ok;
}

// Makes the checks that need the whole hand, then lets ReaderText complete the table and ante from
// what was read.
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
    if (m_dealtTo.size() > 1) {
        *reason =
            QStringLiteral("the file deals cards to %1 players, so its own player is not known").arg(m_dealtTo.size());
        return false;
    }
    ReaderText::completeTableAndAnte(m_hand);
    // Matches move(), which stores the amount after " to " for a raise.
    m_hand.raiseAmounts = ImportedHand::RaiseAmounts::RaiseTo;
    return true;
}

} // namespace

bool PokerStarsReader::recognises(const QString &text) const
{
    // Archives put a counter line before each hand.
    return ReaderText::anyFirstLine(text, 3, [](const QString &line) {
        // A file with only a tournament summary is recognised too, not just one with hands.
        return headerPattern().match(line).hasMatch() || summaryPattern().match(line).hasMatch();
    });
}

RoomReading PokerStarsReader::read(const QString &text) const
{
    HandByHand::Format format;
    // HandByHand gets a parser for each line that fits the header pattern, which marks where a
    // hand starts.
    format.start = HandByHand::startAt<HandParser>(headerPattern());
    format.isSummary = [](const QString &line) { return summaryPattern().match(line).hasMatch(); };
    return HandByHand::read(text, format);
}
