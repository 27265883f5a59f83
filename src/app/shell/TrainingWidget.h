#pragma once

#include "PokerMainWindow.h"
#include "Position.h"

#include <QPointer>
#include <QWidget>

class FittedView;
class GameSelector;
class PokerHand;
class QStackedLayout;

// The training screen: the game selector beside an empty table, and the running training
// window once a game has started.
class TrainingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingWidget(QWidget *parent = nullptr);

    // Tables open in the training window.
    int openTables() const;
    GameSelector *selector() const { return m_selector; }
    PokerMainWindow *trainingWindow() const { return m_window; }
    // Asks whether every open table may close; true when none is left open.
    bool closeTable();

signals:
    void copyScenario(PokerHand *hand, Position position);

public slots:
    void gameReadyEvent(PokerMainWindow *window);
    void onExitGameEvent();
    void darkModeChanged(bool dark);

private:
    QStackedLayout *m_pages;
    QStackedLayout *m_game;
    GameSelector *m_selector;
    QWidget *m_topStrip;
    FittedView *m_view;
    QPointer<PokerMainWindow> m_window;
};
