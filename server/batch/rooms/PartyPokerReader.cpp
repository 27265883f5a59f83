#include "PartyPokerReader.h"

#include "AddedChips.h"
#include "HandByHand.h"
#include "ReaderText.h"

#include <QRegularExpression>

#include <algorithm>

// The patterns are kept per thread (thread_local): a pattern object is reentrant, and files are
// read on several of the pool's threads at once.
namespace {

using Action = ImportedHand::Action;
using ForcedBet = ImportedHand::ForcedBet;

const QRegularExpression &headerPattern()
{
    // "for" in the classic form, "For" in the newer, whose game numbers hold letters too.
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^\\*{5} Hand History ([Ff])or Game (\\w+) \\*{5}"));
    return pattern;
}

// What is inside the first brackets or parentheses of a text: "[$0.50 USD]", "(0.85)".
QString enclosed(const QString &text)
{
    static thread_local const QRegularExpression pattern(QStringLiteral("[\\[(]([^\\[\\]()]*)[\\])]"));
    return pattern.match(text).captured(1);
}

// "Tuesday, May 24, 22:06:44 EDT 2011" (the classic form; the zone may be missing) or
// "Mon Apr 26 20:17:29 EDT 2021" (the newer).
bool readDate(const QString &text, ImportedHand &hand)
{
    static thread_local const QRegularExpression classic(
        QStringLiteral("\\b([A-Za-z]+) (\\d{1,2}), (\\d{1,2}:\\d{2}:\\d{2})\\s+(?:([A-Za-z]{2,5})\\s+)?(\\d{4})\\b"));
    static thread_local const QRegularExpression newer(
        QStringLiteral("\\b([A-Za-z]{3}) (\\d{1,2}) (\\d{1,2}:\\d{2}:\\d{2})\\s+(?:([A-Za-z]{2,5})\\s+)?(\\d{4})\\b"));
    QRegularExpressionMatch match = classic.match(text);
    if (!match.hasMatch() || ReaderText::month(match.captured(1)) == 0)
        match = newer.match(text);
    if (!match.hasMatch())
        return false;
    const QDate date(match.captured(5).toInt(), ReaderText::month(match.captured(1)), match.captured(2).toInt());
    const QTime clock = QTime::fromString(match.captured(3), QStringLiteral("H:mm:ss"));
    hand.timeZone = match.captured(4);
    const QTimeZone zone = ReaderText::timeZone(hand.timeZone);
    hand.startTime = zone.isValid() ? QDateTime(date, clock, zone) : QDateTime(date, clock, Qt::LocalTime);
    return hand.startTime.isValid();
}

// The blinds where a tournament's header or a line of its own names them: "Blinds(300/600)",
// "Blinds-Antes(1,250/2,500 -250)". False when the text names none or they do not read.
bool tournamentBlinds(const QString &text, ImportedHand &hand, bool *named)
{
    static thread_local const QRegularExpression blinds(QStringLiteral("Blinds(?:-Antes)?\\(([^/()]+)/([^ ()]+)"));
    const QRegularExpressionMatch match = blinds.match(text);
    *named = match.hasMatch();
    return match.hasMatch() && ReaderText::amountAnyStyle(match.captured(1), &hand.smallBlind)
           && ReaderText::amountAnyStyle(match.captured(2), &hand.bigBlind);
}

// One hand's lines, read in order; the first line that does not read refuses the hand.
class HandParser : public HandByHand::HandLines
{
public:
    HandParser(ImportedHand &hand, bool newer)
        : m_hand(hand),
          m_chips(hand),
          m_newer(newer)
    {
    }

    bool line(const QString &text, QString *reason) override;
    bool finish(QString *reason) override;

private:
    enum Section { Game, Table, Seating, Betting, Summary };

    bool game(const QString &text, QString *reason);
    bool table(const QString &text);
    bool seat(const QString &text);
    bool post(const QString &name, const QString &rest);
    bool move(const QString &name, const QString &rest);
    void postImpliedBlinds();
    bool wins(const QString &text);
    bool summaryLine(const QString &name, const QString &rest);
    bool oneLine(const QString &text, QString *reason);
    QStringList runOnLines(const QString &text) const;
    bool dealtIn(const QString &name) const;

    ImportedHand &m_hand;
    AddedChips m_chips;
    const bool m_newer;
    Section m_section = Game;
    int m_street = ImportedHand::Preflop;
    bool m_blindsWritten = false; // the header or a line of its own names the blinds
    QStringList m_posted;
    QStringList m_lines; // the hand's lines after its header
};

bool HandParser::game(const QString &text, QString *reason)
{
    // 1. The game: "$2 USD NL Texas Hold'em", "NL Holdem", "Texas Holdem Game Table (NL)".
    static thread_local const QRegularExpression classicHoldem(
        QStringLiteral("(?:^|\\s)NL\\s+(?:Texas\\s+)?Hold'?em\\b"), QRegularExpression::CaseInsensitiveOption);
    static thread_local const QRegularExpression newerHoldem(QStringLiteral("Texas Hold'?em Game Table \\(NL\\)"),
                                                             QRegularExpression::CaseInsensitiveOption);
    if (!(m_newer ? newerHoldem : classicHoldem).match(text).hasMatch()) {
        QString words = text.section(QLatin1String(" - "), 0, 0);
        static thread_local const QRegularExpression stakes(QStringLiteral("^[$€£]?[\\d.,/$€£ ]+(?:USD|EUR|GBP)?\\s*"));
        words.remove(stakes);
        *reason = QStringLiteral("the game is %1, not No-Limit Hold'em").arg(words.left(60).trimmed());
        return false;
    }
    m_hand.game = ImportedHand::noLimitHoldem();

    // 2. Cash game or tournament, with its number and level.
    static thread_local const QRegularExpression classicTournament(QStringLiteral("\\bTrny: ?(\\d+)"));
    static thread_local const QRegularExpression newerTournament(QStringLiteral("Tournament #(\\d+)"));
    static thread_local const QRegularExpression level(QStringLiteral("\\bLevel: ?(\\w+)"));
    const QRegularExpressionMatch tournament = (m_newer ? newerTournament : classicTournament).match(text);
    const bool tourney = tournament.hasMatch() || text.contains(QLatin1String("Tourney"))
                         || text.contains(QLatin1String("Buy-in"));
    m_hand.kind = tourney ? ImportedHand::Kind::Tournament : ImportedHand::Kind::Cash;
    m_hand.tournamentId = tournament.captured(1);
    m_hand.level = level.match(text).captured(1);

    // 3. The blinds: a tournament's "Blinds(300/600)", a cash game's "$0.10/$0.25 USD", or in
    //    the newer form the header's first word. A cash header that names only the table's
    //    buy-in ("$2 USD NL Texas Hold'em") leaves them to the posts.
    static thread_local const QRegularExpression stakes(QStringLiteral("^([$€£]?[\\d.,]+)/([$€£]?[\\d.,]+)\\s"));
    bool named = false;
    m_blindsWritten = tournamentBlinds(text, m_hand, &named);
    if (!named) {
        const QRegularExpressionMatch match = stakes.match(text);
        named = match.hasMatch();
        m_blindsWritten = named && ReaderText::amountAnyStyle(match.captured(1), &m_hand.smallBlind)
                          && ReaderText::amountAnyStyle(match.captured(2), &m_hand.bigBlind);
    }
    if (named && !m_blindsWritten) {
        *reason = QStringLiteral("its blinds do not read");
        return false;
    }
    // The newer form's cash header names no currency: the stacks then do.
    m_hand.currency = tourney ? QStringLiteral("TC") : ReaderText::currencyIn(text.section(QLatin1String(" - "), 0, 0));

    // 4. The date.
    if (!readDate(text, m_hand)) {
        *reason = QStringLiteral("its date does not read");
        return false;
    }
    m_section = Table;
    return true;
}

bool HandParser::table(const QString &text)
{
    // "Table Speed #2409913 (No DP) (Real Money)"; the newer form adds "-- Seat 2 is the button".
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^Table (.*?)\\s*\\(\\s*(?:Real|Play) Money\\s*\\)(?:\\s*-- Seat (\\d+) is the button)?"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    m_hand.tableName = match.captured(1);
    if (!match.captured(2).isEmpty())
        m_hand.buttonSeat = match.captured(2).toInt();
    m_section = Seating;
    return true;
}

bool HandParser::seat(const QString &text)
{
    // "Seat 6: Player6 ( $2.83 USD )", "Seat 1: Player1 (15123805)"; converters may add the
    // player's statistics after it.
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^[Ss]eat (\\d+): (.+?) \\(\\s*([$€£]?\\s*[\\d.,]+(?:\\s*[A-Z]{3})?)\\s*\\)"));
    const QRegularExpressionMatch match = pattern.match(text);
    ImportedHand::Seat seat;
    if (!match.hasMatch() || m_hand.seats.size() >= ImportedHand::MostSeats
        || !ReaderText::amountAnyStyle(match.captured(3), &seat.stack))
        return false;
    seat.number = match.captured(1).toInt();
    seat.name = match.captured(2);
    m_hand.seats.append(seat);
    if (m_hand.currency.isEmpty())
        m_hand.currency = ReaderText::currencyIn(match.captured(3));
    return true;
}

bool HandParser::post(const QString &name, const QString &rest)
{
    ForcedBet bet;
    bet.player = name;
    bet.type = ReaderText::forcedBetType(rest, m_hand.forcedBets);
    if (!ReaderText::amountAnyStyle(enclosed(rest), &bet.amount))
        return false;
    if (!m_blindsWritten && bet.type == ForcedBet::SmallBlind)
        m_hand.smallBlind = bet.amount;
    if (!m_blindsWritten && bet.type == ForcedBet::BigBlind)
        m_hand.bigBlind = bet.amount;
    m_chips.post(bet);
    m_posted.append(name);
    for (ImportedHand::Seat &seat : m_hand.seats) {
        if (seat.name == name)
            seat.sittingOut = false;
    }
    return true;
}

void HandParser::postImpliedBlinds()
{
    // The classic form's tournaments write the antes but not the blinds: they are posted by the
    // next players after the button (by the button himself heads-up), all-in when short. A
    // player the hand never names again was not dealt in (one just moved to the table waits).
    const bool posted = std::any_of(m_hand.forcedBets.begin(), m_hand.forcedBets.end(), [](const ForcedBet &b) {
        return b.type == ForcedBet::SmallBlind || b.type == ForcedBet::BigBlind;
    });
    if (m_newer || m_hand.kind != ImportedHand::Kind::Tournament || posted || m_hand.seats.size() < 2)
        return;
    QVector<ImportedHand::Seat> order;
    for (ImportedHand::Seat &seat : m_hand.seats) {
        seat.sittingOut = seat.number != m_hand.buttonSeat && !dealtIn(seat.name);
        if (!seat.sittingOut)
            order.append(seat);
    }
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.number < b.number; });
    const auto button = std::find_if(order.begin(), order.end(), [this](const ImportedHand::Seat &seat) {
        return seat.number == m_hand.buttonSeat;
    });
    if (button == order.end())
        return; // a button on an empty seat: the rebuilder says who should have posted
    std::rotate(order.begin(), button, order.end());
    const int small = order.size() == 2 ? 0 : 1;
    const QVector<QPair<int, ForcedBet::Type>> blinds{{small, ForcedBet::SmallBlind}, {small + 1, ForcedBet::BigBlind}};
    for (const auto &blind : blinds) {
        const ImportedHand::Seat &seat = order.at(blind.first % order.size());
        qint64 left = seat.stack;
        for (const ForcedBet &bet : m_hand.forcedBets) {
            if (bet.player == seat.name)
                left -= bet.amount;
        }
        ForcedBet bet;
        bet.player = seat.name;
        bet.type = blind.second;
        const qint64 full = blind.second == ForcedBet::SmallBlind ? m_hand.smallBlind : m_hand.bigBlind;
        bet.amount = qMin(full, qMax<qint64>(0, left));
        bet.allIn = bet.amount < full;
        if (bet.amount > 0)
            m_chips.post(bet);
    }
}

bool HandParser::move(const QString &name, const QString &rest)
{
    QString words = rest;
    if (words.endsWith(QLatin1Char('.')))
        words.chop(1);
    if (words == QLatin1String("folds")) {
        m_chips.move(m_street, name, Action::Fold, 0, false);
        return true;
    }
    if (words == QLatin1String("checks")) {
        m_chips.move(m_street, name, Action::Check, 0, false);
        return true;
    }
    if (words == QLatin1String("is all-In")) { // the newer form's mark after the move
        m_chips.markAllIn(name);
        return true;
    }
    qint64 added = 0;
    // "raises 0.85 to 0.85": what the raise puts in, then the street total.
    static thread_local const QRegularExpression raiseTo(QStringLiteral("^raises (\\S+) to (\\S+)$"));
    const QRegularExpressionMatch newerRaise = raiseTo.match(words);
    if (newerRaise.hasMatch()) {
        if (!ReaderText::amountAnyStyle(newerRaise.captured(1), &added))
            return false;
        m_chips.move(m_street, name, Action::Raise, added, false);
        return true;
    }
    if (!ReaderText::amountAnyStyle(enclosed(words), &added))
        return false;
    if (words.startsWith(QLatin1String("calls ")))
        m_chips.move(m_street, name, Action::Call, added, false);
    else if (words.startsWith(QLatin1String("bets ")))
        m_chips.move(m_street, name, Action::Bet, added, false);
    else if (words.startsWith(QLatin1String("raises ")))
        m_chips.move(m_street, name, Action::Raise, added, false);
    else if (words.startsWith(QLatin1String("is all-In ")))
        m_chips.allIn(m_street, name, added);
    else
        return false;
    return true;
}

bool HandParser::wins(const QString &text)
{
    // "X wins $0.64 USD from the side pot 1 with two pairs, Aces and Jacks.", "X wins 90 chips".
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^ wins ([$€£]?\\s*[\\d.,]+(?:\\s*(?:USD|EUR|GBP))?)(?:\\s|$)"));
    const QString name = ReaderText::nameAtStart(text, ReaderText::seatNames(m_hand), QStringLiteral(" wins "));
    const QRegularExpressionMatch match = pattern.match(text.mid(name.size()));
    ImportedHand::Collected entry;
    entry.player = name;
    if (name.isEmpty() || !match.hasMatch() || !ReaderText::amountAnyStyle(match.captured(1), &entry.amount))
        return false;
    m_hand.collected.append(entry);
    return true;
}

bool HandParser::summaryLine(const QString &name, const QString &rest)
{
    // "X balance 42618560, bet 16468017, collected 42618560, net +26150540[ Kc, As ] [ a flush .. ]",
    // "X balance 0, lost 11389667[ Ac, Ks ] [ .. ]", "X balance 66779, lost 50 (folded)".
    if (rest.startsWith(QLatin1String("Cashed out")))
        m_hand.cashedOut = true;
    static thread_local const QRegularExpression collected(QStringLiteral("\\bcollected ([$€£]?[\\d.,]*\\d)"));
    const QRegularExpressionMatch won = collected.match(rest);
    if (won.hasMatch()) {
        ImportedHand::Collected entry;
        entry.player = name;
        if (!ReaderText::amountAnyStyle(won.captured(1), &entry.amount))
            return false;
        m_hand.collected.append(entry);
    }
    const int open = rest.indexOf(QLatin1Char('['));
    QVector<CardCode> cards;
    if (open >= 0 && !rest.contains(QLatin1String("(folded)"))) {
        if (!ReaderText::listedCards(enclosed(rest.mid(open)), &cards) || cards.size() != 2)
            return false;
        m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
        m_hand.markShowed(name);
    }
    return true;
}

QStringList HandParser::runOnLines(const QString &text) const
{
    // The classic form sometimes writes a player's line straight after the one before ("X is
    // sitting outY posts big blind [$0.02 USD]", "..Aces and Queens.Y wins $2 USD").
    static thread_local const QRegularExpression verb(
        QStringLiteral(" (?:posts|calls|bets|raises|checks|folds|wins|shows|is|does|has)\\b"));
    const QStringList seated = ReaderText::seatNames(m_hand);
    QStringList parts;
    int from = 0;
    for (;;) {
        int cut = -1;
        for (const QString &name : seated) {
            if (name.isEmpty())
                continue;
            for (int at = text.indexOf(name, from + 1); at > 0 && (cut < 0 || at < cut);
                 at = text.indexOf(name, at + 1)) {
                if (!text.at(at - 1).isSpace()
                    && verb.match(text, at + name.size(), QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchoredMatchOption)
                           .hasMatch())
                    cut = at;
            }
        }
        if (cut < 0)
            break;
        parts.append(text.mid(from, cut - from));
        from = cut;
    }
    parts.append(text.mid(from));
    return parts;
}

bool HandParser::line(const QString &text, QString *reason)
{
    if (m_section == Game)
        return game(text, reason);
    m_lines.append(text); // read in finish(), when the whole hand is known
    return true;
}

bool HandParser::dealtIn(const QString &name) const
{
    for (const QString &text : m_lines) {
        if (text.startsWith(QLatin1String("Dealt to ") + name + QLatin1Char(' ')))
            return true;
        for (const QString &part : runOnLines(text)) {
            if (part.startsWith(name + QLatin1Char(' ')))
                return true;
        }
    }
    return false;
}

bool HandParser::oneLine(const QString &text, QString *reason)
{
    bool ok = true;
    static thread_local const QRegularExpression buttonLine(QStringLiteral("^Seat (\\d+) is the button"));
    static thread_local const QRegularExpression tableSize(
        QStringLiteral("^Total number of players : \\d+\\s*/\\s*(\\d+)"));
    static thread_local const QRegularExpression tournamentLine(QStringLiteral("^Trny: ?(\\d+) Level: ?(\\w+)"));
    static thread_local const QRegularExpression moveWord(
        QStringLiteral("^(\\S+) (?:posts|calls|bets|raises|checks|folds|is all-In)\\b"));
    // 1. The table, the button, the seats and a tournament's own lines before the deal.
    if (m_section == Table) {
        ok = table(text);
    } else if (text.startsWith(QLatin1String("Seat ")) && buttonLine.match(text).hasMatch()) {
        m_hand.buttonSeat = buttonLine.match(text).captured(1).toInt();
    } else if (text.startsWith(QLatin1String("Total number of players"))) {
        m_hand.tableSize = tableSize.match(text).captured(1).toInt();
    } else if (m_section == Seating && text.startsWith(QLatin1String("seat "), Qt::CaseInsensitive)) {
        ok = seat(text);
    } else if (m_section == Seating && tournamentLine.match(text).hasMatch()) {
        // The second tournament form names its number and level on a line of their own.
        const QRegularExpressionMatch match = tournamentLine.match(text);
        m_hand.kind = ImportedHand::Kind::Tournament;
        m_hand.currency = QStringLiteral("TC");
        m_hand.tournamentId = match.captured(1);
        m_hand.level = match.captured(2);
    } else if (m_section == Seating && text.startsWith(QLatin1String("Blinds"))) {
        bool named = false;
        m_blindsWritten = tournamentBlinds(text, m_hand, &named);
        ok = m_blindsWritten || !named;
        // 2. The deal, the streets, the hero's cards and the summary's totals.
    } else if (text.startsWith(QLatin1String("** Dealing down cards **"))) {
        postImpliedBlinds();
        m_section = Betting;
    } else if (text.startsWith(QLatin1String("** Summary **"))) {
        m_section = Summary;
    } else if (text.startsWith(QLatin1String("** Dealing "))) {
        ok = m_section == Betting
             && ReaderText::dealingLine(text, &m_hand.board, &m_street, ReaderText::SuitLetters::English);
    } else if (text.startsWith(QLatin1String("Dealt to "))) {
        const int bracket = text.indexOf(QLatin1String(" ["));
        const QString name = text.mid(9, bracket - 9);
        QVector<CardCode> cards;
        ok = bracket > 0 && m_hand.seatOf(name) && ReaderText::listedCards(text.mid(bracket), &cards)
             && cards.size() == 2;
        if (ok && m_hand.hero.isEmpty()) {
            m_hand.hero = name;
            m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
        }
    } else if (text.startsWith(QLatin1String("Board: ")) || text.startsWith(QLatin1String("Main Pot: "))) {
        static thread_local const QRegularExpression rake(QStringLiteral("\\bRake: ([$€£]?[\\d.,]*\\d)"));
        const QRegularExpressionMatch match = rake.match(text);
        if (match.hasMatch())
            ok = ReaderText::amountAnyStyle(match.captured(1), &m_hand.rake);
        // 3. A player's line: his summary, posts, wins, shown cards, sitting out or moves.
    } else {
        const QString name = ReaderText::nameAtStart(text, ReaderText::seatNames(m_hand), QStringLiteral(" "));
        const QString rest = text.mid(name.size() + 1).trimmed();
        if (name.isEmpty()) {
            // A player the file seats nowhere cannot be dealt in: the hand cannot be rebuilt.
            const QRegularExpressionMatch unseated = moveWord.match(text);
            if (unseated.hasMatch() && m_section >= Seating) {
                *reason = QStringLiteral("%1 plays without a seat in the file").arg(unseated.captured(1));
                return false;
            }
        } else if (m_section == Summary) {
            ok = summaryLine(name, rest);
        } else if (rest.startsWith(QLatin1String("posts "))) {
            ok = post(name, rest);
        } else if (rest.startsWith(QLatin1String("wins "))) {
            ok = wins(text);
        } else if (rest.startsWith(QLatin1String("shows ")) || rest.startsWith(QLatin1String("doesn't show ["))) {
            // "doesn't show [ Ts, Jd ]": a loser's cards laid open all the same.
            QVector<CardCode> cards;
            ok = ReaderText::listedCards(enclosed(rest), &cards) && cards.size() == 2;
            QStringList &list = rest.startsWith(QLatin1String("shows ")) ? m_hand.showed : m_hand.mucked;
            if (ok) {
                m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
                if (!list.contains(name))
                    list.append(name);
            }
        } else if (rest.startsWith(QLatin1String("is sitting out"))) {
            for (ImportedHand::Seat &seat : m_hand.seats) {
                if (seat.name == name && m_section == Seating && !m_posted.contains(name))
                    seat.sittingOut = true;
            }
        } else if (m_section == Betting && moveWord.match(QStringLiteral("X ") + rest).hasMatch()) {
            ok = move(name, rest);
        }
    }
    if (!ok)
        *reason = QStringLiteral("the line \"%1\" does not read").arg(text.left(80));
    return ok;
}

bool HandParser::finish(QString *reason)
{
    for (const QString &text : std::as_const(m_lines)) {
        for (const QString &part : runOnLines(text)) {
            if (!oneLine(part, reason))
                return false;
        }
    }
    if (m_hand.seats.isEmpty() || m_section < Seating) {
        *reason = QStringLiteral("it has no table or no seats");
        return false;
    }
    if (m_hand.collected.isEmpty()) {
        *reason = QStringLiteral("the hand is cut short (nobody wins it)");
        return false;
    }
    if (m_hand.currency.isEmpty())
        m_hand.currency = QStringLiteral("TC"); // play money
    ReaderText::completeTableAndAnte(m_hand);
    m_chips.finish();
    return true;
}

} // namespace

bool PartyPokerReader::recognises(const QString &text) const
{
    // A file may start with "Game #.. starts." and "#Game No : .." before the first header.
    return ReaderText::anyFirstLine(text, 4,
                                    [](const QString &line) { return headerPattern().match(line).hasMatch(); });
}

RoomReading PartyPokerReader::read(const QString &text) const
{
    HandByHand::Format format;
    format.runOnStarts =
        QStringList{QStringLiteral("Game #"), QStringLiteral("#Game No :"), QStringLiteral("***** Hand History")};
    format.start = [](const QString &line, ImportedHand &hand, QString *) -> std::unique_ptr<HandByHand::HandLines> {
        const QRegularExpressionMatch header = headerPattern().match(line);
        if (!header.hasMatch())
            return nullptr;
        hand.room = QStringLiteral("PartyPoker");
        hand.number = header.captured(2);
        hand.raiseAmounts = ImportedHand::RaiseAmounts::RaiseTo;
        return std::make_unique<HandParser>(hand, header.captured(1) == QLatin1String("F"));
    };
    format.isSummary = [](const QString &) { return false; };
    return HandByHand::read(text, format);
}
