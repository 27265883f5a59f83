#include "ReaderText.h"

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

bool postTakesAll(const ImportedHand &hand, const QString &player, qint64 amount)
{
    const ImportedHand::Seat *seat = hand.seatOf(player);
    qint64 left = seat ? seat->stack : 0;
    for (const ImportedHand::ForcedBet &earlier : hand.forcedBets)
        left -= earlier.player == player ? earlier.amount : 0;
    return amount >= left;
}

int usualTableSize(int highestSeat)
{
    return highestSeat <= 6 ? 6 : highestSeat <= 9 ? 9 : qMax(10, highestSeat);
}

void StreetChips::post(const QString &player, qint64 amount)
{
    m_put[player] += amount;
    m_highest = qMax(m_highest, m_put.value(player));
}

void StreetChips::take(const ImportedHand::Action &action)
{
    using Action = ImportedHand::Action;
    if (action.type == Action::Call || action.type == Action::Bet)
        m_put[action.player] += action.amount;
    else if (action.type == Action::Raise)
        m_put[action.player] = action.amount;
    m_highest = qMax(m_highest, m_put.value(action.player));
}

ImportedHand::Action StreetChips::putting(const QString &player, qint64 chips, int street)
{
    using Action = ImportedHand::Action;
    Action action;
    action.street = street;
    action.player = player;
    const qint64 total = putBy(player) + chips;
    if (m_highest == 0) {
        action.type = Action::Bet;
        action.amount = chips;
    } else if (total <= m_highest) {
        action.type = Action::Call;
        action.amount = chips;
    } else {
        action.type = Action::Raise;
        action.amount = total;
    }
    take(action);
    return action;
}

} // namespace ReaderText
