#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPoint>

class QPushButton;

// Watches the fold buttons of every training table for automated clicking: a fold button
// pressed a second time on exactly the same pixel, with another button pressed in between.
// The first time that is seen, the server gets one usage notification and the watch ends. The
// game itself is never affected.
class AbusersDetector : public QObject
{
    Q_OBJECT

public:
    // The one the bet controls report to.
    static AbusersDetector *instance();
    explicit AbusersDetector(QObject *parent = nullptr);

    bool isReported() const;

public slots:
    void foldMousePressEvent(QPushButton *button, int x, int y);
    void otherbuttonMousePressEvent();

private:
    static constexpr int AutomatedClickingNotification = 1502;

    mutable QMutex m_mutex;
    bool m_reported = false;
    // Compared only, never used: the buttons may be gone.
    const QPushButton *m_lastButton = nullptr;
    // Each fold button's last recorded press.
    QHash<const QPushButton *, QPoint> m_clicks;
};
