/*
 * Keeps one reader per hand-history format and gives a decoded text to the first, in list order,
 * that recognises it; that reader does all the parsing. A text no reader recognises comes back as
 * a reading with no hands and a file refusal, worded differently for an empty file.
 */
#include "RoomReaders.h"

#include "BovadaReader.h"
#include "ExportReader.h"
#include "GGPokerReader.h"
#include "IPokerReader.h"
#include "PartyPokerReader.h"
#include "Poker888Reader.h"
#include "PokerStarsReader.h"
#include "ReaderText.h"
#include "WinamaxReader.h"
#include "WinningReader.h"

RoomReaders::RoomReaders()
{
    // The order counts: a text that two readers would both recognise goes to the one added first.
    m_readers.push_back(std::make_unique<ExportReader>());
    m_readers.push_back(std::make_unique<BovadaReader>());
    m_readers.push_back(std::make_unique<WinningReader>());
    m_readers.push_back(std::make_unique<PokerStarsReader>());
    m_readers.push_back(std::make_unique<GGPokerReader>());
    m_readers.push_back(std::make_unique<WinamaxReader>());
    m_readers.push_back(std::make_unique<IPokerReader>());
    m_readers.push_back(std::make_unique<Poker888Reader>());
    m_readers.push_back(std::make_unique<PartyPokerReader>());
}

const RoomReaders &RoomReaders::standard()
{
    // Built on the first call, once even if several threads arrive together, and shared by
    // reference afterwards.
    static const RoomReaders readers;
    return readers;
}

const RoomReader *RoomReaders::readerFor(const QString &text) const
{
    for (const auto &reader : m_readers) {
        if (reader->recognises(text))
            return reader.get();
    }
    return nullptr;
}

RoomReading RoomReaders::read(const QString &text, QString *room) const
{
    const RoomReader *reader = readerFor(text);
    if (room)
        *room = reader ? reader->name() : QString();
    if (reader)
        return reader->read(text);
    RoomReading reading;
    if (ReaderText::firstLines(text, 1).isEmpty())
        reading.fileRefusal = QStringLiteral("the file is empty");
    else
        reading.fileRefusal = QStringLiteral("the file is not a hand history of a room this server reads");
    return reading;
}
