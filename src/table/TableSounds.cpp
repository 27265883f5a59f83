#include "TableSounds.h"

#include "DebugLog.h"
#include "SingletonOptions.h"

#include <QSoundEffect>
#include <QUrl>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QAudioDeviceInfo>
#else
#include <QAudioDevice>
#include <QMediaDevices>
#endif

namespace {

// Asked once a run: without a sound server every new effect tries the output again and warns,
// which filled the log at each table's first sounds.
bool soundOutputFound()
{
    static const bool found = [] {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
        const bool output = !QAudioDeviceInfo::defaultOutputDevice().isNull();
#else
        const bool output = !QMediaDevices::defaultAudioOutput().isNull();
#endif
        if (!output)
            debugLog(QStringLiteral("no sound output: the tables play no sounds"));
        return output;
    }();
    return found;
}

} // namespace

TableSounds::TableSounds(QObject *parent)
    : QObject(parent)
{
}

void TableSounds::play(Sound sound)
{
    if (!SingletonOptions::instance()->soundsEnabled())
        return;
    if (soundOutputFound()) {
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
    }
    emit played(sound);
}
