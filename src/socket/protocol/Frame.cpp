/*
 * Writes a message behind its four-byte length and cuts received bytes back into payloads. The
 * reader is in one of two phases, told by m_expected: -1 while it waits for a length, otherwise
 * the length of the payload it waits for. After append(), takeFrame() is to be called until it
 * stops returning FrameReady, since one read may bring several frames.
 */
#include "Frame.h"

#include "Declaration.pb.h"

#include <QtEndian>

QByteArray encodeFrame(const Brivel::Declaration &declaration)
{
    const size_t size = declaration.ByteSizeLong();
    QByteArray frame(int(4 + size), Qt::Uninitialized);
    qToLittleEndian<qint32>(qint32(size), frame.data());
    // Uses the sizes cached by ByteSizeLong() above, so the declaration must not change between
    // the two calls.
    declaration.SerializeWithCachedSizesToArray(reinterpret_cast<uint8_t *>(frame.data() + 4));
    return frame;
}

void FrameReader::append(const QByteArray &bytes)
{
    if (m_taken > 0 && m_taken >= m_buffer.size() - m_taken) {
        m_buffer.remove(0, m_taken);
        m_taken = 0;
    }
    m_buffer.append(bytes);
}

FrameReader::Status FrameReader::takeFrame(QByteArray *payload)
{
    if (m_invalid)
        return Invalid;
    if (m_expected < 0) {
        if (bufferedBytes() < 4)
            return NeedMore;
        m_expected = qFromLittleEndian<qint32>(m_buffer.constData() + m_taken);
        m_taken += 4;
        if (m_expected < 0 || (m_maxPayload >= 0 && m_expected > m_maxPayload)) {
            m_invalid = true;
            return Invalid;
        }
    }
    // The prefix is already consumed and m_expected stays set, so the next call resumes here. A
    // length of 0 passes at once and gives an empty payload.
    if (bufferedBytes() < m_expected)
        return NeedMore;
    *payload = m_buffer.mid(m_taken, int(m_expected));
    m_taken += int(m_expected);
    m_expected = -1;
    if (m_taken == m_buffer.size()) {
        m_buffer.clear();
        m_taken = 0;
    }
    return FrameReady;
}

void FrameReader::reset()
{
    m_buffer.clear();
    m_taken = 0;
    m_expected = -1;
    m_invalid = false;
}
