#pragma once

#include "CardCode.h"
#include "RoomReader.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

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

// A street's line as several formats write it: "*** FLOP *** [Kc 2d 3d]", "*** TURN *** [Kc 2d
// 3d] [Qs]" or "[Kc 2d 3d][Qs]", "*** FIRST RIVER *** [..] [Qs]" (a board run twice). The street
// (ImportedHand::Flop .. River), or -1 for another line. `run` is 0 for the one board, else which
// of the boards run (1 for FIRST); `cards` are every card the line shows, empty if one is no card.
int streetLine(const QString &line, int *run, QVector<CardCode> *cards);

// The two cards a player shows: the first brackets of "shows [Ah Kd] (a pair of Kings)".
bool shownCards(const QString &words, std::array<CardCode, 2> *out);

// The seated players' names, in seat order.
QStringList seatNames(const ImportedHand &hand);

// Why a file from which no hand was read is refused, said as what it is: a summary, no hands,
// or hands of other games only (every refusal says "not No-Limit Hold'em"). Empty when the file
// is not refused as a whole.
QString wholeFileRefusal(const RoomReading &reading, bool summaryFile);

// Each player's chips in on each street, as a reader walks a hand's moves: for the formats that
// write moves as the chips they add, or write no uncalled bet.
class StreetChips
{
public:
    qint64 &of(int street, const QString &player) { return m_in[street][player]; }
    // The most any player has in on the street, or any player but one.
    qint64 bet(int street, const QString &except = QString()) const;
    // On the last street with chips in: what the one who put in most has beyond the next one.
    qint64 uncalled(QString *player) const;

private:
    QHash<QString, qint64> m_in[4];
};

// Takes `amount` out of a player's entries (an uncalled bet a format counts among what he won),
// dropping those left empty; false if his entries hold less.
bool takeOut(QVector<ImportedHand::Collected> *entries, const QString &player, qint64 amount);

// An amount for a reason's text: "0.05", "1500".
QString amountText(qint64 amount);

} // namespace ReaderText
