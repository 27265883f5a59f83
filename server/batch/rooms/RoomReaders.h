#pragma once

#include "RoomReader.h"

#include <memory>
#include <vector>

// The readers of every room format we know, tried in order; the first that recognises a text
// reads it. A text that none recognises is refused with the reason why.
class RoomReaders
{
public:
    RoomReaders();

    // The readers of every format, for the whole process (they hold no state).
    static const RoomReaders &standard();

    const RoomReader *readerFor(const QString &text) const;
    // Reads a decoded text with its reader; `room` receives the reader's name (empty when none
    // recognised the text, and then the reading holds only the file's refusal).
    RoomReading read(const QString &text, QString *room = nullptr) const;

private:
    std::vector<std::unique_ptr<RoomReader>> m_readers;
};
