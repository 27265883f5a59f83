#pragma once

#include "Move.h"

#include <QWidget>

#include <array>

class Options;
class PokerButton;
class PokerHand;
class PokerRound;
class QLineEdit;
class QPushButton;
class QSlider;

// The strip with which the user plays his own decisions: fold, check or call, bet or raise,
// four bet-size buttons that prepare an amount, a slider and an amount field, and the
// fast-fold button that folds ahead of the user's turn. Every amount it sends is within the
// limits the hand allows.
class PokerButtons : public QWidget
{
    Q_OBJECT

public:
    explicit PokerButtons(QWidget *parent = nullptr);

    // Offers the user's moves when the hand waits for him.
    void offerMoves(PokerHand *hand);
    void hideAll();
    // Shows the fast-fold button exactly while it can still be used.
    void updateFastFold(PokerHand *hand, bool autoStart);

    bool isWaiting() const { return m_waiting; }
    qint64 minimum() const { return m_minimum; }
    qint64 maximum() const { return m_maximum; }
    qint64 extraAmount(int index) const { return m_extraAmounts.at(std::size_t(index)); }

    // What the tests and the table look at.
    QPushButton *fastFoldButton() const { return m_fastFold; }
    PokerButton *foldButton() const { return m_fold; }
    PokerButton *callButton() const { return m_call; }
    PokerButton *betButton() const { return m_bet; }
    QPushButton *extraButton(int index) const { return m_extras.at(std::size_t(index)); }
    QSlider *slider() const { return m_slider; }
    QLineEdit *amountField() const { return m_amount; }

signals:
    void betSizeChanged(qint64 amount);
    void newMove(Move move);
    void setFastFold();
    void foldMousePressEvent(QPushButton *button, int x, int y);
    void otherbuttonMousePressEvent();

public slots:
    void setValue(int value);
    void sliderMoved(int value);
    void sliderReleased();
    void optionDarkModeChanged(bool dark);
    void extraButtonChanged();
    void clickedFastFold();
    void clickedFold();
    void clickedCall();
    void clickedBet();
    void extrabetClick();
    void updateBetSizeFromButtons(qint64 amount);
    void textEdited(const QString &text);

private:
    void labelExtraButtons();
    void updateExtraButtons();
    void setBetLabel(qint64 amount);
    // The slider shows `amount` without announcing it.
    void moveSliderQuietly(qint64 amount);
    qint64 clamped(qint64 amount) const { return qBound(m_minimum, amount, m_maximum); }
    // Whether the amount controls belong on the strip: a bet is possible and not only all-in.
    bool amountsOffered() const;
    void connectSliderValue();

    bool m_waiting = false;
    qint64 m_minimum = 0;
    qint64 m_maximum = 0;
    std::array<qint64, 4> m_extraAmounts{};
    std::array<qint8, 4> m_extraCodes{-1, -1, -1, -1};
    QSlider *m_slider;
    QLineEdit *m_amount;
    PokerHand *m_hand = nullptr;
    PokerRound *m_round = nullptr;
    QPushButton *m_fastFold;
    PokerButton *m_fold;
    PokerButton *m_call;
    PokerButton *m_bet;
    std::array<QPushButton *, 4> m_extras{};
    Options *m_options;
};
