#pragma once

#include "CardCode.h"

#include <QString>
#include <QStringList>
#include <QVector>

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

} // namespace ReaderText
