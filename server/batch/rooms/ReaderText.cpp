#include "ReaderText.h"

#include <QRegularExpression>

#include <algorithm>

namespace ReaderText {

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
                if (whole > 1'000'000'000'000LL)
                    return false;
                whole = whole * 10 + digit;
            } else if (++decimals <= 3) {
                thousandths = thousandths * 10 + digit;
            } else if (digit != 0) {
                return false;
            }
        } else if (c == thousands && decimals < 0) {
            continue;
        } else if (c == decimal && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    for (int d = qMax(decimals, 0); d < 3; ++d)
        thousandths *= 10;
    *out = whole * 1000 + thousandths;
    return true;
}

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

int streetLine(const QString &line, int *run, QVector<CardCode> *cards)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\*\\*\\* (?:(FIRST|SECOND|THIRD) )?(FLOP|TURN|RIVER) \\*\\*\\*(.*)$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return -1;
    static const QStringList runs{QString(), QStringLiteral("FIRST"), QStringLiteral("SECOND"),
                                  QStringLiteral("THIRD")};
    *run = int(runs.indexOf(match.captured(1)));
    if (!ReaderText::cards(match.captured(3), cards))
        cards->clear();
    const QString street = match.captured(2);
    return street == QLatin1String("FLOP")   ? ImportedHand::Flop
           : street == QLatin1String("TURN") ? ImportedHand::Turn
                                             : ImportedHand::River;
}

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

QString wholeFileRefusal(const RoomReading &reading, bool summaryFile)
{
    if (!reading.hands.isEmpty())
        return QString();
    if (reading.handsFound == 0 && summaryFile)
        return QStringLiteral("the file is a tournament summary: it holds no hands");
    if (reading.handsFound == 0)
        return QStringLiteral("the file holds no hands");
    const auto otherGame = [](const HandRefusal &r) {
        return r.reason.contains(QLatin1String("not No-Limit Hold'em"));
    };
    if (!reading.refusals.isEmpty() && std::all_of(reading.refusals.begin(), reading.refusals.end(), otherGame))
        return QStringLiteral("the file holds no No-Limit Hold'em hand: %1").arg(reading.refusals.first().reason);
    return QString();
}

qint64 StreetChips::bet(int street, const QString &except) const
{
    qint64 most = 0;
    for (auto it = m_in[street].constBegin(); it != m_in[street].constEnd(); ++it)
        most = it.key() == except ? most : qMax(most, it.value());
    return most;
}

qint64 StreetChips::uncalled(QString *player) const
{
    int street = ImportedHand::River;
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
    return QString::number(double(amount) / 1000, 'f', amount % 1000 == 0 ? 0 : amount % 10 == 0 ? 2 : 3);
}

} // namespace ReaderText
