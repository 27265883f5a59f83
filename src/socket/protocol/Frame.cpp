#include "Frame.h"

#include "Declaration.pb.h"

#include <QtEndian>

QByteArray encodeFrame(const Brivel::Declaration &declaration)
{
    const size_t size = declaration.ByteSizeLong();
    QByteArray frame(int(4 + size), Qt::Uninitialized);
    qToLittleEndian<qint32>(qint32(size), frame.data());
    declaration.SerializeWithCachedSizesToArray(reinterpret_cast<uint8_t *>(frame.data() + 4));
    return frame;
}

FrameReader::Status FrameReader::takeFrame(QByteArray *payload)
{
    if (m_invalid)
        return Invalid;
    if (m_expected < 0) {
        if (m_buffer.size() < 4)
            return NeedMore;
        m_expected = qFromLittleEndian<qint32>(m_buffer.constData());
        m_buffer.remove(0, 4);
        if (m_expected < 0 || (m_maxPayload >= 0 && m_expected > m_maxPayload)) {
            m_invalid = true;
            return Invalid;
        }
    }
    if (m_buffer.size() < m_expected)
        return NeedMore;
    *payload = m_buffer.left(int(m_expected));
    m_buffer.remove(0, int(m_expected));
    m_expected = -1;
    return FrameReady;
}

void FrameReader::reset()
{
    m_buffer.clear();
    m_expected = -1;
    m_invalid = false;
}
