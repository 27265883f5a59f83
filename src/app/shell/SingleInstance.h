#pragma once

#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

// Keeps a second copy of the program from running for the same user: the first copy holds a
// small shared-memory segment until it ends.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &key = keyForThisUser());

    // True when no other copy holds the key; this object then holds it until destroyed.
    bool acquire();

    // One key per user (per home folder), so that two users of one computer do not block
    // each other.
    static QString keyForThisUser();

private:
    QString m_key;
    QSystemSemaphore m_semaphore;
    QSharedMemory m_memory;
};
