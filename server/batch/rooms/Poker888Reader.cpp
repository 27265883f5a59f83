/*
 * Turns 888poker hand histories into ImportedHand records. read() gives HandByHand the header
 * pattern, and a HandParser takes each hand's lines in order through the sections Stakes, Table,
 * Seating, Betting and Summary. The section decides how a line is understood: posts belong before
 * the deal and moves after it, and player lines are matched against the seats already read. Posts
 * and moves go through one AddedChips object as the chips they put in. finish() accepts the hand
 * only if it has seats with names and has reached its summary.
 */
#include "Poker888Reader.h"

#include "AddedChips.h"
#include "HandByHand.h"
#include "ReaderText.h"

#include <QRegularExpression>

// The patterns are kept per thread (thread_local): a pattern object is reentrant, and files are
// read on several of the pool's threads at once.
namespace {

using Action = ImportedHand::Action;
using ForcedBet = ImportedHand::ForcedBet;

const QRegularExpression &headerPattern()
{
    // Group 1 is the brand and group 2 the hand number; header() uses only the number, so every
    // brand ends up under the same room name.
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^\\*{5} (\\S.*?) Hand History for Game (\\d+) \\*{5}"));
    return pattern;
}

const QRegularExpression &summaryPattern()
{
    static thread_local const QRegularExpression pattern(QStringLiteral("^\\*{5} (\\S.*?) Tournament Summary \\*{5}"));
    return pattern;
}

// What is inside the first brackets of a line: "[0,38 $]", "[ Ah, Kd ]".
QString bracketed(const QString &text)
{
    // The closing bracket is sought only after the opening one, and a missing bracket gives an
    // empty string. For "[0,38 $]" open is 0 and close is 7, so six characters are taken: "0,38
    // $".
    const int open = text.indexOf(QLatin1Char('['));
    const int close = text.indexOf(QLatin1Char(']'), open + 1);
    return open < 0 || close < 0 ? QString() : text.mid(open + 1, close - open - 1);
}

// One hand's lines, read in order; the first line that does not read refuses the hand.
class HandParser : public HandByHand::HeaderedHandLines
{
public:
    HandParser(ImportedHand &hand, ReaderText::SuitLetters letters)
        : HeaderedHandLines(hand),
          m_chips(hand),
          m_letters(letters)
    {
    }

    bool header(const QRegularExpressionMatch &match, QString *reason) override;
    bool line(const QString &text, QString *reason) override;
    bool finish(QString *reason) override;

private:
    // Declared in the order a hand passes through them; finish() relies on that order when it
    // tests for a section below Seating.
    enum Section { Stakes, Table, Seating, Betting, Summary };

    bool stakes(const QString &text, QString *reason);
    bool table(const QString &text);
    bool seat(const QString &text);
    bool post(const QString &name, const QString &rest);
    bool move(const QString &name, const QString &rest);
    bool endLine(const QString &name, const QString &rest);

    AddedChips m_chips;
    Section m_section = Stakes;
    // Moved on by ReaderText::dealingLine as the board is dealt; move() files each move under its
    // current value.
    int m_street = ImportedHand::Preflop;
    const ReaderText::SuitLetters m_letters;
    bool m_playMoney = false;
    QString m_currency; // as the blinds are written; empty for chips
};

// The header never refuses a hand: what the hand is played for is read from the line after it.
bool HandParser::header(const QRegularExpressionMatch &match, QString *)
{
    m_hand.room = QStringLiteral("888poker");
    m_hand.number = match.captured(2);
    // Raises are declared as street totals, although move() hands m_chips the chips a raise adds;
    // a new kind of move must therefore go through m_chips too.
    m_hand.raiseAmounts = ImportedHand::RaiseAmounts::RaiseTo;
    return true;
}

// Reads the line right after the header and words its own reasons, so line() returns its result
// directly. The section moves on only when everything has read.
bool HandParser::stakes(const QString &text, QString *reason)
{
    // "$0.50/$1 Blinds No Limit Holdem - *** 04 07 2016 02:30:27"; tournaments may leave the
    // date out.
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^(.+?)/(.+?) Blinds (.+?) - \\*\\*\\*\\s*(.*)$"));
    // The example line gives "$0.50", "$1", "No Limit Holdem" and "04 07 2016 02:30:27"; the last
    // group is empty when the date is left out.
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        *reason = QStringLiteral("its header names no blinds");
        return false;
    }
    const QString game = match.captured(3);
    if (!game.startsWith(QLatin1String("No Limit Holdem"), Qt::CaseInsensitive)) {
        *reason = QStringLiteral("the game is %1, not No-Limit Hold'em").arg(game);
        return false;
    }
    m_hand.game = ImportedHand::noLimitHoldem();
    if (!ReaderText::amountAnyStyle(match.captured(1), &m_hand.smallBlind)
        || !ReaderText::amountAnyStyle(match.captured(2), &m_hand.bigBlind)) {
        *reason = QStringLiteral("its blinds \"%1\" do not read").arg(text.section(QLatin1String(" Blinds"), 0, 0));
        return false;
    }
    // Taken from the small blind alone and kept aside, because whether the hand is played for
    // money is known only after the table line.
    m_currency = ReaderText::currencyIn(match.captured(1));
    const QString stamp = match.captured(4).trimmed();
    if (!stamp.isEmpty()) {
        // Day before month: "04 07 2016" is 4 July 2016. No zone is written, so the time is taken
        // as this machine's local time.
        m_hand.startTime = QDateTime::fromString(stamp, QStringLiteral("dd MM yyyy HH:mm:ss"));
        if (!m_hand.startTime.isValid()) {
            *reason = QStringLiteral("its date \"%1\" does not read").arg(stamp);
            return false;
        }
    }
    m_section = Table;
    return true;
}

bool HandParser::table(const QString &text)
{
    // "Table Leeds 10 Max (Real Money)", "Tournament #132635073 4,57 $ + 0,43 $ - Table #1 4 Max
    // (Real Money)", "Tournament #154648012 Free 10 Max (Real Money)".
    static thread_local const QRegularExpression cash(
        QStringLiteral("^Table (.+?)(?: (\\d+) Max)? \\((Real Money|Practice Play)\\)$"));
    static thread_local const QRegularExpression tournament(QStringLiteral(
        "^Tournament #(\\d+)(?: .*?)?(?: - Table (#?\\S+))?(?: (\\d+) Max)? \\((Real Money|Practice Play)\\)$"));
    QRegularExpressionMatch match = cash.match(text);
    if (match.hasMatch()) {
        m_hand.kind = ImportedHand::Kind::Cash;
        m_hand.tableName = match.captured(1);
        // Without an "N Max" the capture is empty and toInt() gives 0, so a table size of 0 means
        // that the line did not state one.
        m_hand.tableSize = match.captured(2).toInt();
        m_playMoney = match.captured(3) == QLatin1String("Practice Play");
    } else {
        match = tournament.match(text);
        if (!match.hasMatch())
            return false;
        m_hand.kind = ImportedHand::Kind::Tournament;
        m_hand.tournamentId = match.captured(1);
        // A tournament line may name no table; its number then serves as the table name too.
        // "Tournament #132635073 4,57 $ + 0,43 $ - Table #1 4 Max (Real Money)" gives table "#1"
        // with 4 seats.
        m_hand.tableName = match.captured(2).isEmpty() ? match.captured(1) : match.captured(2);
        m_hand.tableSize = match.captured(3).toInt();
    }
    m_section = Seating;
    return true;
}

bool HandParser::seat(const QString &text)
{
    // The name runs up to the last bracket, so it may hold brackets itself: "Seat 3: Bob (x) (
    // $100 )" gives "Bob (x)" and "$100". An empty name passes here and is refused by finish()
    // with a clearer reason.
    static thread_local const QRegularExpression pattern(QStringLiteral("^Seat (\\d+): (.*) \\(\\s*([^()]*?)\\s*\\)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    ImportedHand::Seat seat;
    if (!match.hasMatch() || m_hand.seats.size() >= ImportedHand::MostSeats
        || !ReaderText::amountAnyStyle(match.captured(3), &seat.stack))
        return false;
    seat.number = match.captured(1).toInt();
    seat.name = match.captured(2).trimmed();
    m_hand.seats.append(seat);
    return true;
}

bool HandParser::post(const QString &name, const QString &rest)
{
    ForcedBet bet;
    bet.player = name;
    // The type depends on the wording and on the forced bets the hand already holds, so posts have
    // to be read in file order.
    bet.type = ReaderText::forcedBetType(rest, m_hand.forcedBets);
    // "[0,01 $ + 0,02 $]": a returning player's small and big blind together.
    for (const QString &part : bracketed(rest).split(QLatin1Char('+'))) {
        qint64 amount = 0;
        if (!ReaderText::amountAnyStyle(part, &amount))
            return false;
        // "[0,01 $ + 0,02 $]" is split at the plus and becomes a single bet of 0,03 $.
        bet.amount += amount;
    }
    m_chips.post(bet);
    return true;
}

bool HandParser::move(const QString &name, const QString &rest)
{
    // Words that need an amount end in a space; "folds" and "checks" may end the line, so they
    // have none.
    static const QList<QPair<QLatin1String, Action::Type>> moves{{QLatin1String("folds"), Action::Fold},
                                                                 {QLatin1String("checks"), Action::Check},
                                                                 {QLatin1String("calls "), Action::Call},
                                                                 {QLatin1String("bets "), Action::Bet},
                                                                 {QLatin1String("raises "), Action::Raise}};
    for (const auto &word : moves) {
        if (!rest.startsWith(word.first))
            continue;
        qint64 added = 0;
        // A fold or a check keeps added at 0; for the other moves an amount that does not read
        // fails the line.
        if (word.second != Action::Fold && word.second != Action::Check
            && !ReaderText::amountAnyStyle(bracketed(rest), &added))
            return false;
        m_chips.move(m_street, name, word.second, added, false);
        return true;
    }
    // Not yet a refusal: line() decides whether the text was a broken move or just a note.
    return false;
}

bool HandParser::endLine(const QString &name, const QString &rest)
{
    if (rest.startsWith(QLatin1String("shows ")) || rest.startsWith(QLatin1String("mucks "))) {
        QVector<CardCode> cards;
        if (!ReaderText::listedCards(bracketed(rest), &cards, m_letters) || cards.size() != 2)
            return false;
        m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
        // The cards are stored either way; the verb only picks the list, and a name goes into that
        // list once even if the line is repeated.
        QStringList &list = rest.startsWith(QLatin1String("shows ")) ? m_hand.showed : m_hand.mucked;
        if (!list.contains(name))
            list.append(name);
        return true;
    }
    if (rest.startsWith(QLatin1String("collected "))) {
        ImportedHand::Collected entry;
        entry.player = name;
        if (!ReaderText::amountAnyStyle(bracketed(rest), &entry.amount))
            return false;
        // One entry for each line, so a player who wins several pots has several entries.
        m_hand.collected.append(entry);
    }
    return true; // "did not show his hand"
}

bool HandParser::line(const QString &text, QString *reason)
{
    bool ok = true;
    // Handled before the rest because stakes() sets a more exact reason, which the general one at
    // the end would overwrite.
    if (m_section == Stakes)
        return stakes(text, reason);
    // 1. The table, the button and the seats; 2. the deal, the streets and the hero's cards;
    // 3. a player's line: posts and moves, then what the summary shows and pays.
    if (m_section == Table) {
        // No other line is let through here: the line after the stakes must be the table line, or
        // the hand is refused.
        ok = table(text);
    } else if (text.startsWith(QLatin1String("Seat ")) && text.endsWith(QLatin1String(" is the button"))) {
        // Tested ahead of the seats, which also start with "Seat ". "Seat 4 is the button" loses
        // its first five characters, and the first word left is 4.
        m_hand.buttonSeat = text.mid(5).section(QLatin1Char(' '), 0, 0).toInt();
    } else if (text.startsWith(QLatin1String("Total number of players"))) {
        // the seats that follow say it
    } else if (m_section == Seating && text.startsWith(QLatin1String("Seat "))) {
        ok = seat(text);
    } else if (text.startsWith(QLatin1String("** Dealing down cards **"))) {
        // Has to be tested before the general "** Dealing " branch, which would match this line
        // too and refuse it, as the section is still Seating.
        m_section = Betting;
    } else if (text.startsWith(QLatin1String("** Summary **"))) {
        m_section = Summary;
    } else if (text.startsWith(QLatin1String("** Dealing "))) {
        ok = m_section == Betting && ReaderText::dealingLine(text, &m_hand.board, &m_street, m_letters);
    } else if (text.startsWith(QLatin1String("Dealt to "))) {
        // In "Dealt to Hero [ Ah, Kd ]" the name starts at 9 and " [" is at 13, so four characters
        // are taken. The name must belong to a seat, which is why the seats have to be read first.
        const int bracket = text.indexOf(QLatin1String(" ["));
        QVector<CardCode> cards;
        const QString name = text.mid(9, bracket - 9);
        ok = bracket > 0 && m_hand.seatOf(name) && ReaderText::listedCards(text.mid(bracket), &cards, m_letters)
             && cards.size() == 2;
        if (ok) {
            m_hand.hero = name;
            m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
        }
    } else {
        // Names may contain spaces, so the line is compared with the seated names and not cut at
        // its first space.
        const QString name = ReaderText::nameAtStart(text, ReaderText::seatNames(m_hand), QStringLiteral(" "));
        const QString rest = text.mid(name.size() + 1);
        if (name.isEmpty())
            ok = true; // the room's own notes
        else if (rest.startsWith(QLatin1String("posts ")))
            ok = m_section == Seating && post(name, rest);
        else if (m_section == Betting && !rest.startsWith(QLatin1String("shows "))
                 && !rest.startsWith(QLatin1String("mucks ")))
            ok = move(name, rest)
                 || !QRegularExpression(QStringLiteral("^(folds|checks|calls|bets|raises)\\b")).match(rest).hasMatch();
        else
            ok = endLine(name, rest);
    }
    if (!ok)
        *reason = QStringLiteral("the line \"%1\" does not read").arg(text.left(80));
    return ok;
}

bool HandParser::finish(QString *reason)
{
    if (m_hand.seats.isEmpty() || m_section < Seating) {
        *reason = QStringLiteral("it has no table or no seats");
        return false;
    }
    for (const ImportedHand::Seat &seat : m_hand.seats) {
        if (seat.name.isEmpty()) {
            *reason = QStringLiteral("the player of seat %1 has no name").arg(seat.number);
            return false;
        }
    }
    if (m_section != Summary) {
        *reason = QStringLiteral("the hand is cut short (it has no summary)");
        return false;
    }
    // "TC" stands for chips. Tournaments and practice tables get it even if their blinds carry a
    // currency sign.
    const bool chips = m_hand.kind == ImportedHand::Kind::Tournament || m_playMoney || m_currency.isEmpty();
    m_hand.currency = chips ? QStringLiteral("TC") : m_currency;
    ReaderText::completeTableAndAnte(m_hand);
    // Called last, after the final post and move have gone in, and only for a hand that is
    // accepted.
    m_chips.finish();
    return true;
}

} // namespace

bool Poker888Reader::recognises(const QString &text) const
{
    // A file that holds only a tournament summary is recognised as well, so it is not left as an
    // unknown format.
    return ReaderText::anyFirstLine(text, 3, [](const QString &line) {
        return headerPattern().match(line).hasMatch() || summaryPattern().match(line).hasMatch();
    });
}

RoomReading Poker888Reader::read(const QString &text) const
{
    HandByHand::Format format;
    format.runOnStarts = QStringList{QStringLiteral("#Game No :")};
    // The suit letters are worked out once from the whole text and given to each hand's parser,
    // since a single hand may show too few cards to tell.
    format.start = HandByHand::startAt<HandParser>(headerPattern(), ReaderText::suitLettersOf(text));
    format.isSummary = [](const QString &line) { return summaryPattern().match(line).hasMatch(); };
    return HandByHand::read(text, format);
}
