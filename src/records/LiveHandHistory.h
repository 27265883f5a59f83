#pragma once

#include <QString>
#include <QStringList>

class PokerHand;

// The text hand-history files a training session writes, one record per finished hand. A file
// that has grown past 8 MiB is left as it is and the next one is started: "name.txt",
// "name_1.txt", "name_2.txt", ...
class LiveHandHistory
{
public:
    static constexpr qint64 MaxFileBytes = 8 * 1024 * 1024;

    // folder: the user's "liveHH" folder; baseName: the first file's name without ".txt".
    LiveHandHistory(const QString &folder, const QString &baseName);

    // Appends the record to the current file (starting the next file when the current one is
    // full); false, with the reason in errorText(), when it cannot be written.
    bool append(const QString &record);
    QString currentFile() const;
    // Every file of the session, in order.
    QStringList files() const;
    QString errorText() const { return m_error; }

    // One hand as a text record.
    static QString render(const PokerHand &hand);

private:
    QString m_folder;
    QStringList m_baseNames;
    QString m_error;
};
