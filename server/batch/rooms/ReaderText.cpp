/*
 * Turns the text of hand histories into numbers, cards, times and moves, with money kept as whole
 * thousandths in a qint64. Amounts of unknown style are normalised by amountAnyStyle and then
 * parsed by amount; cards in their various notations are rewritten to plain rank and suit words,
 * which cards splits and card decodes. Most parsers return false, -1 or an empty value for text
 * they do not take, so a reader can try a line and move on. StreetChips is the part with state: a
 * reader feeds it blinds and moves in the order they were played, and each answer depends on what
 * was fed before.
 */
#include "ReaderText.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

// The patterns are kept per thread (thread_local): a pattern object is reentrant, and files are
// read on several of the pool's threads at once.
namespace ReaderText {

// Gives thousandths: "1,234.56" has whole 1234 and thousandths 56, padded to 560, so *out is
// 1234560. On false *out is left as it was.
bool amount(QString text, qint64 *out, bool decimalComma)
{
    text = text.trimmed();
    // A sign or a code on either side: whatever is not a digit or a mark.
    int start = 0;
    while (start < text.size() && !text.at(start).isDigit())
        ++start;
    int end = text.size();
    while (end > start && !text.at(end - 1).isDigit())
        --end;
    // Text without a digit ends here, so an empty string is refused and not read as zero.
    if (start >= end)
        return false;
    const QChar thousands = decimalComma ? QLatin1Char('.') : QLatin1Char(',');
    const QChar decimal = decimalComma ? QLatin1Char(',') : QLatin1Char('.');
    qint64 whole = 0;
    qint64 thousandths = 0;
    int decimals = -1; // -1: before the decimal mark
    for (int i = start; i < end; ++i) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            const int digit = c.digitValue();
            if (decimals < 0) {
                // Checked before the multiplication, so whole stays near 10^13 at most and the
                // final step to thousandths, about 10^16, still fits a qint64.
                if (whole > 1'000'000'000'000LL)
                    return false;
                whole = whole * 10 + digit;
            } else if (++decimals <= 3) {
                thousandths = thousandths * 10 + digit;
            } else if (digit != 0) {
                // Zeros past the third decimal lose nothing and are accepted: "0.1250" reads as
                // 125, while "0.1251" is refused because thousandths cannot hold it.
                return false;
            }
        } else if (c == thousands && decimals < 0) {
            continue;
        } else if (c == decimal && decimals < 0) {
            decimals = 0;
        } else {
            // Reached by any other character between the digits, by a second decimal mark, and by
            // a thousands mark after the decimal one: "1.5,0" fails.
            return false;
        }
    }
    // Pads to three decimals: "0.5" leaves thousandths at 5 with one decimal read, and two rounds
    // make it 500. With no decimal mark the value is 0 and stays 0.
    for (int d = qMax(decimals, 0); d < 3; ++d)
        thousandths *= 10;
    *out = whole * 1000 + thousandths;
    return true;
}

// Decides which mark is the decimal one and leaves the parsing to amount. "1.550 $" has one mark
// with three digits after it, so the dot groups and the result is 1550000; "0,38 $" has two digits
// after it, so the comma is decimal and the result is 380.
bool amountAnyStyle(QString text, qint64 *out)
{
    // Only what lies between the first and the last digit is the number ("$44.16," ends a clause).
    int first = 0;
    while (first < text.size() && !text.at(first).isDigit())
        ++first;
    int last = text.size() - 1;
    while (last >= first && !text.at(last).isDigit())
        --last;
    text = text.mid(first, last - first + 1);
    // Brings no-break and other Unicode spaces to the plain blank that the next loop looks for.
    for (QChar &c : text) {
        if (c.isSpace())
            c = QLatin1Char(' ');
    }
    // 1. Blanks between digits group thousands; the others part the amount from its currency.
    for (int i = text.size() - 2; i > 0; --i) {
        if (text.at(i) == QLatin1Char(' ') && text.at(i - 1).isDigit() && text.at(i + 1).isDigit())
            text.remove(i, 1);
    }
    // 2. Which mark is the decimal one.
    const int lastDot = text.lastIndexOf(QLatin1Char('.'));
    const int lastComma = text.lastIndexOf(QLatin1Char(','));
    bool decimalComma = false;
    if (lastDot >= 0 && lastComma >= 0) {
        decimalComma = lastComma > lastDot;
    } else if (lastComma >= 0 || lastDot >= 0) {
        const QChar mark = lastComma >= 0 ? QLatin1Char(',') : QLatin1Char('.');
        const int at = qMax(lastComma, lastDot);
        int digits = 0;
        while (at + 1 + digits < text.size() && text.at(at + 1 + digits).isDigit())
            ++digits;
        const bool thousands = text.count(mark) > 1 || digits == 3;
        // For a comma, decimalComma is true when it does not group; for a dot, it is true when it
        // does, since a grouping dot implies the comma style.
        decimalComma = (mark == QLatin1Char(',')) != thousands;
    }
    return amount(text, out, decimalComma);
}

// The codes stand before the signs in the list, and the first hit wins, so a text holding both is
// decided by its code.
QString currencyIn(const QString &text)
{
    static const QList<QPair<QString, QString>> marks{
        {QStringLiteral("USD"), QStringLiteral("USD")},    {QStringLiteral("EUR"), QStringLiteral("EUR")},
        {QStringLiteral("GBP"), QStringLiteral("GBP")},    {QStringLiteral("$"), QStringLiteral("USD")},
        {QStringLiteral("\u20AC"), QStringLiteral("EUR")}, {QStringLiteral("\u00A3"), QStringLiteral("GBP")}};
    for (const auto &mark : marks) {
        if (text.contains(mark.first))
            return mark.second;
    }
    return QString();
}

// The size test comes before the two at() calls, so an empty or overlong word gives an unknown
// card instead of an out-of-range access. "10h" becomes "Th" first, and a lower-case rank is
// raised; the suit letter is passed on as written.
CardCode card(const QString &text)
{
    QString word = text.trimmed();
    if (word.size() == 3 && word.startsWith(QLatin1String("10")))
        word = QLatin1Char('T') + word.mid(2);
    if (word.size() != 2)
        return CardCode();
    const QByteArray bytes = QString(word.at(0).toUpper()).append(word.at(1)).toLatin1();
    return CardCode::fromText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Collects into a local list, so *out changes only on success. Text with no words at all succeeds
// with an empty list; callers that need a certain number of cards must check the size themselves.
bool cards(const QString &text, QVector<CardCode> *out)
{
    QString bare = text;
    bare.replace(QLatin1Char('['), QLatin1Char(' ')).replace(QLatin1Char(']'), QLatin1Char(' '));
    const QStringList words = bare.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVector<CardCode> read;
    for (const QString &word : words) {
        const CardCode code = card(word);
        if (!code.isKnown())
            return false;
        read.append(code);
    }
    *out = read;
    return true;
}

// Standard and summer abbreviations share one place, so the date decides the offset: a time marked
// "EST" in July is taken with New York's summer offset. The zone is also invalid when the system's
// time zone data lacks the place.
QTimeZone timeZone(const QString &abbreviation)
{
    static const QHash<QString, QByteArray> places{{QStringLiteral("ET"), "America/New_York"},
                                                   {QStringLiteral("EST"), "America/New_York"},
                                                   {QStringLiteral("EDT"), "America/New_York"},
                                                   {QStringLiteral("CT"), "America/Chicago"},
                                                   {QStringLiteral("CST"), "America/Chicago"},
                                                   {QStringLiteral("CDT"), "America/Chicago"},
                                                   {QStringLiteral("MT"), "America/Denver"},
                                                   {QStringLiteral("PT"), "America/Los_Angeles"},
                                                   {QStringLiteral("PST"), "America/Los_Angeles"},
                                                   {QStringLiteral("PDT"), "America/Los_Angeles"},
                                                   {QStringLiteral("AT"), "America/Halifax"},
                                                   {QStringLiteral("BRT"), "America/Sao_Paulo"},
                                                   {QStringLiteral("ART"), "America/Buenos_Aires"},
                                                   {QStringLiteral("UTC"), "UTC"},
                                                   {QStringLiteral("GMT"), "UTC"},
                                                   {QStringLiteral("BST"), "Europe/London"},
                                                   {QStringLiteral("WET"), "Europe/Lisbon"},
                                                   {QStringLiteral("CET"), "Europe/Paris"},
                                                   {QStringLiteral("CEST"), "Europe/Paris"},
                                                   {QStringLiteral("MEZ"), "Europe/Berlin"},
                                                   {QStringLiteral("MESZ"), "Europe/Berlin"},
                                                   {QStringLiteral("EET"), "Europe/Helsinki"},
                                                   {QStringLiteral("EEST"), "Europe/Helsinki"},
                                                   {QStringLiteral("MSK"), "Europe/Moscow"},
                                                   {QStringLiteral("MSKS"), "Europe/Moscow"},
                                                   {QStringLiteral("IST"), "Asia/Kolkata"},
                                                   {QStringLiteral("ICT"), "Asia/Bangkok"},
                                                   {QStringLiteral("CCT"), "Asia/Shanghai"},
                                                   {QStringLiteral("JST"), "Asia/Tokyo"},
                                                   {QStringLiteral("AET"), "Australia/Sydney"},
                                                   {QStringLiteral("AEST"), "Australia/Sydney"},
                                                   {QStringLiteral("NZT"), "Pacific/Auckland"}};
    const auto place = places.constFind(abbreviation.toUpper());
    return place == places.constEnd() ? QTimeZone() : QTimeZone(*place);
}

// An unknown name gives index -1, and the added 1 turns that into the 0 that means none; "March"
// gives index 2 and so 3.
int month(const QString &name)
{
    static const QStringList months{QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                    QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                    QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                    QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    return name.size() >= 3 ? int(months.indexOf(name.left(3).toLower())) + 1 : 0;
}

// Walks line by line instead of splitting the whole text, so a large file costs no more than its
// beginning. Blank lines are skipped and do not use up the count.
QStringList firstLines(const QString &text, int count)
{
    QStringList lines;
    int from = 0;
    while (lines.size() < count && from < text.size()) {
        int end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        const QString line = text.mid(from, end - from).trimmed();
        if (!line.isEmpty())
            lines.append(line);
        from = end + 1;
    }
    return lines;
}

bool anyFirstLine(const QString &text, int count, const std::function<bool(const QString &line)> &wanted)
{
    const QStringList lines = firstLines(text, count);
    return std::any_of(lines.begin(), lines.end(), wanted);
}

// Unlike firstLines, it keeps blank lines, as empty strings, so they can still part one hand from
// the next.
QStringList linesOf(const QString &text, const QStringList &starts)
{
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        for (const QString &start : starts) {
            // The search begins at position 1 because a start at position 0 is already the
            // beginning of a line. Each cut shortens the line by at least one character, which
            // ends the loop.
            for (int at = line.indexOf(start, 1); at > 0; at = line.indexOf(start, 1)) {
                lines.append(line.left(at).trimmed());
                line = line.mid(at);
            }
        }
        lines.append(line.trimmed());
    }
    return lines;
}

// A list such as "[ 7c, 8d ]" fits both alphabets and yields English, so the answer should come
// from a text with many cards and then be passed on for each line. The pattern stays inside one
// bracket and is case-sensitive, so the "P" of "8Pik" does not count as a Spanish suit.
SuitLetters suitLettersOf(const QString &text)
{
    static thread_local const QRegularExpression letters(
        QStringLiteral("\\[ (?:[^\\]\n]*, )?(?:[2-9TJQKA]|10)[pt][ ,]"));
    return letters.match(text).hasMatch() ? SuitLetters::Spanish : SuitLetters::English;
}

bool listedCards(QString text, QVector<CardCode> *out, SuitLetters letters)
{
    static const QList<QPair<QLatin1String, QLatin1Char>> suits{{QLatin1String("Pik"), QLatin1Char('s')},
                                                                {QLatin1String("Herz"), QLatin1Char('h')},
                                                                {QLatin1String("Karo"), QLatin1Char('d')},
                                                                {QLatin1String("Kreuz"), QLatin1Char('c')}};
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    // Turns "[ 8Pik, QHerz ]" into "[ 8s  Qh ]"; the doubled blank left by the comma does no harm,
    // since cards skips empty parts.
    for (const auto &suit : suits)
        text.replace(suit.first, QString(suit.second));
    if (letters == SuitLetters::Spanish) {
        static thread_local const QRegularExpression card(QStringLiteral("\\b([2-9TJQKA]|10)([ptcd])\\b"));
        static const QHash<QString, QString> english{{QStringLiteral("p"), QStringLiteral("s")},
                                                     {QStringLiteral("t"), QStringLiteral("c")},
                                                     {QStringLiteral("c"), QStringLiteral("h")},
                                                     {QStringLiteral("d"), QStringLiteral("d")}};
        // Translates in one pass over the matches, copying the text between them. Successive
        // replacements would go wrong: after "t" became "c", the step from "c" to "h" would turn
        // clubs into hearts. "7p 8t 9c" becomes "7s 8c 9h".
        QString translated;
        int from = 0;
        for (auto it = card.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            translated += text.mid(from, match.capturedStart() - from) + match.captured(1)
                          + english.value(match.captured(2));
            from = match.capturedEnd();
        }
        text = translated + text.mid(from);
    }
    return cards(text, out);
}

// A line that does not match, or whose cards cannot be read, leaves board and street untouched.
// The closing size check runs after both were written, so they are changed even when it returns
// false.
bool dealingLine(const QString &text, QVector<CardCode> *board, int *street, SuitLetters letters)
{
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^\\*\\* Dealing (flop|turn|river) \\*\\*\\s*:?(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    QVector<CardCode> dealt;
    if (!match.hasMatch() || !listedCards(match.captured(2), &dealt, letters))
        return false;
    const QString which = match.captured(1).toLower();
    *street = which == QLatin1String("flop")   ? ImportedHand::Flop
              : which == QLatin1String("turn") ? ImportedHand::Turn
                                               : ImportedHand::River;
    *board += dealt;
    // Relies on the streets' numbers: street plus 2 is the full board, 3 cards on the flop, 4 on
    // the turn and 5 on the river. A turn line without a flop before it leaves 1 card where 4 are
    // needed and fails.
    return board->size() == *street + 2;
}

// `posted` must not yet contain the bet being classified, or the first small or big blind would be
// taken for a second one.
ImportedHand::ForcedBet::Type forcedBetType(const QString &words, const QVector<ImportedHand::ForcedBet> &posted)
{
    using ForcedBet = ImportedHand::ForcedBet;
    const auto first = [&posted](ForcedBet::Type type) {
        return std::none_of(posted.begin(), posted.end(), [type](const ForcedBet &b) { return b.type == type; });
    };
    static thread_local const QRegularExpression ante(QStringLiteral("^posts (?:the )?ante\\b"));
    if (ante.match(words).hasMatch())
        return ForcedBet::Ante;
    // Must stay ahead of the plain big blind test: "posts big blind + dead" also starts with
    // "posts big blind" and would be caught there.
    if (words.startsWith(QLatin1String("posts dead blind")) || words.startsWith(QLatin1String("posts big blind + dead"))
        || words.startsWith(QLatin1String("posts small & big blinds")))
        return ForcedBet::DeadBlind;
    if (words.startsWith(QLatin1String("posts straddle")))
        return ForcedBet::Straddle;
    if (words.startsWith(QLatin1String("posts small blind")))
        return first(ForcedBet::SmallBlind) ? ForcedBet::SmallBlind : ForcedBet::DeadBlind;
    if (words.startsWith(QLatin1String("posts big blind")))
        return first(ForcedBet::BigBlind) ? ForcedBet::BigBlind : ForcedBet::ExtraBlind;
    return ForcedBet::ExtraBlind;
}

// A table size the reader already set is kept; otherwise the highest occupied seat number is used,
// so empty seats above it are not counted.
void completeTableAndAnte(ImportedHand &hand)
{
    if (hand.tableSize <= 0) {
        for (const ImportedHand::Seat &seat : hand.seats)
            hand.tableSize = qMax(hand.tableSize, seat.number);
    }
    takeAnte(hand);
}

// Takes the largest because a player short of chips may post less than the full ante. A value
// already in hand.ante is never lowered.
void takeAnte(ImportedHand &hand)
{
    for (const ImportedHand::ForcedBet &bet : hand.forcedBets) {
        if (bet.type == ImportedHand::ForcedBet::Ante)
            hand.ante = qMax(hand.ante, bet.amount);
    }
}

// An empty result for a file without importable hands means that its refusals differ in kind, or
// that none were recorded, and the file as a whole is not refused here.
QString fileRefusal(const RoomReading &reading, bool summaryFile)
{
    if (!reading.hands.isEmpty())
        return QString();
    if (reading.handsFound == 0 && summaryFile)
        return QStringLiteral("the file is a tournament summary: it holds no hands");
    if (reading.handsFound == 0)
        return QStringLiteral("the file holds no hands");
    // The phrase is matched as text, so a reader that words its refusal for another game
    // differently falls out of this check.
    const auto otherGame = [](const HandRefusal &r) {
        return r.reason.contains(QLatin1String("not No-Limit Hold'em"));
    };
    // The isEmpty test is needed twice over: all_of is true for an empty list, and first() must
    // not be called on one.
    if (!reading.refusals.isEmpty() && std::all_of(reading.refusals.begin(), reading.refusals.end(), otherGame))
        return QStringLiteral("the file holds no No-Limit Hold'em hand: %1").arg(reading.refusals.first().reason);
    return QString();
}

// With the names "Al" and "Al: B" and the separator ": ", the line "Al: B: folds" fits both;
// taking the longer one keeps the move from going to the wrong player.
QString nameAtStart(const QString &line, const QStringList &names, const QString &separator)
{
    QString best;
    for (const QString &name : names) {
        if (name.size() > best.size() && line.startsWith(name)
            && QStringView(line).mid(name.size()).startsWith(separator))
            best = name;
    }
    return best;
}

// For a line that is no street, run and cards are not touched. Everything after the closing stars
// is read as cards, so a turn line gives the three flop cards and the new one, four in all.
int streetLine(const QString &line, int *run, QVector<CardCode> *cards)
{
    static thread_local const QRegularExpression pattern(
        QStringLiteral("^\\*\\*\\* (?:(FIRST|SECOND|THIRD) )?(FLOP|TURN|RIVER) \\*\\*\\*(.*)$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return -1;
    // The position in the list is the run number. A line without FIRST, SECOND or THIRD captures
    // nothing, which equals the empty string at index 0.
    static const QStringList runs{QString(), QStringLiteral("FIRST"), QStringLiteral("SECOND"),
                                  QStringLiteral("THIRD")};
    *run = int(runs.indexOf(match.captured(1)));
    // The parameter hides the function of the same name, hence the qualified call. That function
    // leaves its output alone on failure, so the clear is what removes cards from an earlier line.
    if (!ReaderText::cards(match.captured(3), cards))
        cards->clear();
    const QString street = match.captured(2);
    return street == QLatin1String("FLOP")   ? ImportedHand::Flop
           : street == QLatin1String("TURN") ? ImportedHand::Turn
                                             : ImportedHand::River;
}

// Exactly two cards are required: a player who shows one card gives false, and *out keeps its
// value.
bool shownCards(const QString &words, std::array<CardCode, 2> *out)
{
    const int open = words.indexOf(QLatin1Char('['));
    const int close = words.indexOf(QLatin1Char(']'), open);
    QVector<CardCode> read;
    if (open < 0 || close < 0 || !cards(words.mid(open, close - open + 1), &read) || read.size() != 2)
        return false;
    *out = {read.at(0), read.at(1)};
    return true;
}

QStringList seatNames(const ImportedHand &hand)
{
    QStringList names;
    for (const ImportedHand::Seat &seat : hand.seats)
        names.append(seat.name);
    return names;
}

// Gives 0 when nobody has chips in on the street, which kindOf reads as no bet yet.
qint64 StreetChips::bet(int street, const QString &except) const
{
    qint64 most = 0;
    for (auto it = m_in[street].constBegin(); it != m_in[street].constEnd(); ++it)
        most = it.key() == except ? most : qMax(most, it.value());
    return most;
}

// With 500 from one player and 300 from the next, the result is 200 and *player is the first. When
// the top two are level the result is 0, though *player is still set; with no chips at all it is
// not touched.
qint64 StreetChips::uncalled(QString *player) const
{
    int street = ImportedHand::River;
    // A street counts as soon as it has an entry, even one of 0. Since of() creates an entry and
    // in() does not, a mere look at a later street must use in(), or the search stops there.
    while (street > ImportedHand::Preflop && m_in[street].isEmpty())
        --street;
    qint64 top = 0;
    for (auto it = m_in[street].constBegin(); it != m_in[street].constEnd(); ++it) {
        if (it.value() > top) {
            top = it.value();
            *player = it.key();
        }
    }
    return top > 0 ? top - bet(street, *player) : 0;
}

// Spreads the amount over several entries: taking 400 from entries of 300 and 200 drops the first
// and leaves 100 in the second. The entries are already reduced when false is returned.
bool takeOut(QVector<ImportedHand::Collected> *entries, const QString &player, qint64 amount)
{
    for (ImportedHand::Collected &entry : *entries) {
        const qint64 part = entry.player == player ? qMin(entry.amount, amount) : 0;
        entry.amount -= part;
        amount -= part;
    }
    entries->erase(std::remove_if(entries->begin(), entries->end(),
                                  [](const ImportedHand::Collected &c) { return c.amount == 0; }),
                   entries->end());
    return amount == 0;
}

QString amountText(qint64 amount)
{
    // Thousandths to text with as many decimals as needed: 1500000 gives "1500", 50 gives "0.05"
    // and 125 gives "0.125".
    return QString::number(double(amount) / 1000, 'f', amount % 1000 == 0 ? 0 : amount % 10 == 0 ? 2 : 3);
}

// Must be asked before the bet is added to hand.forcedBets, or it would be subtracted from the
// stack as well. With a stack of 1000 and an ante of 100 posted, a blind of 900 takes all.
bool postTakesAll(const ImportedHand &hand, const QString &player, qint64 amount)
{
    const ImportedHand::Seat *seat = hand.seatOf(player);
    qint64 left = seat ? seat->stack : 0;
    for (const ImportedHand::ForcedBet &earlier : hand.forcedBets)
        left -= earlier.player == player ? earlier.amount : 0;
    return amount >= left;
}

// Seat 7 gives 9 and seat 10 gives 10; a number above 10 is returned unchanged, so the table still
// holds that seat.
int usualTableSize(int highestSeat)
{
    return highestSeat <= 6 ? 6 : highestSeat <= 9 ? 9 : qMax(10, highestSeat);
}

// A raise replaces the total because its amount already includes the player's earlier chips: with
// 100 in, a raise to 600 leaves 600, not 700. Moves of other types change nothing.
void StreetChips::take(const ImportedHand::Action &action)
{
    using Action = ImportedHand::Action;
    if (action.type == Action::Call || action.type == Action::Bet)
        of(action.street, action.player) += action.amount;
    else if (action.type == Action::Raise)
        of(action.street, action.player) = action.amount;
}

// Blinds entered through of() count as a bet here, so the first player to put chips in before the
// flop calls or raises. They must be entered before this is asked.
ImportedHand::Action::Type StreetChips::kindOf(int street, const QString &player, qint64 chips) const
{
    using Action = ImportedHand::Action;
    const qint64 highest = bet(street);
    if (highest == 0)
        return Action::Bet;
    return in(street, player) + chips <= highest ? Action::Call : Action::Raise;
}

ImportedHand::Action StreetChips::putting(const QString &player, qint64 chips, int street)
{
    using Action = ImportedHand::Action;
    Action action;
    action.street = street;
    action.player = player;
    // Kind and amount are worked out before take, since both need the player's total without this
    // move. Facing 300 with 100 in, 200 chips reach 300 and are a call of 200, while 700 chips
    // make 800 and are recorded as a raise to 800.
    action.type = kindOf(street, player, chips);
    action.amount = action.type == Action::Raise ? in(street, player) + chips : chips;
    take(action);
    return action;
}

} // namespace ReaderText
