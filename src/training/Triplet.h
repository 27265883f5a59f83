#pragma once

#include "PokerActions.h"

#include <QFrame>

class PokerHand;
class QLabel;
class QProgressBar;

// The fold, call and raise figures of one raise level: for each move its name, how often the
// server plays it, a bar of that frequency and its value. The moves are named as the bet
// controls name them in the hand; the level shown can be switched without filling again.
class Triplet : public QFrame
{
    Q_OBJECT

public:
    enum Row { FoldRow = 0, CallRow = 1, RaiseRow = 2 };

    explicit Triplet(QWidget *parent = nullptr);

    // Names the moves for the player to act in the hand (null: no call, a raise only by the
    // level's possibility) and shows the level.
    void fill(const EvalResult &evaluation, const PokerHand *hand, int level);
    void showLevel(int level);

private:
    struct RowWidgets
    {
        QLabel *move;
        QLabel *probability;
        QProgressBar *bar;
        QLabel *value;
        void setVisible(bool visible) const;
    };
    RowWidgets addRow(int y, const char *barName);

    EvalResult m_evaluation;
    QString m_raiseLabel;
    RowWidgets m_rows[3];
};
