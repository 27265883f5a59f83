#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace Brivel {
class Declaration;
}

// A frame: the payload length as a signed 32-bit little-endian number, then the serialized
// Brivel.Declaration. Frames are built whole before they are written.
QByteArray encodeFrame(const Brivel::Declaration &declaration);

// Collects the bytes a connection receives and cuts them into frames. Bytes past the end of
// one frame are kept for the next.
class FrameReader
{
public:
    enum Status { NeedMore, FrameReady, Invalid };

    // maxPayload < 0: no limit (the client); the server refuses frames longer than its limit.
    explicit FrameReader(qint64 maxPayload = -1)
        : m_maxPayload(maxPayload)
    {
    }

    void append(const QByteArray &bytes) { m_buffer.append(bytes); }
    // Takes the next complete payload out of the buffer. Invalid: the announced length is
    // negative or beyond the limit; the reader then stays invalid until reset().
    Status takeFrame(QByteArray *payload);
    // Forgets a half-received frame (after a reconnect).
    void reset();
    // The length announced by the frame being received, -1 while its prefix is incomplete.
    qint64 announcedLength() const { return m_expected; }
    qint64 bufferedBytes() const { return m_buffer.size(); }

private:
    qint64 m_maxPayload;
    QByteArray m_buffer;
    qint64 m_expected = -1;
    bool m_invalid = false;
};
