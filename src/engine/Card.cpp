/*
 * Converts a card between its indices, its wire values and its texts. The letter tables are
 * indexed by rank (ace first) and suit, and setFromText() searches the same tables to get back
 * from letters to indices. Both setFromText() and setValues() finish in setIndices(), which does
 * the storing. Whether a card is known is a separate flag, which most texts check first.
 */
#include "Card.h"

#include "EngineLog.h"

namespace {

const char *const RankTexts[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q", "K"};
const char *const SuitTexts[4] = {"C", "D", "H", "S"};
const char *const LowerSuitTexts[4] = {"c", "d", "h", "s"};

// Letters stand for words and are translated; digits are the same everywhere.
bool rankTextIsTranslated(int rankIndex)
{
    // Index 0 is the ace and 9 to 12 are ten, jack, queen and king; 1 to 8 are the digits "2" to
    // "9".
    return rankIndex == 0 || rankIndex >= 9;
}

} // namespace

Card::Card(int suitIndex, int rankIndex)
    : m_suit(0), m_rank(0)
{
    // Out-of-range indices leave 0/0 in place, which would read as the ace of clubs; the flag set
    // here marks the card as unknown instead.
    m_known = setIndices(suitIndex, rankIndex);
}

QString Card::rankText() const
{
    return m_known ? QString::fromLatin1(RankTexts[m_rank]) : QString();
}

QString Card::rankTextTr() const
{
    if (!m_known)
        return QString();
    return rankTextIsTranslated(m_rank) ? tr(RankTexts[m_rank]) : QString::fromLatin1(RankTexts[m_rank]);
}

QString Card::suitText() const
{
    return m_known ? QString::fromLatin1(SuitTexts[m_suit]) : QString();
}

QString Card::text() const
{
    if (!m_known)
        return QStringLiteral("Back");
    QString result(2, Qt::Uninitialized);
    result[0] = QLatin1Char(RankTexts[m_rank][0]);
    result[1] = QLatin1Char(SuitTexts[m_suit][0]);
    return result;
}

QString Card::lowerText() const
{
    if (!m_known)
        return QString();
    return QString::fromLatin1(RankTexts[m_rank]) + QString::fromLatin1(LowerSuitTexts[m_suit]);
}

QString Card::rankName(bool plural) const
{
    // Does not look at the known flag: an unknown card is named by the rank it still stores.
    return rankNameOfIndex(m_rank, plural);
}

QString Card::rankNameOfIndex(int rankIndex, bool plural)
{
    static const char *const singular[13] = {
        QT_TR_NOOP("ace"), QT_TR_NOOP("two"), QT_TR_NOOP("three"), QT_TR_NOOP("four"),
        QT_TR_NOOP("five"), QT_TR_NOOP("six"), QT_TR_NOOP("seven"), QT_TR_NOOP("eight"),
        QT_TR_NOOP("nine"), QT_TR_NOOP("ten"), QT_TR_NOOP("jack"), QT_TR_NOOP("queen"),
        QT_TR_NOOP("king")};
    static const char *const plurals[13] = {
        QT_TR_NOOP("aces"), QT_TR_NOOP("twos"), QT_TR_NOOP("threes"), QT_TR_NOOP("fours"),
        QT_TR_NOOP("fives"), QT_TR_NOOP("sixes"), QT_TR_NOOP("sevens"), QT_TR_NOOP("eights"),
        QT_TR_NOOP("nines"), QT_TR_NOOP("tens"), QT_TR_NOOP("jacks"), QT_TR_NOOP("queens"),
        QT_TR_NOOP("kings")};
    if (rankIndex < 0 || rankIndex > 12)
        return QString();
    return tr(plural ? plurals[rankIndex] : singular[rankIndex]);
}

bool Card::setFromText(const QString &text)
{
    if (text.size() < 2) {
        qCDebug(lcEngine) << "unreadable card text" << text;
        return false;
    }
    // The translated letters are accepted, so a card typed in the user's language parses.
    int rank = -1;
    // Stops at the first match. A translation longer than one character can never match, since one
    // character of the text is compared.
    for (int i = 0; i < 13 && rank < 0; ++i) {
        const QString candidate = rankTextIsTranslated(i) ? tr(RankTexts[i]) : QString::fromLatin1(RankTexts[i]);
        if (candidate.size() == 1 && candidate.at(0) == text.at(0))
            rank = i;
    }
    int suit = -1;
    for (int i = 0; i < 4 && suit < 0; ++i) {
        const QString candidate = tr(SuitTexts[i]);
        if (candidate.size() == 1 && candidate.at(0) == text.at(1))
            suit = i;
    }
    if (rank < 0 || suit < 0) {
        qCDebug(lcEngine) << "unreadable card text" << text;
        return false;
    }
    // Cannot fail here, as both loops yield indices in range. It leaves the known flag alone, so
    // the next line is what turns a hidden card into a known one.
    setIndices(suit, rank);
    m_known = true;
    return true;
}

bool Card::setIndices(int suitIndex, int rankIndex)
{
    // Both indices are checked before either is stored, so a bad pair never leaves a half-changed
    // card.
    if (suitIndex < 0 || suitIndex > 3 || rankIndex < 0 || rankIndex > 12) {
        qCDebug(lcEngine) << "invalid card indices" << suitIndex << rankIndex;
        return false;
    }
    m_suit = static_cast<qint8>(suitIndex);
    m_rank = static_cast<qint8>(rankIndex);
    return true;
}

bool Card::setValues(int rankValue, int suitValue)
{
    if (rankValue < 2 || rankValue > 14 || suitValue < 1 || suitValue > 4) {
        qCDebug(lcEngine) << "invalid card values" << rankValue << suitValue;
        return false;
    }
    // The ace is highest on the wire but first in the tables: 14 becomes 0, while 10 becomes 9.
    // Rank 10 with suit 2 is thus the ten of diamonds.
    return setIndices(suitValue - 1, rankValue == 14 ? 0 : rankValue - 1);
}
