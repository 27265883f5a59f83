#pragma once

#include "PokerActions.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QStackedLayout;

// The evaluation of a decision as two pictures: the showdown strength of the acting player's
// hand on a scale from weak (0) to strong (2), and for each possible bet size how strong a
// hand must be to bet it (value, medium or bluff), with cursors for the user's size, the best
// size and the others. It follows an evaluation panel's signals and keeps nothing itself.
class HandStrengthWindow : public QFrame
{
    Q_OBJECT

public:
    enum Page { UnavailablePage = 0, StrengthPage = 1 };
    static constexpr int ColumnCount = 4;

    // The hint is the second line of the "No evaluation available" page.
    explicit HandStrengthWindow(const QString &hint, QWidget *parent = nullptr);

    int currentPage() const;

public slots:
    void showEvaluation(const EvalResult &evaluation);
    void clearEvaluation();
    void help_clicked();

private:
    QWidget *buildUnavailablePage(const QString &hint);
    QWidget *buildStrengthPage();
    void showShowdownStrength(float strength);
    void showBettingStrength(const EvalResult &evaluation);
    QPushButton *newHelpButton(QWidget *page);

    QStackedLayout *m_pages;
    QLabel *m_strengthValue;
    QLabel *m_pin;
    QLabel *m_bettingCaptions[4]; // "BET SIZE", "VALUE", "MEDIUM", "BLUFF"
    QLabel *m_noBetting;
    QLabel *m_columnCaptions[ColumnCount];
    QLabel *m_columns[ColumnCount];
    QLabel *m_playerCursor;
    QLabel *m_bestCursor;
    QLabel *m_otherCursors[ColumnCount];
};
