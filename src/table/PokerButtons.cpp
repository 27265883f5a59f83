/*
 * Turns the betting limits of a round into controls and the user's clicks into moves. offerMoves
 * takes the round and its limits, shows the buttons on offer and lets updateExtraButtons prepare
 * the bet sizes and the slider. Slider, amount field and bet label then follow one amount:
 * setValue writes the field and the label, moveSliderQuietly the slider. A click on fold, call or
 * bet clears m_waiting, hides the controls and emits newMove, so an offer is answered once.
 * Amounts are whole thousandths, while the field is typed in units.
 */
#include "PokerButtons.h"

#include "AbusersDetector.h"
#include "Conversions.h"
#include "GuiUtils.h"
#include "ImageCache.h"
#include "MoveSource.h"
#include "Options.h"
#include "PokerButton.h"
#include "PokerHand.h"
#include "PokerRound.h"
#include "SingletonOptions.h"

#include <QCursor>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

#include <cmath>

namespace {

// Amounts typed by the user are read in one number format, whatever the desktop's.
double typedNumber(const QString &text)
{
    bool ok = false;
    // Text that cannot be read, an empty field included, counts as 0, which both callers then
    // bring within the limits by clamping.
    const double value = QLocale(QLocale::English, QLocale::UnitedStates).toDouble(text, &ok);
    return ok ? value : 0.0;
}

// Style rules tell the table colours apart by object name.
QString darkOrLight(const char *name, bool dark)
{
    return QLatin1String(name) + (dark ? QLatin1String("Dark") : QLatin1String("Light"));
}

} // namespace

PokerButtons::PokerButtons(QWidget *parent)
    : QWidget(parent),
      m_slider(new QSlider(Qt::Horizontal, this)),
      m_amount(new QLineEdit(this)),
      m_fastFold(new QPushButton(tr("FOLD"), this)),
      m_fold(new PokerButton(QColor(156, 156, 156), this)),
      m_call(new PokerButton(QColor(255, 222, 102), this)),
      m_bet(new PokerButton(QColor(76, 187, 23), this)),
      m_options(new Options(this))
{
    GuiUtils::useGlobalStyleSheet(this);
    m_fastFold->setIcon(ImageCache::instance()->icon(QStringLiteral(":/images/table/ffold.svg")));
    m_fastFold->setGeometry(0, 0, 120, 50);
    m_fold->setGeometry(0, 0, 120, 50);
    m_call->setGeometry(130, 0, 120, 50);
    m_bet->setGeometry(260, 0, 120, 50);
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(this);
        button->setGeometry(417 + 62 * i, 0, 58, 30);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, &PokerButtons::extrabetClick);
        m_extras.at(std::size_t(i)) = button;
    }
    m_slider->setGeometry(417, 35, 310, 18);
    m_slider->setCursor(Qt::PointingHandCursor);
    m_amount->setGeometry(667, 0, 60, 24);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_amount->setStyleSheet(QStringLiteral(
        "QLineEdit {border: none; border-radius: 3px; font: 'Montserrat SemiBold'; font-size: 9pt; font-weight: bold;}"
        "QLineEdit:focus{    border: none;}"));
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d+(([.]\\d{2})*)$")), m_amount));
    m_fastFold->setCursor(Qt::PointingHandCursor);

    connectSliderValue();
    connect(m_slider, &QSlider::sliderMoved, this, &PokerButtons::sliderMoved);
    connect(m_slider, &QSlider::sliderReleased, this, &PokerButtons::sliderReleased);
    connect(m_fastFold, &QPushButton::clicked, this, &PokerButtons::clickedFastFold);
    connect(m_fold, &QPushButton::clicked, this, &PokerButtons::clickedFold);
    connect(m_call, &QPushButton::clicked, this, &PokerButtons::clickedCall);
    connect(m_bet, &QPushButton::clicked, this, &PokerButtons::clickedBet);
    connect(this, &PokerButtons::betSizeChanged, this, &PokerButtons::updateBetSizeFromButtons);
    connect(m_amount, &QLineEdit::textEdited, this, &PokerButtons::textEdited);
    AbusersDetector *detector = AbusersDetector::instance();
    connect(this, &PokerButtons::foldMousePressEvent, detector, &AbusersDetector::foldMousePressEvent);
    connect(this, &PokerButtons::otherbuttonMousePressEvent, detector, &AbusersDetector::otherbuttonMousePressEvent);
    SingletonOptions *options = SingletonOptions::instance();
    connect(options, &SingletonOptions::useDarkModeChanged, this, &PokerButtons::optionDarkModeChanged);
    connect(options, &SingletonOptions::extraButtonChanged, this, &PokerButtons::extraButtonChanged);

    m_extraCodes = m_options->extraButtons();
    labelExtraButtons();
    optionDarkModeChanged(options->isDarkMode());
    hideAll();
}

void PokerButtons::connectSliderValue()
{
    // Unique, because sliderReleased calls this even when no drag has cut the connection; a second
    // one would run setValue twice per change.
    connect(m_slider, &QSlider::valueChanged, this, &PokerButtons::setValue, Qt::UniqueConnection);
}

void PokerButtons::labelExtraButtons()
{
    // A stored code is 3 below the number buttonLabel expects: code 5 asks for label 8.
    for (int i = 0; i < 4; ++i)
        m_extras.at(std::size_t(i))->setText(PokerRound::buttonLabel(m_extraCodes.at(std::size_t(i)) + 3).toUpper());
}

void PokerButtons::hideAll()
{
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        control->hide();
}

bool PokerButtons::amountsOffered() const
{
    // isHidden tells whether the button itself was hidden, while isVisible would also be false as
    // long as the strip around it is not on screen.
    return !m_bet->isHidden() && m_minimum != m_maximum;
}

void PokerButtons::offerMoves(PokerHand *hand)
{
    // Both pointers are kept without ownership and read again by later clicks and slider moves, so
    // they must stay valid while the strip is in use.
    m_hand = hand;
    m_round = hand ? hand->latestStreet() : nullptr;
    m_fastFold->hide();
    const PokerPlayer *player = m_round ? m_round->nextToAct() : nullptr;
    if (!player || m_round->isBettingComplete())
        return;
    const PokerRound::Limits limits = m_round->limits(player);
    m_minimum = limits.minRaiseTo;
    m_maximum = limits.maxRaiseTo;

    QString label;
    const bool mayFold = m_round->foldButtonState(&label) != PokerRound::NoButton;
    m_fold->setText(label.toUpper());
    m_fold->setVisible(mayFold);
    // Only an offered fold or call opens the strip for an answer; while this is false the three
    // move handlers ignore clicks.
    m_waiting = mayFold;
    if (m_round->callButtonState(&label) != PokerRound::NoButton) {
        m_call->setText(label.toUpper());
        m_call->show();
        m_waiting = true;
    } else {
        m_call->hide();
    }
    if (m_minimum != 0 && m_maximum != 0 && m_round->raiseButtonState(&label) != PokerRound::NoButton) {
        m_bet->setText(label.toUpper());
        m_bet->show();
    } else {
        m_bet->hide();
    }
    updateExtraButtons();
    show();
}

void PokerButtons::updateExtraButtons()
{
    const PokerPlayer *player = m_round ? m_round->nextToAct() : nullptr;
    if (!player)
        return;
    // The sizes are totals to raise to, reckoned on the pot as it stands after a call. With 3000
    // in the pot, 500 already put in and 1000 to call, half the pot (code 5) gives 1500 + 4000 / 2
    // = 3500.
    const qint64 call = m_round->callAmount(player);
    const qint64 pot = m_hand->potTotal() + call;
    const qint64 base = m_round->contributionOf(player) + call;
    const bool offered = amountsOffered();
    for (int i = 0; i < 4; ++i) {
        const int code = m_extraCodes.at(std::size_t(i));
        // Pot fractions as numerator and denominator; multiplied before the division.
        static const int fractions[][2] = {{1, 5}, {1, 4}, {1, 3}, {1, 2}, {2, 3}, {3, 4}, {1, 1}, {2, 1}};
        // Codes outside 2 to 9 keep the maximum; of these, -1 marks an unused button and is hidden
        // below.
        qint64 amount = m_maximum;
        if (code >= 2 && code <= 9)
            amount = base + pot * fractions[code - 2][0] / fractions[code - 2][1];
        m_extraAmounts.at(std::size_t(i)) = amount;
        QPushButton *button = m_extras.at(std::size_t(i));
        // A size beyond the limits is disabled, not clamped, so its label does not come to stand
        // for another amount.
        button->setEnabled(m_minimum <= amount && amount <= m_maximum);
        button->setVisible(offered && code != -1);
    }

    m_amount->setVisible(offered);
    m_slider->setVisible(offered);
    if (!offered)
        return;
    {
        // Changing range and value would fire valueChanged halfway through. The direct setValue
        // after the block is needed anyway, as a slider already at the minimum announces nothing.
        const QSignalBlocker blocker(m_slider);
        m_slider->setRange(int(m_minimum), int(m_maximum));
        m_slider->setPageStep(int(qMax<qint64>(1, m_hand->bigBlind())));
        m_slider->setValue(int(m_minimum));
    }
    setValue(int(m_minimum));
}

void PokerButtons::setBetLabel(qint64 amount)
{
    // The line break between title and amount is what PokerButton splits its text on. The maximum
    // is labelled all-in even where the round calls it a bet or a raise.
    if (!m_round || m_bet->isHidden())
        return;
    QString ignored;
    int code = PokerRound::RaiseButton;
    if (amount == m_maximum)
        code = PokerRound::AllInButton;
    else if (m_round->raiseButtonState(&ignored) == PokerRound::BetButton)
        code = PokerRound::BetButton;
    m_bet->setText(QStringLiteral("%1\n%2").arg(PokerRound::buttonLabel(code).toUpper(),
                                                Conversions::moneyText(amount, m_hand->currency())));
}

void PokerButtons::setValue(int value)
{
    // setText does not emit textEdited, so writing the field does not lead back into the handler
    // for typing.
    m_amount->setText(Conversions::amountText(value, true));
    setBetLabel(value);
}

void PokerButtons::moveSliderQuietly(qint64 amount)
{
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(int(amount));
}

void PokerButtons::sliderMoved(int value)
{
    // During a drag valueChanged would overwrite the snapped amount with the raw one, so setValue
    // stays disconnected until the slider is released. With a blind of 2000 a drag to 7300 gives
    // 6000; if the minimum is 5000, one to 5500 falls to 4000 and is clamped back to 5000.
    disconnect(m_slider, &QSlider::valueChanged, this, &PokerButtons::setValue);
    qint64 amount = value;
    // Between the bounds the amount snaps to whole big blinds; the bounds stay reachable.
    if (m_minimum < amount && amount < m_maximum && m_hand && m_hand->bigBlind() > 0)
        amount = clamped(amount - amount % m_hand->bigBlind());
    setValue(int(amount));
    moveSliderQuietly(amount);
}

void PokerButtons::sliderReleased()
{
    connectSliderValue();
}

void PokerButtons::textEdited(const QString &text)
{
    // Typing 2.5 gives 2500. The field is left as typed, so only the slider and the label show the
    // clamped amount.
    const qint64 amount = clamped(qint64(typedNumber(text) * 1000));
    moveSliderQuietly(amount);
    setBetLabel(amount);
}

void PokerButtons::extrabetClick()
{
    qint64 amount = 0;
    for (int i = 0; i < 4; ++i) {
        if (sender() == m_extras.at(std::size_t(i)))
            amount = m_extraAmounts.at(std::size_t(i));
    }
    emit betSizeChanged(amount);
}

void PokerButtons::updateBetSizeFromButtons(qint64 amount)
{
    setValue(int(amount));
    moveSliderQuietly(amount);
}

void PokerButtons::clickedFold()
{
    if (!m_waiting)
        return;
    // Cleared before anything is emitted, so a second click that arrives meanwhile sends no second
    // move.
    m_waiting = false;
    const QPoint at = m_fold->mapFromGlobal(QCursor::pos());
    emit foldMousePressEvent(m_fold, at.x(), at.y());
    // Hidden before newMove goes out, so controls that a listener shows in answer to it are not
    // hidden again.
    hideAll();
    emit newMove(Move{MoveCode::Fold, 0});
}

void PokerButtons::clickedCall()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    emit otherbuttonMousePressEvent();
    hideAll();
    const PokerPlayer *player = m_round ? m_round->nextToAct() : nullptr;
    emit newMove(Move{MoveCode::Call, player ? m_round->callAmount(player) : 0});
}

void PokerButtons::clickedBet()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    emit otherbuttonMousePressEvent();
    hideAll();
    // Whole cents, rounded half up, as amounts in thousandths.
    const qint64 typed = qint64(std::floor(typedNumber(m_amount->text()) * 100 + 0.5)) * 10;
    // A typed 12.34 becomes 1234 cents and then 12340; an amount outside the limits is sent as the
    // nearer limit.
    emit newMove(Move{MoveCode::Raise, clamped(typed)});
}

void PokerButtons::clickedFastFold()
{
    m_fastFold->hide();
    emit setFastFold();
}

void PokerButtons::updateFastFold(PokerHand *hand, bool autoStart)
{
    bool usable = false;
    const PokerRound *street = hand ? hand->latestStreet() : nullptr;
    const PokerPlayer *user = hand ? hand->heroPlayer() : nullptr;
    if (autoStart && street && user && user->status() == PlayerStatus::Active && !hand->winners()
        && !hand->moveSource()->isFastFold()) {
        // Folding ahead is offered only against a bet, and only while somebody else is to act; on
        // the user's own turn the fold button does this work.
        usable = street->callAmount(user) > 0 && !street->isBettingComplete() && street->nextToAct() != user;
    }
    m_fastFold->setVisible(usable);
}

void PokerButtons::extraButtonChanged()
{
    m_extraCodes = m_options->extraButtons();
    labelExtraButtons();
    // Without an open offer the limits are old; offerMoves computes the sizes anew at the next
    // one.
    if (m_waiting)
        updateExtraButtons();
}

void PokerButtons::optionDarkModeChanged(bool dark)
{
    m_fastFold->setObjectName(darkOrLight("movebtnFold", dark));
    m_slider->setObjectName(darkOrLight("slider", dark));
    for (QPushButton *button : m_extras) {
        button->setObjectName(darkOrLight("betSizeBtn", dark));
        button->setStyleSheet(QString());
    }
    // Rules keyed by object name apply again only after a re-polish.
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        control->style()->unpolish(control);
        control->style()->polish(control);
        control->update();
    }
}
