#pragma once

#include "PokerActions.h"

#include <QVector>
#include <QWidget>

class QButtonGroup;

// The "BET SIZE" row of an evaluation page: one tab per raise level the server found possible,
// the best one checked and green. A tab click is announced with the tab's index; the owner
// decides what a tab shows.
class BetSizeTabs : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TabCount = 4;

    explicit BetSizeTabs(QWidget *parent = nullptr);

    // Gives the possible levels, in order, to the tabs, and checks the tab of level `shown`;
    // levels beyond the last tab are left out, and the row hides when no level is possible.
    void showLevels(const EvalResult &evaluation, int shown);
    // Checks tab `index` and returns its level, -1 for an unused tab.
    int select(int index);
    // The best size's caption is green, the others have the ink of the colour scheme (here and in
    // the hand strength panel).
    static QString captionStyle(bool best);

signals:
    void tabClicked(int index);

private:
    QButtonGroup *m_group;
    QVector<int> m_levels;
};
