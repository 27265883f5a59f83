#include "GGPokerReader.h"

#include "PokerStarsReader.h"
#include "ReaderText.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QRegularExpression &headerPattern()
{
    // "Poker Hand #TM247771977: Tournament #5259595, <name> Hold'em No Limit - Level2(60/120) - <date>"
    static thread_local const QRegularExpression pattern(QStringLiteral("^Poker Hand #([A-Z]{0,4})(\\d+):\\s*(.*)$"));
    return pattern;
}

// The game's words of a header that is not No-Limit Hold'em ("PLO", "ShortDeck No Limit").
QString otherGame(const QString &rest)
{
    static thread_local const QRegularExpression words(
        QStringLiteral(
            "\\b((?:PLO|Omaha|ShortDeck|Short Deck|6\\+|Hold'em|Stud|Razz|Draw|Badugi)[^(]*?)\\s*(?:\\(| - |$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = words.match(rest);
    return match.hasMatch() ? match.captured(1).trimmed() : rest.section(QLatin1String(" - "), 0, 0).left(60);
}

bool isNoLimitHoldem(const QString &rest)
{
    return rest.contains(QLatin1String("Hold'em No Limit"), Qt::CaseInsensitive)
           && !rest.contains(QLatin1String("ShortDeck"), Qt::CaseInsensitive)
           && !rest.contains(QLatin1String("6+"), Qt::CaseInsensitive);
}

// One header of the file, as it was met.
struct Header
{
    QString number;  // the room's number, letters included
    QString digits;  // what the PokerStars words carry of it
    QString refusal; // the game is another: refused here
    int line = 0;    // its index among the lines
};

// One line in the PokerStars words; headers are translated by the caller.
QString translated(const QString &line)
{
    // "X: straddle $0.10" is "X: posts straddle $0.10".
    static thread_local const QRegularExpression straddle(QStringLiteral("^(.+): straddle (\\S+.*)$"));
    const QRegularExpressionMatch match = straddle.match(line);
    if (match.hasMatch())
        return match.captured(1) + QStringLiteral(": posts straddle ") + match.captured(2);
    // "X: Chooses to EV Cashout", "X: Receives Cashout ($5)", "X: Pays Cashout Risk ($2)".
    static thread_local const QRegularExpression cashOut(
        QStringLiteral("^(.+): (?:Chooses to EV|Receives|Pays) Cashout"));
    const QRegularExpressionMatch out = cashOut.match(line);
    if (out.hasMatch())
        return out.captured(1) + QStringLiteral(" cashed out the hand");
    return line;
}

// What the hand's lines say beyond the PokerStars words: the missed blinds (dead money on top of
// a live blind), everything the room took from the pot, and the blinds as posted: the first hand
// of a new level names the new level in its header but is played at the blinds before it.
void completeHand(ImportedHand &hand, const QStringList &lines, int from, int to)
{
    for (const ImportedHand::ForcedBet &bet : hand.forcedBets) {
        if (bet.type == ImportedHand::ForcedBet::SmallBlind && !bet.allIn)
            hand.smallBlind = bet.amount;
        else if (bet.type == ImportedHand::ForcedBet::BigBlind && !bet.allIn)
            hand.bigBlind = bet.amount;
    }
    static thread_local const QRegularExpression missed(QStringLiteral("^(.+): posts missed blind (\\S+)"));
    static thread_local const QRegularExpression takings(QStringLiteral("\\| (?:Jackpot|Bingo|Fortune|Tax) (\\S+)"));
    for (int i = from; i < to; ++i) {
        const QString &line = lines.at(i);
        const QRegularExpressionMatch dead = missed.match(line);
        qint64 amount = 0;
        if (dead.hasMatch() && ReaderText::amount(dead.captured(2), &amount)) {
            for (ImportedHand::ForcedBet &bet : hand.forcedBets) {
                if (bet.player == dead.captured(1) && bet.amount == amount
                    && bet.type == ImportedHand::ForcedBet::ExtraBlind) {
                    bet.type = ImportedHand::ForcedBet::DeadBlind;
                    break;
                }
            }
        }
        if (line.startsWith(QLatin1String("Total pot ")) && hand.rake >= 0) {
            for (auto it = takings.globalMatch(line); it.hasNext();) {
                if (ReaderText::amount(it.next().captured(1), &amount))
                    hand.rake += amount;
            }
        }
    }
}

} // namespace

bool GGPokerReader::recognises(const QString &text) const
{
    return ReaderText::anyFirstLine(text, 3,
                                    [](const QString &line) { return headerPattern().match(line).hasMatch(); });
}

RoomReading GGPokerReader::read(const QString &text) const
{
    // 1. The text in the PokerStars words: the headers of hold'em hands renamed, the hands of
    //    other games blanked out (they are refused here, by their game).
    QStringList lines = text.split(QLatin1Char('\n'));
    QStringList words;
    words.reserve(lines.size());
    QVector<Header> headers;
    bool otherGameHand = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const QRegularExpressionMatch match = headerPattern().match(line);
        if (!match.hasMatch()) {
            words.append(otherGameHand ? QString() : translated(line));
            continue;
        }
        Header header{match.captured(1) + match.captured(2), match.captured(2), QString(), i};
        QString rest = match.captured(3);
        otherGameHand = !isNoLimitHoldem(rest);
        if (otherGameHand) {
            header.refusal = QStringLiteral("the game is %1, not No-Limit Hold'em").arg(otherGame(rest));
            words.append(QString());
        } else {
            static thread_local const QRegularExpression level(QStringLiteral("\\bLevel\\s*(\\d+)\\s*\\("));
            rest.replace(level, QStringLiteral("Level \\1 ("));
            words.append(QStringLiteral("GGPoker Hand #%1: %2").arg(header.digits, rest));
        }
        headers.append(header);
    }

    // 2. The hands read as PokerStars hands, then given back their numbers and what the
    //    PokerStars words do not say.
    const RoomReading stars = PokerStarsReader().read(words.join(QLatin1Char('\n')));
    QHash<QString, int> handAt;
    for (int h = 0; h < stars.hands.size(); ++h)
        handAt.insert(stars.hands.at(h).number, h);
    QHash<QString, QString> refusalOf;
    for (const HandRefusal &refusal : stars.refusals)
        refusalOf.insert(refusal.hand, refusal.reason);

    RoomReading reading;
    reading.handsFound = headers.size();
    for (int h = 0; h < headers.size(); ++h) {
        const Header &header = headers.at(h);
        const int end = h + 1 < headers.size() ? headers.at(h + 1).line : lines.size();
        if (!header.refusal.isEmpty()) {
            reading.refusals.append({header.number, header.refusal});
        } else if (handAt.contains(header.digits)) {
            ImportedHand hand = stars.hands.at(handAt.value(header.digits));
            hand.number = header.number;
            completeHand(hand, lines, header.line, end);
            reading.hands.append(hand);
        } else {
            reading.refusals.append(
                {header.number, refusalOf.value(header.digits, QStringLiteral("the hand does not read"))});
        }
    }

    reading.fileRefusal = ReaderText::fileRefusal(reading, false);
    return reading;
}
