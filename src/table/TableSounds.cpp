#include "TableSounds.h"

#include "SingletonOptions.h"

#include <QSoundEffect>
#include <QUrl>

TableSounds::TableSounds(QObject *parent)
    : QObject(parent)
{
}

void TableSounds::play(Sound sound)
{
    if (!SingletonOptions::instance()->soundsEnabled())
        return;
    QSoundEffect *&effect = m_effects.at(std::size_t(sound));
    // Loaded on first use: a table whose sounds are off never opens the audio output.
    if (!effect) {
        static const char *const files[] = {"dealCards", "fold", "callBetRaise", "check", "humanMoves"};
        effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(QLatin1String(files[sound]))));
        if (sound == DealCards)
            effect->setLoopCount(2); // one deal is two rounds of cards
    }
    effect->play();
    emit played(sound);
}
