/*
 * Appends hand records as UTF-8 text to a numbered series of files in one folder. The list of base
 * names is the state that counts: its last entry is the file in use, and append adds an entry when
 * that file has grown too large. The file is opened and closed again for each record, so nothing
 * stays open between hands.
 */
#include "LiveHandHistory.h"

#include "PokerHand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

LiveHandHistory::LiveHandHistory(const QString &folder, const QString &baseName)
    : m_folder(folder),
      m_baseNames{baseName}
{
}

QString LiveHandHistory::currentFile() const
{
    return QDir::toNativeSeparators(QDir(m_folder).filePath(m_baseNames.last() + QStringLiteral(".txt")));
}

QStringList LiveHandHistory::files() const
{
    QStringList files;
    for (const QString &name : m_baseNames)
        files << QDir::toNativeSeparators(QDir(m_folder).filePath(name + QStringLiteral(".txt")));
    return files;
}

bool LiveHandHistory::append(const QString &record)
{
    m_error.clear();
    const QFileInfo current(currentFile());
    // The number is the length of the list and the stem is always the first name: one entry gives
    // name_1, two give name_2, never name_1_2. The size is looked at before writing, so a record
    // is not split between files.
    if (current.exists() && current.size() > MaxFileBytes)
        m_baseNames << QStringLiteral("%1_%2").arg(m_baseNames.first()).arg(m_baseNames.size());

    if (!QDir().mkpath(m_folder)) {
        m_error = QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    QFile file(currentFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    const QByteArray bytes = record.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        m_error = QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

QString LiveHandHistory::render(const PokerHand &hand)
{
    QString text;
    QTextStream out(&text);
    hand.writeTextHistory(out);
    out.flush();
    return text;
}
