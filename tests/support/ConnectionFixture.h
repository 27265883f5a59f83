#pragma once

#include "Declaration.pb.h"

#include <QObject>
#include <QString>
#include <QVector>

// Keeps the test's settings, user folders and server data in `home`, away from the real ones.
void useHomeFolder(const QString &home);
// Points the client's settings at a service on this machine.
void useEvaluationService(quint16 port, const QString &certificateFile);

// An object that asks the connection and keeps the answers addressed to itself.
class Requester : public QObject
{
    Q_OBJECT

public:
    explicit Requester(QObject *parent = nullptr);

    QVector<Brivel::Declaration> answers;
    // Waits until `count` answers have come; false on a time-out.
    bool waitForAnswers(int count, int timeoutMs = 15000);

signals:
    void answered();

private:
    void take(const Brivel::Declaration &answer);
};
