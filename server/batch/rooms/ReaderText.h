#pragma once

#include "CardCode.h"
#include "ImportedHand.h"
#include "RoomReader.h"

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <memory>

// Small pieces of text reading that every room's reader needs alike.
namespace ReaderText {

// An amount as hand histories write it: an optional currency sign or code before or after the
// number, "," between thousands and "." before the decimals ("$1,234.56", "1500", "€0.05",
// "0.10 USD"). With decimalComma the two marks swap ("1.234,56"). Up to three decimals; false
// for anything else.
bool amount(QString text, qint64 *out, bool decimalComma = false);

// Cards inside brackets or alone, separated by blanks: "[Ah Kd]", "Ah Kd", "[Jh 2c Qc] [5d]".
// False if any word is no card.
bool cards(const QString &text, QVector<CardCode> *out);
// A card as rooms write it: rank letter (or "10") and suit letter in either case.
CardCode card(const QString &text);

// The first lines of a text that hold something, for the readers' cheap recognition.
QStringList firstLines(const QString &text, int count);

// The name that starts a line among the seated names: the longest one followed by `separator`
// (names may hold blanks and colons). Empty when none does.
QString nameAtStart(const QString &line, const QStringList &names, const QString &separator);

// Whether a forced bet of `amount` takes all the player has left after his earlier ones, for
// the formats that do not say so.
bool postTakesAll(const ImportedHand &hand, const QString &player, qint64 amount);

// For the formats that do not write the table's size: the smallest usual table (6, 9 or 10
// seats) that holds a seat numbered `highestSeat`.
int usualTableSize(int highestSeat);

// What each player has put in on the current street, for the formats that write a move by the
// chips it adds ("All-in 39", "raises (2660)") and leave its kind or its street total to the
// reader. Blinds count on the first street; antes do not.
class StreetChips
{
public:
    void nextStreet() { m_put.clear(), m_highest = 0; }
    qint64 putBy(const QString &player) const { return m_put.value(player); }
    // A forced bet that stays in the player's street total (a blind, a straddle).
    void post(const QString &player, qint64 amount);
    // Takes a move whose kind and amount the file wrote, as the record keeps it (a call: the
    // chips it adds; a bet: the bet; a raise: the street total).
    void take(const ImportedHand::Action &action);
    // The move of a player who puts `chips` in without the file saying which move it is: a bet
    // when nobody has bet, a call when it reaches no higher than the bet, else a raise to the
    // street total it makes. The move is taken too.
    ImportedHand::Action putting(const QString &player, qint64 chips, int street);

private:
    QHash<QString, qint64> m_put;
    qint64 m_highest = 0;
};

// The hands of a text in which every hand opens with a line `header` matches. A Parser is made
// for each hand and given, in order: `header(match, &reason)`, every following line that holds
// something `line(text, &reason)` until one gives a reason, and `finish(&reason)`; a reason
// refuses the hand and the reading goes on with the next header. A text whose hands are all of
// another game (their reasons say "not No-Limit Hold'em") is refused as a whole.
template <class Parser>
RoomReading readHands(const QString &text, const QRegularExpression &header)
{
    RoomReading reading;
    const QStringList lines = text.split(QLatin1Char('\n'));
    ImportedHand hand;
    std::unique_ptr<Parser> parser; // while inside a hand
    QString reason;
    QString otherGame;
    const auto close = [&]() {
        if (!parser)
            return;
        if (reason.isEmpty())
            parser->finish(&reason);
        if (reason.isEmpty())
            reading.hands.append(hand);
        else
            reading.refusals.append({hand.number, reason});
        if (reason.contains(QLatin1String("not No-Limit Hold'em")))
            otherGame = reason;
        parser.reset();
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch match = header.match(line);
        if (match.hasMatch()) {
            close();
            ++reading.handsFound;
            hand = ImportedHand();
            hand.firstLine = i + 1;
            reason.clear();
            parser = std::make_unique<Parser>(hand);
            parser->header(match, &reason);
        } else if (parser && reason.isEmpty()) {
            parser->line(line, &reason);
        }
    }
    close();
    if (reading.handsFound == 0)
        reading.fileRefusal = QStringLiteral("the file holds no hands");
    else if (reading.hands.isEmpty() && !otherGame.isEmpty()
             && std::all_of(reading.refusals.begin(), reading.refusals.end(), [](const HandRefusal &r) {
                    return r.reason.contains(QLatin1String("not No-Limit Hold'em"));
                }))
        reading.fileRefusal = QStringLiteral("the file holds no No-Limit Hold'em hand: %1").arg(otherGame);
    return reading;
}

} // namespace ReaderText
