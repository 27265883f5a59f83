/*
 * Turns a card's labels into texts and parses texts, indices and wire values back into labels. The
 * setters build a CardCode first and store it only when it is known, so failed input leaves the
 * card as it was. The known flag is separate from the labels, which stay in place while the card
 * is not known. Parsing a typed card runs the translation backwards, looking for the letter that
 * the user's language shows as the typed character.
 */
#include "Card.h"

#include "EngineLog.h"

namespace {

// Letters stand for words and are translated; digits are the same everywhere.
bool rankTextIsTranslated(int rankIndex)
{
    // Index 0 is the ace and 9 to 12 are ten, jack, queen and king, written as letters; 1 to 8 are
    // the digits 2 to 9.
    return rankIndex == 0 || rankIndex >= 9;
}

QString letterText(char letter)
{
    return QString(QLatin1Char(letter));
}

QString shownLetter(char letter, bool translated)
{
    return translated ? Card::tr(QByteArray(1, letter).constData()) : letterText(letter);
}

bool showsAs(char letter, bool translated, QChar typed)
{
    const QString shown = shownLetter(letter, translated);
    // A translation longer than one character matches nothing, and the comparison is
    // case-sensitive.
    return shown.size() == 1 && shown.at(0) == typed;
}

// The rank letter and the upper-case suit letter that the user's language shows as these two
// characters; '\0' for one that shows none.
std::string lettersShownAs(QChar rank, QChar suit)
{
    std::string letters(2, '\0');
    // The loop stops at the first match, so if two ranks share a translated letter, the lower
    // index wins.
    for (int i = 0; i < 13 && !letters[0]; ++i) {
        // The suit is arbitrary here, because only the rank letter is read; the suit loop likewise
        // uses rank 0.
        const char letter = CardCode::fromEngineIndices(Card::Clubs, i).rankLetter();
        if (showsAs(letter, rankTextIsTranslated(i), rank))
            letters[0] = letter;
    }
    for (int i = 0; i < 4 && !letters[1]; ++i) {
        const char letter = CardCode::fromEngineIndices(i, 0).suitLetter();
        if (showsAs(letter, true, suit))
            letters[1] = letter;
    }
    return letters;
}

} // namespace

Card::Card(int suitIndex, int rankIndex)
{
    // Indices out of range leave the default ace of clubs labels in place and mark the card
    // unknown.
    m_known = setIndices(suitIndex, rankIndex);
}

QString Card::rankText() const
{
    return m_known ? letterText(m_code.rankLetter()) : QString();
}

QString Card::rankTextTr() const
{
    if (!m_known)
        return QString();
    return shownLetter(m_code.rankLetter(), rankTextIsTranslated(rankIndex()));
}

QString Card::suitText() const
{
    return m_known ? letterText(m_code.suitLetter()) : QString();
}

QString Card::text() const
{
    return m_known ? QString::fromStdString(m_code.text()) : QStringLiteral("Back");
}

QString Card::lowerText() const
{
    return QString::fromStdString(code().lowerText());
}

QString Card::rankName(bool plural) const
{
    return rankNameOfIndex(rankIndex(), plural);
}

QString Card::rankNameOfIndex(int rankIndex, bool plural)
{
    static const char *const singular[13] = {QT_TR_NOOP("ace"),   QT_TR_NOOP("two"),   QT_TR_NOOP("three"),
                                             QT_TR_NOOP("four"),  QT_TR_NOOP("five"),  QT_TR_NOOP("six"),
                                             QT_TR_NOOP("seven"), QT_TR_NOOP("eight"), QT_TR_NOOP("nine"),
                                             QT_TR_NOOP("ten"),   QT_TR_NOOP("jack"),  QT_TR_NOOP("queen"),
                                             QT_TR_NOOP("king")};
    static const char *const plurals[13] = {QT_TR_NOOP("aces"),   QT_TR_NOOP("twos"),   QT_TR_NOOP("threes"),
                                            QT_TR_NOOP("fours"),  QT_TR_NOOP("fives"),  QT_TR_NOOP("sixes"),
                                            QT_TR_NOOP("sevens"), QT_TR_NOOP("eights"), QT_TR_NOOP("nines"),
                                            QT_TR_NOOP("tens"),   QT_TR_NOOP("jacks"),  QT_TR_NOOP("queens"),
                                            QT_TR_NOOP("kings")};
    if (rankIndex < 0 || rankIndex > 12)
        return QString();
    // The tables hold source texts and the lookup happens at each call, so a language change takes
    // effect without rebuilding them.
    return tr(plural ? plurals[rankIndex] : singular[rankIndex]);
}

bool Card::setFromText(const QString &text)
{
    // The translated letters are accepted, so a card typed in the user's language parses.
    const CardCode code = text.size() < 2 ? CardCode() : CardCode::fromText(lettersShownAs(text.at(0), text.at(1)));
    if (!code.isKnown()) {
        qCDebug(lcEngine) << "unreadable card text" << text;
        return false;
    }
    m_code = code;
    // Reading a text also makes the card known, which setIndices and setValues do not;
    // copyOrderInto therefore calls setKnown itself.
    m_known = true;
    return true;
}

bool Card::setIndices(int suitIndex, int rankIndex)
{
    const CardCode code = CardCode::fromEngineIndices(suitIndex, rankIndex);
    if (!code.isKnown()) {
        qCDebug(lcEngine) << "invalid card indices" << suitIndex << rankIndex;
        return false;
    }
    m_code = code;
    return true;
}

bool Card::setValues(int rankValue, int suitValue)
{
    // Rank comes first here and suit second, the reverse of setIndices: setValues(14, 4) and
    // setIndices(3, 0) both name the ace of spades.
    const CardCode code = CardCode::fromWire(rankValue, suitValue);
    if (!code.isKnown()) {
        qCDebug(lcEngine) << "invalid card values" << rankValue << suitValue;
        return false;
    }
    m_code = code;
    return true;
}
