#pragma once

#include "CardCode.h"
#include "ImportedHand.h"
#include "RoomReader.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVector>

#include <array>
#include <functional>

// Small pieces of text reading that every room's reader needs alike.
namespace ReaderText {

// An amount as hand histories write it: an optional currency sign or code before or after the
// number, "," between thousands and "." before the decimals ("$1,234.56", "1500", "€0.05",
// "0.10 USD"). With decimalComma the two marks swap ("1.234,56"). Up to three decimals; false
// for anything else.
bool amount(QString text, qint64 *out, bool decimalComma = false);
// An amount in whichever style the file's locale wrote it: blanks between thousands
// ("1 123 698"), "." or "," before the decimals ("1.550 $", "0,38 $", "$0,25 USD"). When both
// marks appear the last one is the decimal mark; a mark met once and followed by exactly three
// digits groups thousands (money has at most two decimals, chips none); any other single mark
// is the decimal mark.
bool amountAnyStyle(QString text, qint64 *out);

// The currency a text names by its code or its sign ("$0.10/$0.25", "0,25 €", "USD"): "USD",
// "EUR" or "GBP"; empty when it names none.
QString currencyIn(const QString &text);

// Cards inside brackets or alone, separated by blanks: "[Ah Kd]", "Ah Kd", "[Jh 2c Qc] [5d]".
// False if any word is no card.
bool cards(const QString &text, QVector<CardCode> *out);
// A card as rooms write it: rank letter (or "10") and suit letter in either case.
CardCode card(const QString &text);

// A time zone as hand histories abbreviate it ("ET", "CEST", "MESZ"), as a place whose rules
// know its summer time; invalid when the abbreviation is none we know.
QTimeZone timeZone(const QString &abbreviation);
// A month's number from its English name or the name's first three letters; 0 for none.
int month(const QString &name);

// The first lines of a text that hold something, for the readers' cheap recognition.
QStringList firstLines(const QString &text, int count);
// Whether one of those first `count` lines is `wanted`.
bool anyFirstLine(const QString &text, int count, const std::function<bool(const QString &line)> &wanted);

// The text's lines, trimmed. Some rooms write a hand straight after the last line of the one
// before, with no line end: a line is broken before each of `starts` met inside it.
QStringList linesOf(const QString &text, const QStringList &starts);

// The suit letters of a file: English ("Ah Kd"), or a Spanish client's ("7p, 8t": picas,
// tréboles, corazones, diamantes), whose "c" is hearts, not clubs.
enum class SuitLetters { English, Spanish };
// Which letters a file's cards use: Spanish when any card of a bracketed list has a "p" or "t".
SuitLetters suitLettersOf(const QString &text);

// Cards as the rooms that separate them by commas write them, "[ Ah, 10d ]", with the suit
// words of translated clients too ("[ 8Pik, QHerz ]").
bool listedCards(QString text, QVector<CardCode> *out, SuitLetters letters = SuitLetters::English);

// A street dealt as the rooms of one family write it, "** Dealing Flop ** [ Qs, Ac, 9h ]" or
// "** Dealing turn ** : [ Jh ]": its cards are added to `board`, `street` becomes the street.
// False when the line is no such street or its cards do not make the board's next street.
bool dealingLine(const QString &text, QVector<CardCode> *board, int *street, SuitLetters letters);

// A forced bet's type from the words a room posts it with ("posts small blind [..]", "posts
// ante (..)", "posts big blind + dead [..]", "posts dead blind [..]"), given those posted before it
// in the hand: a second small blind is a dead one, a second big blind one out of turn. A blind
// of no known kind is taken as one out of turn, which the rebuilder refuses with its reason.
ImportedHand::ForcedBet::Type forcedBetType(const QString &words, const QVector<ImportedHand::ForcedBet> &posted);

// What a reader leaves to the end: the table's size from the seats when the file names none, and
// the hand's ante as the largest one posted.
void completeTableAndAnte(ImportedHand &hand);
// The hand's ante as the largest one posted.
void takeAnte(ImportedHand &hand);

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

// Each player's chips in on each street, as a reader walks a hand's moves: for the formats that
// write a move by the chips it adds ("All-in 39", "raises (2660)") and leave its kind or its street
// total to the reader, or write no uncalled bet. Forced bets that stay in a player's street total
// (blinds, straddles) are added by the reader with of(); antes never count.
class StreetChips
{
public:
    qint64 &of(int street, const QString &player) { return m_in[street][player]; }
    qint64 in(int street, const QString &player) const { return m_in[street].value(player); }
    // The most any player has in on the street, or any player but one.
    qint64 bet(int street, const QString &except = QString()) const;
    // On the last street with chips in: what the one who put in most has beyond the next one.
    qint64 uncalled(QString *player) const;

    // Takes a move whose kind and amount the file wrote, as the record keeps it (a call: the
    // chips it adds; a bet: the bet; a raise: the street total).
    void take(const ImportedHand::Action &action);
    // The kind of move of a player who puts `chips` in without the file saying which: a bet when
    // nobody has bet, a call when it reaches no higher than the bet, else a raise.
    ImportedHand::Action::Type kindOf(int street, const QString &player, qint64 chips) const;
    // That move as the record keeps it (a raise: the street total it makes); it is taken too.
    ImportedHand::Action putting(const QString &player, qint64 chips, int street);

private:
    QHash<QString, qint64> m_in[4];
};

// Takes `amount` out of a player's entries (an uncalled bet a format counts among what he won),
// dropping those left empty; false if his entries hold less.
bool takeOut(QVector<ImportedHand::Collected> *entries, const QString &player, qint64 amount);

// An amount for a reason's text: "0.05", "1500".
QString amountText(qint64 amount);
// Why a reading that found no hand to import refuses the whole file, said as what it is, or
// empty when it does not: a summary of a tournament with no hands in it (`summaryFile`), no
// hands at all, or hands of other games only (every such refusal says "not No-Limit Hold'em";
// the file's refusal names the first).
QString fileRefusal(const RoomReading &reading, bool summaryFile);

// Whether a forced bet of `amount` takes all the player has left after his earlier ones, for
// the formats that do not say so.
bool postTakesAll(const ImportedHand &hand, const QString &player, qint64 amount);

// For the formats that do not write the table's size: the smallest usual table (6, 9 or 10
// seats) that holds a seat numbered `highestSeat`.
int usualTableSize(int highestSeat);

} // namespace ReaderText
