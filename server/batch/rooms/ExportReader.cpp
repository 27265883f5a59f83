/*
 * Turns a text export, where a hand stands as labelled lines between "GameStart" and "GameEnd",
 * into ImportedHand records and refusals. ExportReader::read walks the text with one hand and one
 * RecordReader per record; RecordReader::line picks a helper by the line's label, and the helper
 * fills the hand. Order counts: seats must come before the lines that name a player, and board
 * lines set the street that later moves are booked under. The first line that fails sets the
 * reason, and the rest of its record is passed over. At "GameEnd" the game is checked, finish()
 * builds the start time, and the hand is kept or refused.
 */
#include "ExportReader.h"

#include "ReaderText.h"

#include <memory>

namespace {

const QString RecordStart = QStringLiteral("GameStart");
const QString RecordEnd = QStringLiteral("GameEnd");
const QString FormatLine = QStringLiteral("PokerClient: ExportFormat");

// The symbols the export writes for the currencies it knows; no symbol is tournament chips.
QString currencyOfSymbol(const QString &symbol)
{
    static const QHash<QString, QString> codes{{QStringLiteral("$"), QStringLiteral("USD")},
                                               {QStringLiteral("\u20ac"), QStringLiteral("EUR")},
                                               {QStringLiteral("\u00a3"), QStringLiteral("GBP")},
                                               {QStringLiteral("kr"), QStringLiteral("SEK")},
                                               {QStringLiteral("CAD"), QStringLiteral("CAD")},
                                               {QStringLiteral("Rs."), QStringLiteral("INR")},
                                               {QString(), QStringLiteral("TC")}};
    // A symbol missing from the table stands as its own code, so "CHF" comes back as "CHF" and an
    // unlisted currency does not refuse the hand.
    return codes.value(symbol, symbol);
}

// One record, line by line; the first line that does not read refuses the hand.
class RecordReader
{
public:
    explicit RecordReader(ImportedHand &hand)
        : m_hand(hand)
    {
    }

    // False with the reason at the first line that does not read.
    bool line(const QString &text, QString *reason);
    bool finish(QString *reason);

private:
    bool seat(const QString &rest);
    bool forced(const QString &rest, ImportedHand::ForcedBet::Type type);
    bool move(const QString &rest);
    bool board(const QString &rest, int count);
    bool showdown(const QString &rest);
    bool winner(const QString &rest);

    // The caller owns the hand, which has to outlive this object; after a failed line it still
    // holds what was read before, such as the number a refusal reports.
    ImportedHand &m_hand;
    // Date, time and zone come on separate lines, so the first two wait here until finish() can
    // join them.
    QDate m_date;
    QTime m_time;
    // The street move() writes into each action; board() moves it on.
    int m_street = ImportedHand::Preflop;
    int m_maxPlayers = 0;
};

bool RecordReader::line(const QString &text, QString *reason)
{
    // `from` is the length of the label with its colon and has to change with it: "TableName:" has
    // 10 characters, so value(10) is the text after it, without outer blanks.
    const auto value = [&text](int from) { return text.mid(from).trimmed(); };
    bool ok = true;
    // The format line belongs to the record but carries no value: it is accepted and the table's
    // name stays as it was. Without this test it would reach the last branch and refuse the hand.
    if (text == FormatLine || text.startsWith(QLatin1String("TableName:"))) {
        m_hand.tableName = text.startsWith(QLatin1String("TableName:")) ? value(10) : m_hand.tableName;
    } else if (text.startsWith(QLatin1String("Date:"))) {
        m_date = QDate::fromString(value(5), QStringLiteral("dd/MM/yyyy"));
        ok = m_date.isValid();
    } else if (text.startsWith(QLatin1String("TimeZone:"))) {
        m_hand.timeZone = value(9);
    } else if (text.startsWith(QLatin1String("Time:"))) {
        m_time = QTime::fromString(value(5), QStringLiteral("hh:mm:ss"));
        ok = m_time.isValid();
    } else if (text.startsWith(QLatin1String("GameId:"))) {
        m_hand.number = value(7);
        ok = !m_hand.number.isEmpty();
    } else if (text.startsWith(QLatin1String("GameType:"))) {
        m_hand.game = value(9);
    } else if (text.startsWith(QLatin1String("GameCurrency:"))) {
        m_hand.currency = currencyOfSymbol(value(13));
    } else if (text.startsWith(QLatin1String("SmallBlindStake:"))) {
        ok = ReaderText::amount(value(16), &m_hand.smallBlind);
    } else if (text.startsWith(QLatin1String("BigBlindStake:"))) {
        ok = ReaderText::amount(value(14), &m_hand.bigBlind);
    } else if (text.startsWith(QLatin1String("AnteStake:"))) {
        ok = ReaderText::amount(value(10), &m_hand.ante);
    } else if (text.startsWith(QLatin1String("Max number of players:"))) {
        // toInt() clears `ok` when the value is no whole number, and that refuses the hand below.
        m_maxPlayers = value(22).toInt(&ok);
        m_hand.tableSize = m_maxPlayers;
    } else if (text.startsWith(QLatin1String("MyPlayerName:"))) {
        m_hand.hero = value(13);
    } else if (text.startsWith(QLatin1String("DealerPosition:"))) {
        m_hand.buttonSeat = value(15).toInt(&ok);
    } else if (text.startsWith(QLatin1String("Seat "))) {
        ok = seat(value(5));
    } else if (text.startsWith(QLatin1String("Ante:"))) {
        ok = forced(value(5), ImportedHand::ForcedBet::Ante);
    } else if (text.startsWith(QLatin1String("SmallBlind:"))) {
        ok = forced(value(11), ImportedHand::ForcedBet::SmallBlind);
    } else if (text.startsWith(QLatin1String("BigBlind:"))) {
        ok = forced(value(9), ImportedHand::ForcedBet::BigBlind);
    } else if (text.startsWith(QLatin1String("Dealt Cards:"))) {
        // Both cards inside one pair of brackets, nothing between them: "[AsKd]".
        const QString pair = value(12).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        // With the brackets gone "[AsKd]" is "AsKd": the first two characters give As and what
        // follows gives Kd.
        const CardCode first = ReaderText::card(pair.left(2));
        const CardCode second = ReaderText::card(pair.mid(2));
        // The cards are stored under the hero's name, so the MyPlayerName line has to come before
        // this one.
        ok = !m_hand.hero.isEmpty() && first.isKnown() && second.isKnown();
        if (ok)
            m_hand.holeCards.insert(m_hand.hero, {first, second});
    } else if (text.startsWith(QLatin1String("Move:"))) {
        ok = move(value(5));
    } else if (text.startsWith(QLatin1String("FLOP Community Cards:"))) {
        ok = board(value(21), 3);
    } else if (text.startsWith(QLatin1String("TURN Community Cards:"))) {
        ok = board(value(21), 4);
    } else if (text.startsWith(QLatin1String("RIVER Community Cards:"))) {
        ok = board(value(22), 5);
    } else if (text.startsWith(QLatin1String("Showdown:"))) {
        ok = showdown(value(9));
    } else if (text.startsWith(QLatin1String("Winner:"))) {
        ok = winner(value(7));
    } else {
        // An unlisted label refuses the hand instead of being skipped, so a new kind of line needs
        // a branch of its own above.
        ok = false;
    }
    if (!ok)
        *reason = QStringLiteral("the line \"%1\" does not read").arg(text.left(80));
    return ok;
}

bool RecordReader::seat(const QString &rest)
{
    // "Seat 3 some name 100": the number, the name (which may hold blanks), the stake.
    const int firstBlank = rest.indexOf(QLatin1Char(' '));
    const int lastBlank = rest.lastIndexOf(QLatin1Char(' '));
    // With a single blank, as in "3 100", both positions are the same and there is no room for a
    // name, so the line is refused.
    if (firstBlank <= 0 || lastBlank <= firstBlank || m_hand.seats.size() >= ImportedHand::MostSeats)
        return false;
    ImportedHand::Seat seat;
    bool ok = false;
    seat.number = rest.left(firstBlank).toInt(&ok);
    // In "3 some name 100" the blanks found are at 1 and 11, so the name is the 9 characters from
    // position 2: "some name".
    seat.name = rest.mid(firstBlank + 1, lastBlank - firstBlank - 1);
    if (!ok || seat.name.isEmpty() || !ReaderText::amount(rest.mid(lastBlank + 1), &seat.stack))
        return false;
    m_hand.seats.append(seat);
    return true;
}

bool RecordReader::forced(const QString &rest, ImportedHand::ForcedBet::Type type)
{
    // The last blank parts the name from the amount, as names may hold blanks: "some name 50"
    // gives "some name" and 50. When there is no blank, left(-1) returns the whole text, and the
    // test on lastBlank below refuses the line.
    const int lastBlank = rest.lastIndexOf(QLatin1Char(' '));
    ImportedHand::ForcedBet bet;
    bet.type = type;
    bet.player = rest.left(lastBlank);
    if (lastBlank <= 0 || !m_hand.seatOf(bet.player) || !ReaderText::amount(rest.mid(lastBlank + 1), &bet.amount))
        return false;
    m_hand.forcedBets.append(bet);
    return true;
}

bool RecordReader::move(const QString &rest)
{
    // "name word amount"; the word tells the move, the amount is a call's chips, a raise's
    // street total, or what an uncalled bet gave back.
    const QString name = ReaderText::nameAtStart(rest, ReaderText::seatNames(m_hand), QStringLiteral(" "));
    // The name is matched against the seats because it may hold blanks itself; taking it off
    // leaves two words, as in "raise_bet 50". A fold needs its amount too, or the count is wrong
    // and the line is refused.
    const QStringList words = rest.mid(name.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qint64 amount = 0;
    if (name.isEmpty() || words.size() != 2 || !ReaderText::amount(words.at(1), &amount))
        return false;
    const QString &word = words.at(0);
    // Chips given back are no move: they go to the hand's returned list and leave the actions
    // alone.
    if (word == QLatin1String("uncalled_bet")) {
        m_hand.returned.append({name, amount});
        return true;
    }
    ImportedHand::Action action;
    action.street = m_street;
    action.player = name;
    action.amount = amount;
    // The export has one word for calls and checks, and the amount tells them apart: "call_check
    // 0" is a check, "call_check 50" a call of 50.
    if (word == QLatin1String("folds"))
        action.type = ImportedHand::Action::Fold;
    else if (word == QLatin1String("call_check"))
        action.type = amount == 0 ? ImportedHand::Action::Check : ImportedHand::Action::Call;
    else if (word == QLatin1String("raise_bet"))
        action.type = ImportedHand::Action::Raise; // a bet is a raise from nothing: both are street totals
    else
        return false;
    m_hand.actions.append(action);
    return true;
}

bool RecordReader::board(const QString &rest, int count)
{
    QVector<CardCode> cards;
    // The count comes from the line's label, so a turn line must hold 4 cards. Once the river is
    // set, a further board line is refused.
    if (!ReaderText::cards(rest, &cards) || cards.size() != count || m_street >= ImportedHand::River)
        return false;
    // Each line repeats the cards before it.
    if (!std::equal(m_hand.board.begin(), m_hand.board.end(), cards.begin()))
        return false;
    m_hand.board = cards;
    // Moves read from here on belong to this street.
    m_street = count == 3 ? ImportedHand::Flop : count == 4 ? ImportedHand::Turn : ImportedHand::River;
    return true;
}

bool RecordReader::showdown(const QString &rest)
{
    // The last " [" starts the cards, so a name with blanks or an earlier bracket stays whole; a
    // position of 0 would mean an empty name.
    const int bracket = rest.lastIndexOf(QLatin1String(" ["));
    QVector<CardCode> cards;
    if (bracket <= 0 || !ReaderText::cards(rest.mid(bracket), &cards) || cards.size() != 2)
        return false;
    const QString name = rest.left(bracket);
    if (!m_hand.seatOf(name))
        return false;
    m_hand.showed.append(name);
    m_hand.holeCards.insert(name, {cards.at(0), cards.at(1)});
    return true;
}

bool RecordReader::winner(const QString &rest)
{
    // A split pot can have several Winner lines; each adds an entry of its own.
    const int lastBlank = rest.lastIndexOf(QLatin1Char(' '));
    ImportedHand::Collected collected;
    collected.player = rest.left(lastBlank);
    if (lastBlank <= 0 || !m_hand.seatOf(collected.player)
        || !ReaderText::amount(rest.mid(lastBlank + 1), &collected.amount))
        return false;
    m_hand.collected.append(collected);
    m_hand.summaryWon.append(collected); // the record's only word on who won what
    return true;
}

// Runs once, after the last line of a record in which no line failed, and checks what a single
// line cannot show: that the number and the seats were there.
bool RecordReader::finish(QString *reason)
{
    if (m_hand.number.isEmpty()) {
        *reason = QStringLiteral("it has no GameId line");
        return false;
    }
    if (m_hand.seats.isEmpty()) {
        *reason = QStringLiteral("it has no seats");
        return false;
    }
    // Only these two spellings count as UTC. With another zone, or none, the time is taken as the
    // local time of the machine that reads the file, and the zone's name stays in the hand.
    const bool utc = m_hand.timeZone == QLatin1String("GMT") || m_hand.timeZone == QLatin1String("UTC");
    m_hand.startTime = utc ? QDateTime(m_date, m_time, Qt::UTC) : QDateTime(m_date, m_time, Qt::LocalTime);
    return true;
}

} // namespace

bool ExportReader::recognises(const QString &text) const
{
    const QStringList lines = ReaderText::firstLines(text, 2);
    // The size is tested first, so that a text of one line does not reach at(1).
    return lines.size() == 2 && lines.at(0) == RecordStart && lines.at(1) == FormatLine;
}

// Each "GameStart" counts as one hand found and ends as either one hand or one refusal, so
// handsFound equals the two lists together.
RoomReading ExportReader::read(const QString &text) const
{
    RoomReading reading;
    const QStringList lines = text.split(QLatin1Char('\n'));
    ImportedHand hand;
    std::unique_ptr<RecordReader> record; // while inside a record
    QString reason;
    const auto refuse = [&]() {
        reading.refusals.append({hand.number, reason.isEmpty() ? QStringLiteral("the record has no end") : reason});
    };
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of Windows line ends, which would make the
        // comparisons with the start and end lines fail.
        const QString line = lines.at(i).trimmed();
        if (line == RecordStart) {
            // This has to come before the hand and the reason are reset below, because the refusal
            // takes the number and reason of the record that was cut short.
            if (record) // a record cut short
                refuse();
            ++reading.handsFound;
            // The same object is filled again for each record; appending it to the results copies
            // it, so the reset leaves earlier hands alone.
            hand = ImportedHand();
            hand.room = roomName();
            hand.firstLine = i + 1;
            hand.rake = 0;      // training tables take none
            hand.firstSeat = 0; // seats are numbered from 0
            record = std::make_unique<RecordReader>(hand);
            reason.clear();
        } else if (!record || line.isEmpty()) {
            continue;
        } else if (line == RecordEnd) {
            // An earlier reason is kept. The game is judged here and not at its own line, and
            // "NoLimit" is replaced by the name the other readers use.
            if (reason.isEmpty() && hand.game != QLatin1String("NoLimit"))
                reason = QStringLiteral("the game is %1, not No-Limit Hold'em").arg(hand.game);
            else if (reason.isEmpty())
                hand.game = ImportedHand::noLimitHoldem();
            if (reason.isEmpty())
                record->finish(&reason);
            // An empty pointer means "between records": lines up to the next "GameStart" are then
            // skipped, a stray "GameEnd" among them.
            record.reset();
            if (reason.isEmpty())
                reading.hands.append(hand);
            else
                refuse();
        } else if (reason.isEmpty()) {
            record->line(line, &reason);
        }
    }
    // The text ended inside a record, so its hand is refused, with an earlier reason if there was
    // one.
    if (record)
        refuse();
    return reading;
}
