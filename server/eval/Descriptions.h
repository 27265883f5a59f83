#pragma once

#include <QString>
#include <QVector>

// The advice texts the client shows next to a verdict, by id; sent with every login.
struct Description
{
    int id;
    QString text;
};

const QVector<Description> &descriptions();
