/*
 * Shows an evaluation as three rows of labels and bars at fixed positions. The constructor builds
 * the rows once; fill() keeps the evaluation and the raise's name, decides which rows are visible
 * and ends in showLevel(), which reads one level's figures from the kept copy. Another level can
 * therefore be shown later without the hand, but only after a fill().
 */
#include "Triplet.h"

#include "Conversions.h"
#include "EvaluationRecord.h"
#include "PokerHand.h"
#include "PokerRound.h"

#include <QLabel>
#include <QProgressBar>

namespace {

constexpr int Left = 15;
constexpr int Width = 270;

} // namespace

Triplet::Triplet(QWidget *parent)
    : QFrame(parent),
      m_rows{addRow(17, "progressFold"), addRow(57, "progressCall"), addRow(97, "progressBet")}
{
    setObjectName(QStringLiteral("triplet"));
    // The last row starts at 97 and its bar ends at 97 + 21 + 8 = 126, just inside this height; a
    // further row needs a larger one.
    setFixedHeight(132);
}

// The frame is the parent of the widgets and deletes them, so a row holds plain pointers.
Triplet::RowWidgets Triplet::addRow(int y, const char *barName)
{
    RowWidgets row{new QLabel(this), new QLabel(this), new QProgressBar(this), new QLabel(this)};
    row.move->setObjectName(QStringLiteral("moveLbl"));
    row.move->setGeometry(Left, y, 130, 16);
    row.probability->setObjectName(QStringLiteral("probLbl"));
    row.probability->setGeometry(Left + 130, y, 50, 16);
    row.probability->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.value->setObjectName(QStringLiteral("evValueLbl"));
    row.value->setGeometry(Left + 180, y, Width - 180, 16);
    row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.bar->setObjectName(QLatin1String(barName));
    row.bar->setGeometry(Left, y + 21, Width, 8);
    row.bar->setRange(0, 100);
    row.bar->setTextVisible(false);
    return row;
}

void Triplet::RowWidgets::setVisible(bool visible) const
{
    for (QWidget *widget : std::initializer_list<QWidget *>{move, probability, bar, value})
        widget->setVisible(visible);
}

void Triplet::fill(const EvalResult &evaluation, const PokerHand *hand, int level)
{
    m_evaluation = evaluation;
    const PokerRound *street = hand ? hand->latestStreet() : nullptr;
    QString unused;
    m_rows[FoldRow].move->setText(PokerRound::buttonLabel(PokerRound::FoldButton).toUpper());

    const int call = street ? street->callButtonState(&unused) : PokerRound::NoButton;
    m_rows[CallRow].move->setText(PokerRound::buttonLabel(call).toUpper());
    m_rows[CallRow].setVisible(call != PokerRound::NoButton);

    // What the controls offer comes first; without a hand, or when they offer no raise, the
    // level's own possibility decides.
    int raise = street ? street->raiseButtonState(&unused) : PokerRound::NoButton;
    if (raise == PokerRound::NoButton) {
        // The controls offer no raise now, but the server may still size one.
        const int possible = evaluation.integer(EvalSlot::Possible + level);
        raise = possible == 2   ? PokerRound::AllInButton
                : possible == 1 ? PokerRound::RaiseButton
                                : PokerRound::NoButton;
    }
    m_raiseLabel = PokerRound::buttonLabel(raise).toUpper();
    m_rows[RaiseRow].setVisible(raise != PokerRound::NoButton);
    showLevel(level);
}

void Triplet::showLevel(int level)
{
    for (int move = FoldRow; move <= RaiseRow; ++move) {
        // The record holds three figures per level in the order of the rows: the call at level 2
        // is at offset 3 * 2 + 1 = 7.
        const float probability = m_evaluation.real(EvalSlot::Probability + 3 * level + move);
        const RowWidgets &row = m_rows[move];
        // The bar takes whole percents and the fraction is cut off: 0.756 gives 75.
        row.bar->setValue(int(probability * 100));
        row.probability->setText(Conversions::percentText(probability));
        row.value->setText(QStringLiteral("%1 %2").arg(
            Conversions::decimalText(m_evaluation.real(EvalSlot::Value + 3 * level + move), 2, true), tr("EV")));
    }
    const int possible = m_evaluation.integer(EvalSlot::Possible + level);
    // Only the name follows the level here: where no raise is possible it is emptied, while the
    // row stays as visible as fill() left it.
    m_rows[RaiseRow].move->setText(possible == 1   ? m_raiseLabel
                                   : possible == 2 ? PokerRound::buttonLabel(PokerRound::AllInButton)
                                                   : QString());
}
