#pragma once

#include "AccountBox.h"
#include "PokerWindow.h"

class QGraphicsProxyWidget;

// A seat of the hand viewer, with a button that opens the analysis tools on the hand.
class ViewerAccountBox : public AccountBox
{
    Q_OBJECT

public:
    ViewerAccountBox(QGraphicsScene *scene, const AccountCoordinates *place);

    QPushButton *analysisButton() const { return m_tools; }

signals:
    void analysiToolClicked();

protected:
    QRectF textArea() const override;

private:
    QPushButton *m_tools;
};

// The table of the hand viewer: replays stored hands without animations, every known card
// face up.
class PokerViewerWindow : public PokerWindow
{
    Q_OBJECT

public:
    explicit PokerViewerWindow(QWidget *parent = nullptr);

signals:
    // The analysis tools were asked for on the hand shown.
    void analysisToolRequested(PokerHand *hand);

public slots:
    void analysisToolClick();

protected:
    AccountBox *createAccountBox(const AccountCoordinates *place) override;
    bool cardsVisible(const PokerPlayer *player) const override;
};
