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

    void append(const QByteArray &bytes);
    // Takes the next complete payload out of the buffer. Invalid: the announced length is
    // negative or beyond the limit; the reader then stays invalid until reset().
    Status takeFrame(QByteArray *payload);
    // The limit for the frames whose length is still to come.
    void setMaxPayload(qint64 maxPayload) { m_maxPayload = maxPayload; }
    // Forgets a half-received frame (after a reconnect).
    void reset();
    // The length announced by the frame being received, -1 while its prefix is incomplete.
    qint64 announcedLength() const { return m_expected; }
    qint64 bufferedBytes() const { return m_buffer.size() - m_taken; }

private:
    qint64 m_maxPayload;
    // Bytes before m_taken are taken already. They are dropped only once they are the larger
    // part of the buffer: taking many frames out of a large buffer does not move the rest each
    // time, and the bytes ever moved never outnumber the bytes taken.
    QByteArray m_buffer;
    int m_taken = 0;
    qint64 m_expected = -1;
    bool m_invalid = false;
};
