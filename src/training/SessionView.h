#pragma once

#include <QWidget>

class PokerHand;

// The window of a running session, as the session knows it (the window itself lives in a
// library above the sessions): it shows the hands played and the score, hears of each new
// hand, and says when the user ends the session.
class SessionView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    void exitGame();

public slots:
    virtual void displayMoneyScore(qint64 amount) = 0;
    virtual void displayHandsPlayed(int hands) = 0;
    virtual void newHand(PokerHand *hand, bool enableConnections, bool donext) = 0;
};
