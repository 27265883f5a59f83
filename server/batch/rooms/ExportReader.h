#pragma once

#include "RoomReader.h"

// Our own text export: the hand histories the training tables write (one "GameStart" ..
// "GameEnd" record per hand), which a training session registers for import when it ends.
class ExportReader : public RoomReader
{
public:
    // The room the training tables' hands are stored under.
    static QString roomName() { return QStringLiteral("PokerBrivel"); }

    QString name() const override { return roomName(); }
    bool recognises(const QString &text) const override;
    RoomReading read(const QString &text) const override;
};
