#include "AbusersDetector.h"

#include "SocketConnection.h"

#include <QPushButton>

AbusersDetector *AbusersDetector::instance()
{
    static AbusersDetector detector; // made once, thread-safe since C++11
    return &detector;
}

AbusersDetector::AbusersDetector(QObject *parent)
    : QObject(parent)
{
}

bool AbusersDetector::isReported() const
{
    QMutexLocker lock(&m_mutex);
    return m_reported;
}

void AbusersDetector::foldMousePressEvent(QPushButton *button, int x, int y)
{
    QMutexLocker lock(&m_mutex);
    // Repeated presses on one fold button with nothing in between prove nothing.
    if (m_reported || button == m_lastButton)
        return;
    m_lastButton = button;
    if (!m_clicks.contains(button)) {
        // A table that closes takes its button's record along; a new button may reuse the address.
        connect(button, &QObject::destroyed, this, [this, button] {
            QMutexLocker forget(&m_mutex);
            m_clicks.remove(button);
            if (m_lastButton == button)
                m_lastButton = nullptr;
        });
    }
    const QPoint at(x, y);
    const auto recorded = m_clicks.constFind(button);
    if (recorded != m_clicks.constEnd() && recorded.value() == at) {
        m_reported = true;
        lock.unlock();
        SocketConnection::instance()->sendServiceMessage(AutomatedClickingNotification);
        return;
    }
    m_clicks.insert(button, at);
}

void AbusersDetector::otherbuttonMousePressEvent()
{
    QMutexLocker lock(&m_mutex);
    if (!m_reported)
        m_lastButton = nullptr;
}
