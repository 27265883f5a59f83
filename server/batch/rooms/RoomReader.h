#pragma once

#include "ImportedHand.h"

#include <QString>
#include <QVector>

// What a reader made of one file.
struct RoomReading
{
    QVector<ImportedHand> hands;   // every hand it could read, in file order
    QVector<HandRefusal> refusals; // every hand it could not, each with its reason
    int handsFound = 0;            // hand headers met
    QString fileRefusal;           // non-empty: the whole file is refused (a summary, another game)
};

// One room's hand-history format. To add a room: derive from this class in server/batch/rooms,
// fill an ImportedHand per hand (nothing else: no rules, no evaluation; a format written in XML
// is read inside its reader, and only the record leaves it), and add the reader to
// RoomReaders::RoomReaders(). Readers see the text after TextDecoding (LF line ends, no NULs, no
// trailing blanks). server/batch/README.md names the pieces the readers share.
class RoomReader
{
public:
    virtual ~RoomReader() = default;

    // The room's (or the format's) name, as the import tables count files.
    virtual QString name() const = 0;
    // Whether the text is in this format: cheap, from its first lines only.
    virtual bool recognises(const QString &text) const = 0;
    // Every hand of the text. A hand the reader cannot parse is refused with a one-line reason
    // naming it, and the reading goes on with the next hand; a file that holds no hand of a
    // game we evaluate (a tournament summary, Omaha, stud, limit, ...) is refused as a whole.
    virtual RoomReading read(const QString &text) const = 0;
};
