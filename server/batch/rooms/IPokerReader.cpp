#include "IPokerReader.h"

#include "ReaderText.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

using Action = ImportedHand::Action;
using ForcedBet = ImportedHand::ForcedBet;

// Far beyond any real hand: a file that claims more is refused, not held.
constexpr int MaxPlayers = 10;
constexpr int MaxActions = 400;

// What the session's <general> says for all of its hands.
struct Session
{
    QString gameType;
    QString tableName;
    QString currency;
    QString tableCurrency;
    QString nickname;
    QString tournamentCode;
    QString tournamentName;
    QString startDate;
};

// One <game> as the file writes it, before it is said in the record's terms.
struct Game
{
    struct Player
    {
        int seat = 0;
        QString name;
        QString chips, win, bet;
        bool dealer = false;
    };
    struct Move
    {
        int round = 0;
        int number = 0;
        QString player;
        int type = -1;
        QString sum;
    };
    struct Cards
    {
        QString type; // Pocket, Flop, Turn, River
        QString player;
        QString text;
    };
    QString number;
    QString startDate;
    QVector<Player> players;
    QVector<Move> moves;
    QVector<Cards> cards;
};

Session readSession(const QString &text)
{
    // The session's opening tag and its general part only; the reader stops at </general>.
    Session session;
    QXmlStreamReader xml(text);
    const QHash<QString, QString *> fields{{QStringLiteral("gametype"), &session.gameType},
                                           {QStringLiteral("tablename"), &session.tableName},
                                           {QStringLiteral("currency"), &session.currency},
                                           {QStringLiteral("tablecurrency"), &session.tableCurrency},
                                           {QStringLiteral("nickname"), &session.nickname},
                                           {QStringLiteral("tournamentcode"), &session.tournamentCode},
                                           {QStringLiteral("tournamentname"), &session.tournamentName},
                                           {QStringLiteral("startdate"), &session.startDate}};
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("general"))
            break;
        if (xml.isStartElement()) {
            QString *field = fields.value(xml.name().toString());
            if (field && field->isEmpty())
                *field = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        }
    }
    return session;
}

// `unclosed`: the text is the game's to the end of its file or the next game, with no end tag;
// some files are written so, and the game reads as far as it goes.
bool readGame(const QString &text, bool unclosed, Game *game, QString *reason)
{
    QXmlStreamReader xml(text);
    int round = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const auto attribute = [&attributes](const char *name) {
            return attributes.value(QLatin1String(name)).toString().trimmed();
        };
        const auto name = xml.name();
        if (name == QLatin1String("game")) {
            game->number = attribute("gamecode");
        } else if (name == QLatin1String("startdate")) {
            game->startDate = xml.readElementText().trimmed();
        } else if (name == QLatin1String("player")) {
            if (game->players.size() == MaxPlayers) {
                *reason = QStringLiteral("it seats more than %1 players").arg(MaxPlayers);
                return false;
            }
            game->players.append({attribute("seat").toInt(), attribute("name"), attribute("chips"), attribute("win"),
                                  attribute("bet"), attribute("dealer") == QLatin1String("1")});
        } else if (name == QLatin1String("round")) {
            round = attribute("no").toInt();
        } else if (name == QLatin1String("action")) {
            if (game->moves.size() == MaxActions) {
                *reason = QStringLiteral("it has more than %1 moves").arg(MaxActions);
                return false;
            }
            bool typed = false;
            const int type = attribute("type").toInt(&typed);
            game->moves.append(
                {round, attribute("no").toInt(), attribute("player"), typed ? type : -1, attribute("sum")});
        } else if (name == QLatin1String("cards")) {
            const QString type = attribute("type");
            const QString player = attribute("player");
            game->cards.append({type, player, xml.readElementText().trimmed()});
        }
    }
    if (xml.hasError() && !(unclosed && xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)) {
        *reason = QStringLiteral("its XML does not read (%1)").arg(xml.errorString().left(80));
        return false;
    }
    return true;
}

// A card as the format writes it: suit first ("SA", "H10").
CardCode cardOf(const QString &text)
{
    return text.size() < 2 ? CardCode() : ReaderText::card(text.mid(1) + text.left(1));
}

// The cards of one <cards> element; false if one is no card. "X X" reads as no cards.
bool cardsOf(const QString &text, QVector<CardCode> *out)
{
    out->clear();
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0) {
            out->clear();
            return true;
        }
        const CardCode card = cardOf(word);
        if (!card.isKnown())
            return false;
        out->append(card);
    }
    return true;
}

QDateTime timeOf(const QString &text)
{
    static const QStringList formats{QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy/MM/dd HH:mm:ss"),
                                     QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("dd/MM/yyyy HH:mm"),
                                     QStringLiteral("dd-MM-yyyy HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm")};
    for (const QString &format : formats) {
        const QDateTime time = QDateTime::fromString(text, format);
        if (time.isValid())
            return QDateTime(time.date(), time.time(), Qt::LocalTime);
    }
    return QDateTime();
}

// One game said in the record's terms; the first thing that does not read refuses the hand.
class GameConverter
{
public:
    GameConverter(const Session &session, const Game &game, bool decimalComma, ImportedHand &hand)
        : m_session(session),
          m_game(game),
          m_decimalComma(decimalComma),
          m_hand(hand)
    {
    }

    bool convert(QString *reason);

private:
    bool amount(const QString &text, qint64 *out) const { return ReaderText::amount(text, out, m_decimalComma); }
    bool game(QString *reason);
    bool seats(QString *reason);
    bool moves(QString *reason);
    void buttonFromTheBlinds();
    bool move(const Game::Move &move, QString *reason);
    bool cards(QString *reason);
    bool payouts(QString *reason);

    const Session &m_session;
    const Game &m_game;
    const bool m_decimalComma;
    ImportedHand &m_hand;
    ReaderText::StreetChips m_chips;
    QHash<QString, qint64> m_behind; // each player's chips not yet put in
    QStringList m_folded;
};

bool GameConverter::convert(QString *reason)
{
    m_hand.room = QStringLiteral("iPoker");
    m_hand.number = m_game.number;
    return game(reason) && seats(reason) && moves(reason) && cards(reason) && payouts(reason);
}

bool GameConverter::game(QString *reason)
{
    // 1. "Holdem NL $0.10/$0.20": the game's words, then the stakes (none in tournaments).
    static thread_local const QRegularExpression stakes(QStringLiteral("\\s+(\\S*\\d\\S*)/(\\S*\\d\\S*)$"));
    const QRegularExpressionMatch match = stakes.match(m_session.gameType);
    const QString words = match.hasMatch() ? m_session.gameType.left(match.capturedStart()) : m_session.gameType;
    const QStringList parts = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    static const QStringList noLimit{QStringLiteral("NL"), QStringLiteral("SL"), QStringLiteral("БЛ")};
    if (parts.size() != 2 || parts.first().compare(QLatin1String("Holdem"), Qt::CaseInsensitive) != 0
        || !noLimit.contains(parts.last(), Qt::CaseInsensitive)) {
        *reason = QStringLiteral("the game is %1, not No-Limit Hold'em").arg(words.left(60));
        return false;
    }
    m_hand.game = QStringLiteral("Hold'em No Limit");

    // 2. Cash game or tournament, and the currency: the table's, else the stakes' sign.
    const bool tournament = !m_session.tournamentName.isEmpty() || !m_session.tournamentCode.isEmpty();
    m_hand.kind = tournament ? ImportedHand::Kind::Tournament : ImportedHand::Kind::Cash;
    m_hand.tableName = m_session.tableName;
    if (tournament) {
        m_hand.currency = QStringLiteral("TC");
        static thread_local const QRegularExpression lastNumber(QStringLiteral("(\\d+)\\D*$"));
        m_hand.tournamentId = !m_session.tournamentCode.isEmpty() ? m_session.tournamentCode
                                                                  : lastNumber.match(m_session.tableName).captured(1);
    } else {
        static const QList<QPair<QChar, QString>> signs{{QLatin1Char('$'), QStringLiteral("USD")},
                                                        {QChar(0x20AC), QStringLiteral("EUR")},
                                                        {QChar(0x00A3), QStringLiteral("GBP")}};
        m_hand.currency = m_session.tableCurrency;
        for (const auto &sign : signs) {
            if (m_hand.currency.isEmpty() && match.captured(1).contains(sign.first))
                m_hand.currency = sign.second;
        }
        if (m_hand.currency.isEmpty())
            m_hand.currency = m_session.currency.isEmpty() ? QStringLiteral("TC") : m_session.currency;
        if (!match.hasMatch() || !amount(match.captured(1), &m_hand.smallBlind)
            || !amount(match.captured(2), &m_hand.bigBlind)) {
            *reason = QStringLiteral("its game \"%1\" names no blinds").arg(m_session.gameType.left(60));
            return false;
        }
    }

    // 3. The date and time, in no zone the file names.
    m_hand.startTime = timeOf(m_game.startDate.isEmpty() ? m_session.startDate : m_game.startDate);
    if (!m_hand.startTime.isValid()) {
        *reason = QStringLiteral("its date \"%1\" does not read").arg(m_game.startDate.left(40));
        return false;
    }
    return true;
}

bool GameConverter::seats(QString *reason)
{
    QVector<Game::Player> players = m_game.players;
    std::sort(players.begin(), players.end(), [](const auto &a, const auto &b) { return a.seat < b.seat; });
    for (const Game::Player &player : players) {
        ImportedHand::Seat seat;
        seat.number = player.seat;
        seat.name = player.name;
        if (seat.number <= 0 || seat.name.isEmpty() || m_hand.seatOf(seat.name) || !amount(player.chips, &seat.stack)) {
            *reason =
                QStringLiteral("its player \"%1\" in seat %2 does not read").arg(player.name.left(40)).arg(player.seat);
            return false;
        }
        m_behind.insert(seat.name, seat.stack);
        if (player.dealer)
            m_hand.buttonSeat = seat.number;
        m_hand.tableSize = qMax(m_hand.tableSize, seat.number); // the file names no size: the highest seat
        m_hand.seats.append(seat);
    }
    if (m_hand.seats.isEmpty()) {
        *reason = QStringLiteral("it has no players");
        return false;
    }
    if (m_hand.seatOf(m_session.nickname))
        m_hand.hero = m_session.nickname;
    return true;
}

void GameConverter::buttonFromTheBlinds()
{
    // No player is marked the dealer when the button is on an empty seat: it is the seat before
    // the small blind's (heads-up, the small blind is the button).
    if (m_hand.buttonSeat > 0)
        return;
    for (const ForcedBet &bet : m_hand.forcedBets) {
        const ImportedHand::Seat *seat = m_hand.seatOf(bet.player);
        if (bet.type != ForcedBet::SmallBlind || !seat)
            continue;
        const int dealtIn = int(std::count_if(m_hand.seats.begin(), m_hand.seats.end(),
                                              [](const ImportedHand::Seat &s) { return !s.sittingOut; }));
        m_hand.buttonSeat = dealtIn == 2 ? seat->number : seat->number > 1 ? seat->number - 1 : m_hand.tableSize;
        return;
    }
}

bool GameConverter::moves(QString *reason)
{
    // Round by round, each in the order of the moves' numbers.
    QVector<Game::Move> moves = m_game.moves;
    std::stable_sort(moves.begin(), moves.end(), [](const Game::Move &a, const Game::Move &b) {
        return a.round != b.round ? a.round < b.round : a.number < b.number;
    });
    for (const Game::Move &move : moves) {
        if (!this->move(move, reason))
            return false;
    }
    // A seated player with no move at all was not dealt in.
    for (ImportedHand::Seat &seat : m_hand.seats) {
        const auto named = [&seat](const auto &entry) { return entry.player == seat.name; };
        if (std::none_of(m_hand.forcedBets.begin(), m_hand.forcedBets.end(), named)
            && std::none_of(m_hand.actions.begin(), m_hand.actions.end(), named))
            seat.sittingOut = true;
    }
    ReaderText::takeAnte(m_hand);
    m_hand.raiseAmounts = ImportedHand::RaiseAmounts::RaiseTo;
    buttonFromTheBlinds();
    return true;
}

bool GameConverter::move(const Game::Move &move, QString *reason)
{
    enum Type {
        Fold = 0,
        SmallBlind = 1,
        BigBlind = 2,
        Call = 3,
        Check = 4,
        Bet = 5,
        AllIn = 7,
        SitOut = 9,
        Ante = 15,
        RaiseTo = 23
    };
    const auto refuse = [&](const QString &why) {
        *reason = QStringLiteral("%1's move %2 (type %3) %4").arg(move.player).arg(move.number).arg(move.type).arg(why);
        return false;
    };
    ImportedHand::Seat *seat = nullptr;
    for (ImportedHand::Seat &s : m_hand.seats)
        seat = s.name == move.player ? &s : seat;
    if (!seat)
        return refuse(QStringLiteral("is of no seated player"));
    if (move.round < 0 || move.round > 4)
        return refuse(QStringLiteral("is in a round the game does not have"));
    qint64 sum = 0;
    if (!amount(move.sum.isEmpty() ? QStringLiteral("0") : move.sum, &sum))
        return refuse(QStringLiteral("has a sum \"%1\" that does not read").arg(move.sum.left(20)));
    const int street = qMax(0, move.round - 1);
    qint64 &in = m_chips.of(street, move.player);

    // 1. Antes, blinds and sitting out.
    if (move.type == SitOut) {
        seat->sittingOut = true;
        return true;
    }
    if (move.type == Ante || move.type == SmallBlind || move.type == BigBlind) {
        ForcedBet bet;
        bet.player = move.player;
        bet.amount = sum;
        const auto posted = [this](ForcedBet::Type type) {
            return std::any_of(m_hand.forcedBets.begin(), m_hand.forcedBets.end(),
                               [type](const ForcedBet &b) { return b.type == type; });
        };
        if (move.type == Ante) {
            bet.type = ForcedBet::Ante;
        } else if (move.type == SmallBlind) {
            bet.type = posted(ForcedBet::SmallBlind) ? ForcedBet::DeadBlind : ForcedBet::SmallBlind;
        } else if (m_hand.bigBlind > 0 && sum > m_hand.bigBlind) {
            bet.type = ForcedBet::DeadBlind; // both blinds at once, the small one dead
        } else {
            bet.type = posted(ForcedBet::BigBlind) ? ForcedBet::ExtraBlind : ForcedBet::BigBlind;
        }
        m_behind[move.player] -= sum;
        bet.allIn = m_behind.value(move.player) <= 0;
        if (bet.type != ForcedBet::Ante)
            in += bet.type == ForcedBet::DeadBlind ? qMin(sum, qMax(m_hand.bigBlind, sum - m_hand.smallBlind)) : sum;
        // A tournament names no stakes: its blinds are those posted (a short stack's all-in
        // blind is not the level's).
        if (m_hand.kind == ImportedHand::Kind::Tournament && !bet.allIn) {
            if (bet.type == ForcedBet::SmallBlind)
                m_hand.smallBlind = sum;
            else if (bet.type == ForcedBet::BigBlind)
                m_hand.bigBlind = sum;
        }
        m_hand.forcedBets.append(bet);
        return true;
    }

    // 2. The betting moves, as the record says them: a call the chips it adds, a bet its
    //    amount, a raise the street total.
    Action action;
    action.street = street;
    action.player = move.player;
    const qint64 before = in;
    const qint64 facing = m_chips.bet(street);
    switch (move.type) {
    case Fold:
        action.type = Action::Fold;
        m_folded.append(move.player);
        break;
    case Check: action.type = Action::Check; break;
    case Call:
        action.type = Action::Call;
        action.amount = sum;
        in += sum;
        break;
    case Bet:
        action.type = Action::Bet;
        action.amount = sum;
        in += sum;
        break;
    case RaiseTo:
        action.type = Action::Raise;
        action.amount = sum;
        in = sum;
        break;
    case AllIn:
        // The chips added: a bet, a call (perhaps of less than the bet) or a raise, by what was
        // to call.
        in += sum;
        action.type = facing == 0 ? Action::Bet : in <= facing ? Action::Call : Action::Raise;
        action.amount = action.type == Action::Raise ? in : sum;
        break;
    default: return refuse(QStringLiteral("is not a move this reader knows"));
    }
    if (in < before)
        return refuse(QStringLiteral("takes chips back"));
    m_behind[move.player] -= in - before;
    action.allIn = action.type >= Action::Call && m_behind.value(move.player) <= 0;
    m_hand.actions.append(action);
    return true;
}

bool GameConverter::cards(QString *reason)
{
    for (const Game::Cards &element : m_game.cards) {
        QVector<CardCode> read;
        if (!cardsOf(element.text, &read)) {
            *reason = QStringLiteral("its cards \"%1\" do not read").arg(element.text.left(30));
            return false;
        }
        if (element.type == QLatin1String("Pocket")) {
            if (read.isEmpty())
                continue;
            if (read.size() != 2 || !m_hand.seatOf(element.player)) {
                *reason = QStringLiteral("its cards \"%1\" of %2 are no hold'em hand")
                              .arg(element.text.left(30), element.player.left(40));
                return false;
            }
            m_hand.holeCards.insert(element.player, {read.at(0), read.at(1)});
        } else {
            const int expected = element.type == QLatin1String("Flop") ? 0 : m_hand.board.size() == 3 ? 3 : 4;
            const int count = element.type == QLatin1String("Flop") ? 3 : 1;
            if (m_hand.board.size() != expected || read.size() != count) {
                *reason = QStringLiteral("its %1 \"%2\" does not follow the board")
                              .arg(element.type.left(10), element.text.left(30));
                return false;
            }
            m_hand.board += read;
        }
    }
    // The cards the end of the hand laid open: every player still in whose cards are known;
    // those still in whose cards stay hidden mucked them.
    QStringList inAtTheEnd;
    for (const ImportedHand::Seat &seat : m_hand.seats) {
        if (!seat.sittingOut && !m_folded.contains(seat.name))
            inAtTheEnd.append(seat.name);
    }
    if (inAtTheEnd.size() > 1) {
        for (const QString &name : inAtTheEnd)
            (m_hand.holeCards.contains(name) ? m_hand.showed : m_hand.mucked).append(name);
    }
    return true;
}

bool GameConverter::payouts(QString *reason)
{
    // What each bet and won, as the file says; both hold the uncalled bet. A cash game's rake is
    // what was bet less what was won; a tournament's hand is not raked, and what its players bet
    // is not always written right (an all-in player's ante counted twice), so it checks nothing.
    qint64 bets = 0;
    qint64 wins = 0;
    for (const Game::Player &player : m_game.players) {
        qint64 bet = 0;
        qint64 win = 0;
        if (!amount(player.bet, &bet) || !amount(player.win, &win)) {
            *reason = QStringLiteral("what %1 bet or won does not read").arg(player.name.left(40));
            return false;
        }
        bets += bet;
        wins += win;
        if (win > 0)
            m_hand.collected.append({player.name, win});
    }
    QString player;
    const qint64 uncalled = m_chips.uncalled(&player);
    if (uncalled > 0) {
        m_hand.returned.append({player, uncalled});
        if (!ReaderText::takeOut(&m_hand.collected, player, uncalled)) {
            *reason = QStringLiteral("the %1 given back to %2 is not in what he won")
                          .arg(ReaderText::amountText(uncalled), player);
            return false;
        }
    }
    if (wins > bets && m_hand.kind == ImportedHand::Kind::Cash) {
        *reason = QStringLiteral("it pays out %1 where %2 was bet")
                      .arg(ReaderText::amountText(wins), ReaderText::amountText(bets));
        return false;
    }
    const bool tournament = m_hand.kind == ImportedHand::Kind::Tournament;
    m_hand.totalPot = tournament ? -1 : bets - uncalled;
    m_hand.rake = tournament ? 0 : bets - wins;
    return true;
}

const QRegularExpression &tagPattern()
{
    static thread_local const QRegularExpression pattern(QStringLiteral("<(session|game)[\\s>]"));
    return pattern;
}

} // namespace

bool IPokerReader::recognises(const QString &text) const
{
    return ReaderText::anyFirstLine(text, 3, [](const QString &line) {
        return line.contains(QLatin1String("<session sessioncode="));
    });
}

RoomReading IPokerReader::read(const QString &text) const
{
    RoomReading reading;
    // Amounts with a decimal comma ("€0,50", "892,50"; then "1.500" is fifteen hundred), as the
    // Italian client writes them, are known by a comma before one or two last digits.
    static thread_local const QRegularExpression comma(QStringLiteral("(?:=\"|>)[^\"<\\d]*\\d+,\\d{1,2}(?:\"|<)"));
    const bool decimalComma = comma.match(text).hasMatch();

    // 1. The document, one <session> general and one <game> at a time.
    Session session;
    int line = 1;
    int counted = 0; // where `line` was counted to
    for (auto it = tagPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch tag = it.next();
        const int from = tag.capturedStart();
        if (tag.captured(1) == QLatin1String("session")) {
            session = readSession(text.mid(from, text.indexOf(QLatin1String("</general>"), from) + 10 - from));
            continue;
        }
        line += int(QStringView(text).mid(counted, from - counted).count(QLatin1Char('\n')));
        counted = from;
        ++reading.handsFound;
        ImportedHand hand;
        hand.firstLine = line;
        static thread_local const QRegularExpression code(QStringLiteral("^<game[^>]*gamecode=\"([^\"]*)\""));
        hand.number = code.match(QStringView(text).mid(from, 200).toString()).captured(1);
        QString reason;
        // 2. The game's text up to its end tag, or up to the next game or the session's end.
        const QRegularExpressionMatch next = tagPattern().match(text, from + 1);
        int until = next.hasMatch() ? next.capturedStart() : text.size();
        const int end = text.indexOf(QLatin1String("</game>"), from);
        const bool unclosed = end < 0 || end > until;
        if (!unclosed)
            until = end + 7;
        const int sessionEnd = text.indexOf(QLatin1String("</session>"), from);
        if (unclosed && sessionEnd >= 0 && sessionEnd < until)
            until = sessionEnd;
        Game game;
        if (readGame(text.mid(from, until - from), unclosed, &game, &reason))
            GameConverter(session, game, decimalComma, hand).convert(&reason);
        if (reason.isEmpty())
            reading.hands.append(hand);
        else
            reading.refusals.append({hand.number, reason});
    }
    reading.fileRefusal = ReaderText::fileRefusal(reading, false);
    return reading;
}
