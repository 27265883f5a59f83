#pragma once

#include <QWidget>

class FittedView;
class QStackedLayout;

// The training screen: the game selector beside an empty table, and the running training
// window once a game has started.
class TrainingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingWidget(QWidget *parent = nullptr);

    // Tables open in the training window.
    int openTables() const { return m_openTables; }

signals:
    // Asks whether every open table may close; true when none is left open.
    bool closeTable();

public slots:
    void darkModeChanged(bool dark);

private:
    QStackedLayout *m_pages;
    QWidget *m_topStrip;
    FittedView *m_view;
    int m_openTables = 0;
};
