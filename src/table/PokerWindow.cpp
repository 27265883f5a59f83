/*
 * Shows a poker hand on a graphics scene and moves it on in step with the animations. newHand
 * resets boxes, cards and pots; the methods for dealing, moves, collecting and payout give an
 * animation to runStep, which on request lets playOn ask the hand for its next step once the
 * animation ends. The user's choice comes from the button strip through newMoveSlot. m_hand is the
 * hand on show, and later callbacks check it, since the hand may have been replaced. showHandState
 * draws a chosen position with the same methods at length 0 and asks for no next step.
 */
#include "PokerWindow.h"

#include "AccountBox.h"
#include "ChipStack.h"
#include "Conversions.h"
#include "EvaluationWindow.h"
#include "GraphicCard.h"
#include "GuiUtils.h"
#include "LoggedUser.h"
#include "MoveSource.h"
#include "Options.h"
#include "PokerButton.h"
#include "PokerButtons.h"
#include "PokerHand.h"
#include "PokerRound.h"
#include "ShowDown.h"
#include "SingletonOptions.h"
#include "TableGeometry.h"
#include "TableLayers.h"
#include "TableScene.h"
#include "TableSounds.h"
#include "TipsWidget.h"
#include "Winners.h"

#include <QCheckBox>
#include <QDebug>
#include <QGraphicsProxyWidget>
#include <QGraphicsTextItem>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QStyle>
#include <QTimer>

namespace {

// Where the dealer holds the deck: cards fly to the seats from here.
constexpr QPointF DeckPoint(377, 200);
// Where folded cards go.
constexpr QPointF MuckPoint(400, -60);
// Milliseconds. With animations off all of these but the showdown pause drop to nothing.
constexpr int DealerMoveMs = 450;
constexpr int CardMoveMs = 250;
constexpr int SecondCardPauseMs = 300;
constexpr int MoveShownMs = 350;
constexpr int FoldMs = 150;
constexpr int CollectMs = 250;
constexpr int CountDownMs = 150;
constexpr int PayoutMs = 500;
constexpr int ShowDownPauseMs = 1000;

const QString AutoStartKey = QStringLiteral("AutoStartNextHand");
const QString AnimationKey = QStringLiteral("AnimationEnabled");

// The table's settings are those of the training window or session that holds it.
Options *ownerOptions(QObject *start)
{
    // Climbs from the given object through its parents and takes the first settings object found
    // as a direct child, so the nearest holder wins. Settings nested deeper, such as those of a
    // button strip, are passed over. A null start or a chain without settings gives null.
    for (QObject *owner = start; owner; owner = owner->parent()) {
        if (auto *options = owner->findChild<Options *>(QString(), Qt::FindDirectChildrenOnly))
            return options;
    }
    return nullptr;
}

QColor moveColour(const BettingAction *action)
{
    // The same colours as the strip's fold, call and bet buttons, so a change belongs in both
    // places.
    switch (action->move()) {
    case MoveCode::Fold: return QColor(156, 156, 156);
    case MoveCode::Call: return QColor(255, 222, 102);
    case MoveCode::Raise: return QColor(76, 187, 23);
    default: return QColor(Qt::white);
    }
}

QString moveLabel(const PokerRound *round, const BettingAction *action, int currency)
{
    const QString name = round->moveText(action, false).toUpper();
    if (action->amount() == 0)
        return name;
    return QStringLiteral("%1 %2").arg(name, Conversions::moneyText(action->amount(), currency));
}

// A shown hand's name as a label: the engine's words, the first letter a capital.
QString handLabel(const PlayerRank *rank)
{
    QString name = rank->describe();
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

QString potLabelHtml(bool dark)
{
    return QStringLiteral("<p align=\"center\" style=\"font-family:'Montserrat SemiBold'; font-size:8pt; "
                          "font-weight:bold; color:%1;\">%2</p>")
        .arg(dark ? QStringLiteral("#9c9c9c") : QStringLiteral("#ffffff"), PokerWindow::tr("TOTAL POT"));
}

} // namespace

PokerWindow::PokerWindow(QWidget *parent)
    : TableView(parent),
      m_options(ownerOptions(parent)),
      m_scene(new TableScene(this)),
      m_coordinates(new Coordinates(this)),
      m_sounds(new TableSounds(this))
{
    setStyleSheet(GuiUtils::globalStyleSheet());
    // Without an owner's settings the table keeps its own, so m_options is not null afterwards.
    if (!m_options)
        m_options = new Options(this);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setScene(m_scene);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCacheMode(QGraphicsView::CacheNone);
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);

    m_buttons = new PokerButtons;
    m_buttons->setAttribute(Qt::WA_TranslucentBackground); // the table shows through the strip
    QGraphicsProxyWidget *strip = m_scene->addWidget(m_buttons);
    strip->setZValue(TableLayers::Controls);
    strip->setGeometry(QRectF(36, 587, 727, 60));
    connect(m_buttons, &PokerButtons::newMove, this, &PokerWindow::newMoveSlot);
    connect(m_buttons, &PokerButtons::setFastFold, this, &PokerWindow::setFastFold);

    // Where the move buttons were, between hands without auto-start.
    m_dealButton = new PokerButton(QColor(76, 187, 23));
    m_dealButton->setObjectName(QStringLiteral("deal"));
    m_dealButton->setText(tr("DEAL"));
    m_dealButton->setAttribute(Qt::WA_TranslucentBackground);
    m_dealButton->resize(120, 50);
    m_dealButton->hide();
    QGraphicsProxyWidget *deal = m_scene->addWidget(m_dealButton);
    deal->setZValue(TableLayers::Controls);
    deal->setPos((TableScene::Width - m_dealButton->width()) / 2, 587);
    connect(m_dealButton, &QPushButton::clicked, this, &PokerWindow::dealClicked);

    m_mainPot = new PotChipsStack(m_coordinates->mainPot(), AccountCoordinates::StartsAtPoint);
    m_mainPot->setZValue(TableLayers::Chips);
    m_scene->addItem(m_mainPot);
    for (int i = 0; i < Coordinates::SidePots; ++i) {
        auto *pot = new PotChipsStack(m_coordinates->sidePot(i), AccountCoordinates::StartsAtPoint);
        pot->setZValue(TableLayers::Chips);
        m_scene->addItem(pot);
        m_sidePots.append(pot);
    }

    m_potLabel = m_scene->addText(QString());
    m_potAmount = m_scene->addText(QString());
    for (QGraphicsTextItem *text : {m_potLabel, m_potAmount})
        text->setZValue(TableLayers::Texts);
    m_scenarioButton = new QPushButton(tr("EDIT SCENARIO"));
    m_scenarioButton->setObjectName(QStringLiteral("editScenario"));
    GuiUtils::useGlobalStyleSheet(m_scenarioButton);
    m_scenarioButton->setCursor(Qt::PointingHandCursor);
    m_scenarioButton->setAttribute(Qt::WA_TranslucentBackground);
    // Enabled only while there is a decision to copy: showPlayerButtons and showHandState may
    // switch it on, movePlayed switches it off.
    m_scenarioButton->setEnabled(false);
    m_scenarioButton->adjustSize();
    QGraphicsProxyWidget *scenario = m_scene->addWidget(m_scenarioButton);
    scenario->setZValue(TableLayers::Controls);
    scenario->setPos(780 - m_scenarioButton->width(), 0);
    connect(m_scenarioButton, &QPushButton::clicked, this, &PokerWindow::copyScenarioClick);
    m_tips = new TipsWidget(this);
    m_tips->installEventFilter(this); // it grows and shrinks as its panel opens and closes

    SingletonOptions *global = SingletonOptions::instance();
    applyViewStyle();
    connect(global, &SingletonOptions::useDarkModeChanged, this, &PokerWindow::darkModeOptionChanged);
    connect(global, &SingletonOptions::enableAnimationChanged, this, &PokerWindow::animationEnabledChanged);
    connect(global, &SingletonOptions::enableSoundsChanged, this, &PokerWindow::soundsEnabledChanged);
    setPotText(-1, 1);
}

PokerWindow::~PokerWindow()
{
    // Stops the running animations while the members their handlers use still exist.
    stopSteps();
}

void PokerWindow::init()
{
    if (!m_board.isEmpty())
        return;
    for (int i = 0; i < Coordinates::BoardCards; ++i) {
        auto *card = new GraphicCard;
        card->setZValue(TableLayers::BoardCards);
        card->setPos(m_coordinates->boardCard(i));
        card->setVisible(false);
        m_scene->addItem(card);
        m_board.append(card);
    }
}

void PokerWindow::init(bool mainTable)
{
    init();
    if (!mainTable || m_autoStart)
        return;
    m_autoStart = new QCheckBox(tr("AUTO START NEXT HAND"));
    m_autoStart->setObjectName(QStringLiteral("autoStartNextHand"));
    GuiUtils::useGlobalStyleSheet(m_autoStart);
    m_autoStart->setAttribute(Qt::WA_TranslucentBackground);
    m_autoStart->setCursor(Qt::PointingHandCursor);
    // Checked before stateChanged is connected, so loading the setting does not count as a click
    // and autoStartChecked stays out of it.
    m_autoStart->setChecked(m_options->boolValue(AutoStartKey));
    QGraphicsProxyWidget *box = m_scene->addWidget(m_autoStart);
    box->setZValue(TableLayers::Controls);
    box->setPos(37, 0);
    connect(m_autoStart, &QCheckBox::stateChanged, this, &PokerWindow::autoStartChecked);
}

// --- animation plumbing ----------------------------------------------------------------------

int PokerWindow::duration(int ms) const
{
    // Length 0 keeps every step in place: the animation jumps to its end value and still emits
    // finished, so the code after it is the same with and without animations.
    return m_options->boolValue(AnimationKey, true) ? ms : 0;
}

QAbstractAnimation *PokerWindow::moveTo(QObject *item, const QPointF &to, int ms, int easing)
{
    // No start value is set, so the flight begins wherever the item is when its turn comes, not
    // where it was when this was called.
    auto *animation = new QPropertyAnimation(item, "pos");
    animation->setEndValue(to);
    animation->setDuration(duration(ms));
    animation->setEasingCurve(QEasingCurve::Type(easing));
    return animation;
}

// Starts an animation as a step of the table. m_steps holds guarded pointers, because each
// animation deletes itself once stopped; dead entries are swept out here. The hand is remembered
// as it is now, so that playOn can tell a late finish from one of the current hand.
void PokerWindow::runStep(QAbstractAnimation *animation, bool donext)
{
    animation->setParent(this);
    m_steps.removeAll(nullptr);
    m_steps.append(animation);
    if (donext) {
        QPointer<PokerHand> hand = m_hand;
        connect(animation, &QAbstractAnimation::finished, this, [this, hand] { playOn(hand); });
    }
    // Started last, as an animation of length 0 finishes inside start and would miss a handler
    // connected afterwards.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The next step is queued, not called directly: with animations off a step finishes inside its own
// start, and direct calls would nest one step in the other until the hand ends.
void PokerWindow::playOn(PokerHand *hand)
{
    // A hand that has been replaced or plays on by itself no longer waits for this table.
    if (hand && hand == m_hand && !m_zipped)
        QMetaObject::invokeMethod(hand, &PokerHand::next, Qt::QueuedConnection);
}

// An animation stopped before its end does not emit finished, so its handler does not run and the
// hand is not asked to go on; items stay where the flight left them.
void PokerWindow::stopSteps()
{
    for (const QPointer<QAbstractAnimation> &step : qAsConst(m_steps)) {
        if (step)
            step->stop();
    }
    m_steps.clear();
}

bool PokerWindow::isAnimating() const
{
    for (const QPointer<QAbstractAnimation> &step : m_steps) {
        if (step && step->state() == QAbstractAnimation::Running)
            return true;
    }
    return false;
}

bool PokerWindow::autoStartCached() const
{
    return m_options->boolValue(AutoStartKey, true);
}

// --- the hand --------------------------------------------------------------------------------

void PokerWindow::newHand(PokerHand *hand, bool enableConnections, bool donext)
{
    // First of all, or a flight of the old hand would go on moving the cards and chips reset
    // below.
    stopSteps();
    // Set before the boxes are drawn and the dealer button placed, since boxOf looks seats up in
    // m_hand.
    m_hand = hand;
    m_zipped = false;
    m_buttons->hideAll();
    m_dealButton->hide();
    m_buttons->updateFastFold(hand, autoStartCached());
    for (GraphicCard *card : qAsConst(m_board)) {
        card->hideCard();
        card->setVisible(false);
    }
    if (enableConnections) {
        // Removes every receiver of these two signals, so the previous hand's move source hears no
        // more of them. The links from the strip have the strip as sender and stay. Whoever else
        // listens to the two signals has to connect again after this.
        disconnect(this, &PokerWindow::newMove, nullptr, nullptr);
        disconnect(this, &PokerWindow::setFastFold, nullptr, nullptr);
        connect(this, &PokerWindow::newMove, hand->moveSource(), &MoveSource::takeMove);
        connect(this, &PokerWindow::setFastFold, hand->moveSource(), &MoveSource::setFastFold);
    }

    drawAccountBoxes(hand);
    for (int seat = 0; seat < m_boxes.size(); ++seat) {
        AccountBox *box = m_boxes.at(seat);
        // There may be more boxes than seats after a larger table; value then gives null and the
        // box is cleared like an empty seat.
        const PokerPlayer *player = hand->seats().value(seat);
        if (!player) {
            box->clear();
            continue;
        }
        box->setPlayer(player->name(), hand->remainingStack(player), hand->currency());
        box->winnings()->setAmount(0);
        box->setState(AccountBox::Waiting);
        box->setHandName(QString());
        box->setWinner(false);
        // Blinds lie in front of the seats from the start, whereas the antes go straight to the
        // main pot below.
        box->betChips()->setAmount(hand->blindsOf(player));
        for (int i = 0; i < 2; ++i) {
            GraphicHoleCard *card = box->holeCard(i);
            card->hideCard();
            card->setVisible(false);
            card->setOpacity(1);
            // Dealing has no start point of its own: the cards fly from where they are parked
            // here.
            card->setPos(DeckPoint);
        }
    }
    placeDealerButton(hand, donext);

    setPotText(hand->potTotal(), hand->currency());
    clearPots();
    qint64 antes = 0;
    for (const AnteAction *ante : hand->antes())
        antes += ante->amount();
    m_mainPot->setCurrency(hand->currency());
    m_mainPot->setAmount(antes);
    m_mainPot->setOpacity(antes > 0 ? 1 : 0);
    GuiUtils::setBusy(false);
}

void PokerWindow::drawAccountBoxes(PokerHand *hand)
{
    const int seats = hand->seats().size();
    // The seat number doubles as the index in m_boxes, which boxOf relies on. Boxes are kept from
    // hand to hand and only given new places.
    const QVector<AccountCoordinates *> &layout = m_coordinates->layout(seats);
    if (layout.isEmpty()) {
        qDebug().nospace() << "drawAccountBoxes: unknown size " << seats;
        for (AccountBox *box : qAsConst(m_boxes))
            box->clear();
        return;
    }
    for (int seat = 0; seat < layout.size(); ++seat) {
        if (seat < m_boxes.size())
            m_boxes.at(seat)->setPlace(layout.at(seat));
        else
            m_boxes.append(createAccountBox(layout.at(seat)));
    }
    // Seats beyond this layout (a smaller table than the last one) stay empty.
    for (int seat = layout.size(); seat < m_boxes.size(); ++seat)
        m_boxes.at(seat)->clear();
}

AccountBox *PokerWindow::createAccountBox(const AccountCoordinates *place)
{
    auto *box = new AccountBox(m_scene, place);
    box->setParent(this);
    return box;
}

bool PokerWindow::cardsVisible(const PokerPlayer *player) const
{
    // Only the user's own cards are turned up when dealt; a subclass may show more.
    return player->playerType() == PokerPlayer::User;
}

AccountBox *PokerWindow::boxOf(const PokerPlayer *player) const
{
    // Null for no hand, a table size without a layout or a seat index outside the boxes, so
    // callers test the result.
    if (!m_hand || m_coordinates->layout(m_hand->seats().size()).isEmpty())
        return nullptr;
    return m_boxes.value(m_hand->seatIndexOf(player));
}

void PokerWindow::placeDealerButton(PokerHand *hand, bool donext)
{
    const AccountBox *box = boxOf(hand->button());
    const QPointF target = box ? box->place()->dealer() : QPointF();
    // The first time, the button is put down without a flight. As no animation then ends, playOn
    // has to be called here, or the hand would not go on.
    if (!m_dealer) {
        m_dealer = new MovablePixmapItem(QStringLiteral(":/images/table/dealer.svg"));
        m_dealer->setParent(this);
        m_dealer->setZValue(TableLayers::DealerButton);
        m_scene->addItem(m_dealer);
        m_dealer->setPos(target);
        m_dealer->setVisible(box != nullptr);
        if (donext)
            playOn(hand);
        return;
    }
    // With no box for the button's player it is hidden, but the step still runs, because its end
    // is what moves the hand on.
    m_dealer->setVisible(box != nullptr);
    auto *move = new QPropertyAnimation(m_dealer, "pos");
    move->setEndValue(target);
    move->setDuration(duration(DealerMoveMs));
    move->setEasingCurve(QEasingCurve::InOutCubic);
    runStep(move, donext);
}

void PokerWindow::dealHoleCards(PokerHand *hand)
{
    dealHoleCards(hand, true);
}

void PokerWindow::dealFlopCards(PokerHand *hand)
{
    dealFlopCards(hand, true);
}

void PokerWindow::dealTurnCards(PokerHand *hand)
{
    dealTurnCards(hand, true);
}

void PokerWindow::dealRiverCards(PokerHand *hand)
{
    dealRiverCards(hand, true);
}

void PokerWindow::dealHoleCards(PokerHand *hand, bool donext)
{
    m_sounds->play(TableSounds::DealCards);
    // Two rounds around the table from the seat after the button: all first cards fly together,
    // then, after a short pause, all second cards.
    auto *deal = new QSequentialAnimationGroup;
    std::array<QParallelAnimationGroup *, 2> rounds{new QParallelAnimationGroup, new QParallelAnimationGroup};
    const PokerPlayer *first = hand->nextPlayer(hand->button());
    const int seats = hand->seats().size();
    // An index below 0 is taken as 0. With six seats and a start of 4 the loop visits 4, 5, 0, 1,
    // 2, 3.
    const int start = qMax(0, hand->seatIndexOf(first));
    for (int k = 0; k < seats; ++k) {
        const PokerPlayer *player = hand->seats().at((start + k) % seats);
        AccountBox *box = player ? boxOf(player) : nullptr;
        const QList<Card *> cards = player ? hand->holeCards(player) : QList<Card *>();
        if (!box || cards.size() < 2)
            continue;
        const bool faceUp = cardsVisible(player);
        for (int i = 0; i < 2; ++i) {
            GraphicHoleCard *card = box->holeCard(i);
            card->setCard(cards.at(i));
            card->hideCard();
            card->setVisible(true);
            QAbstractAnimation *fly = moveTo(card, box->place()->holeCard(i), CardMoveMs, QEasingCurve::InOutQuart);
            if (faceUp)
                connect(fly, &QAbstractAnimation::finished, card, &GraphicCard::showCard);
            rounds.at(std::size_t(i))->addAnimation(fly);
        }
    }
    deal->addAnimation(rounds[0]);
    // addPause takes its length as given, so the pause has to be left out when animations are off.
    if (duration(SecondCardPauseMs) > 0)
        deal->addPause(SecondCardPauseMs);
    deal->addAnimation(rounds[1]);
    runStep(deal, donext);

    // Blinds that leave nothing to bet (everyone all-in) go to the pot at once.
    if (hand->preflop() && hand->preflop()->isBettingComplete())
        collectBets(hand, false, false);
    m_buttons->updateFastFold(hand, autoStartCached());
}

void PokerWindow::dealFlopCards(PokerHand *hand, bool donext)
{
    dealBoard(hand, 0, 3, donext);
}

void PokerWindow::dealTurnCards(PokerHand *hand, bool donext)
{
    dealBoard(hand, 3, 1, donext);
}

void PokerWindow::dealRiverCards(PokerHand *hand, bool donext)
{
    dealBoard(hand, 4, 1, donext);
}

// Deals board places first to first + count - 1: 0 to 2 for the flop, 3 for the turn, 4 for the
// river.
void PokerWindow::dealBoard(PokerHand *hand, int first, int count, bool donext)
{
    const QList<Card *> board = hand->boardCards();
    auto *deal = new QSequentialAnimationGroup;
    // The cards appear together at the first place, turn face up, and the others of a flop
    // then slide to their own places.
    auto *appear = new QParallelAnimationGroup;
    auto *slide = new QParallelAnimationGroup;
    for (int i = first; i < first + count && i < m_board.size(); ++i) {
        GraphicCard *card = m_board.at(i);
        card->setCard(board.value(i));
        card->hideCard();
        card->setPos(m_coordinates->boardCard(first));
        // Transparent before it becomes visible, so the card does not flash up ahead of the fade.
        card->setOpacity(0);
        card->setVisible(true);
        auto *fade = new QPropertyAnimation(card, "opacity");
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setDuration(duration(CardMoveMs));
        connect(fade, &QAbstractAnimation::finished, card, &GraphicCard::showCard);
        appear->addAnimation(fade);
        if (i != first)
            slide->addAnimation(moveTo(card, m_coordinates->boardCard(i), CardMoveMs, QEasingCurve::OutCubic));
    }
    deal->addAnimation(appear);
    // On turn and river nothing slides; the unused group has no owner and is deleted here.
    if (slide->animationCount() > 0)
        deal->addAnimation(slide);
    else
        delete slide;
    runStep(deal, donext);
}

// Shows one action and the money after it. Without an action only the pot, a finished round and
// the buttons are handled. A Payback has no sound and no label, but still brings the chips and the
// stack up to date.
void PokerWindow::movePlayed(PokerHand *hand, PokerRound *round, BettingAction *action)
{
    const int move = action ? action->move() : MoveCode::NoMove;
    AccountBox *box = action ? boxOf(action->player()) : nullptr;
    if (box) {
        const PokerPlayer *player = action->player();
        if (move != MoveCode::Payback) {
            if (move == MoveCode::Fold)
                m_sounds->play(TableSounds::Fold);
            else if (action->isCheck())
                m_sounds->play(TableSounds::Check);
            else
                m_sounds->play(TableSounds::CallBetRaise);

            box->setMove(moveLabel(round, action, hand->currency()), moveColour(action));
            // The two animations of length 0 serve as timed settings: the box shows the move,
            // waits, then changes to out or waiting.
            auto *show = new QSequentialAnimationGroup;
            auto *toMove = new QPropertyAnimation(box, "statusanimation");
            toMove->setDuration(0);
            toMove->setEndValue(double(AccountBox::ShowingMove));
            show->addAnimation(toMove);
            show->addPause(duration(MoveShownMs));
            auto *after = new QPropertyAnimation(box, "statusanimation");
            after->setDuration(0);
            after->setEndValue(double(move == MoveCode::Fold ? AccountBox::Out : AccountBox::Waiting));
            show->addAnimation(after);
            // Does not move the hand on; in this method only the collecting at the end of a round
            // does.
            runStep(show, false);

            if (move == MoveCode::Fold) {
                const bool over = hand->countPlayers(StatusSet::inHand()) < 2;
                for (int i = 0; i < 2; ++i) {
                    GraphicHoleCard *card = box->holeCard(i);
                    if (over) {
                        card->setVisible(false); // mucked where they lie
                        continue;
                    }
                    QAbstractAnimation *muck = moveTo(card, MuckPoint, FoldMs, QEasingCurve::InCubic);
                    connect(muck, &QAbstractAnimation::finished, card, [card] { card->setVisible(false); });
                    runStep(muck, false);
                }
            }
        }
        // The total of the street, not the amount of this action: someone who bet 1000 and calls
        // 2000 more has 3000 in front of him.
        box->betChips()->setAmount(round->contributionOf(player));
        box->setStack(hand->remainingStack(player));
    }

    setPotText(hand->potTotal(), hand->currency());
    if (round && round->isFinished())
        collectBets(hand, true, true);
    m_buttons->updateFastFold(hand, autoStartCached());
    m_scenarioButton->setEnabled(false);
}

// Moves the street's bets into the pots. Even if no chips fly, the group is started: empty, it
// ends at once, and its finished signal is what draws the pots and, if asked, moves the hand on.
void PokerWindow::collectBets(PokerHand *hand, bool animated, bool donext)
{
    auto *collect = new QParallelAnimationGroup;
    for (AccountBox *box : qAsConst(m_boxes)) {
        ChipStack *chips = box->betChips();
        if (chips->amount() == 0 || !animated) {
            chips->setAmount(0);
            continue;
        }
        auto *flight = new QSequentialAnimationGroup;
        // Only the item's position is animated. The anchor still names the seat, which lets the
        // handler below send the stack back.
        flight->addAnimation(moveTo(chips, m_coordinates->mainPot(), CollectMs, QEasingCurve::InOutQuad));
        auto *countDown = new QPropertyAnimation(chips, "valueanimation");
        countDown->setEndValue(0.0);
        countDown->setDuration(duration(CountDownMs));
        flight->addAnimation(countDown);
        // Back to the seat, empty, for the next street's bets.
        connect(flight, &QAbstractAnimation::finished, chips,
                [chips] { chips->setAnchor(chips->anchor(), chips->side()); });
        collect->addAnimation(flight);
    }
    // Once collected, every chip is in the pots.
    connect(collect, &QAbstractAnimation::finished, this, [this, hand = QPointer<PokerHand>(hand)] {
        if (hand && hand == m_hand)
            showPots(hand, nullptr);
    });
    // showPots was connected first and handlers run in that order, so the pots are drawn before
    // the next step is queued.
    runStep(collect, donext);
}

void PokerWindow::clearPots()
{
    m_mainPot->setAmount(0);
    for (PotChipsStack *pot : qAsConst(m_sidePots))
        pot->setAmount(0);
}

void PokerWindow::showPots(PokerHand *hand, const PokerRound *leaveOut)
{
    // The pots are worked out afresh from the hand. leaveOut names a street whose bets still lie
    // in front of the seats; with null no street is left out.
    Winners pots(hand);
    pots.buildPots(leaveOut);
    clearPots();
    m_mainPot->setCurrency(hand->currency());
    m_mainPot->setAmount(pots.mainPot().potAmount());
    m_mainPot->setOpacity(1);
    for (int i = 0; i < pots.sidePots().size() && i < m_sidePots.size(); ++i) {
        m_sidePots.at(i)->setCurrency(hand->currency());
        m_sidePots.at(i)->setAmount(pots.sidePots().at(i).potAmount());
    }
}

void PokerWindow::showActivePlayer(PokerHand *, PokerPlayer *player)
{
    if (AccountBox *box = boxOf(player)) {
        box->setState(AccountBox::ToAct);
        for (int i = 0; i < 2; ++i)
            box->holeCard(i)->setOpacity(1);
    }
}

void PokerWindow::showPlayerButtons(PokerHand *hand)
{
    m_scenarioButton->setEnabled(true);
    m_sounds->play(TableSounds::UserToAct);
    m_buttons->offerMoves(hand);
}

void PokerWindow::finalShowDown(PokerHand *, ShowDown *showDown)
{
    // Only ranked players turn their cards; the others' stay as they are. No animation is started,
    // so a timer moves the hand on.
    for (const PlayerRank *rank : showDown->ranks()) {
        if (AccountBox *box = boxOf(rank->player())) {
            for (int i = 0; i < 2; ++i) {
                box->holeCard(i)->setOpacity(1);
                box->holeCard(i)->showCard();
            }
            box->setHandName(handLabel(rank));
        }
    }
    continueHand(ShowDownPauseMs); // a pause to read the hands, animations or not
}

void PokerWindow::finalWinners(PokerHand *hand, Winners *winners)
{
    m_buttons->hideAll();
    // Each pot's shares fly from the pot to their winners.
    auto *payout = new QParallelAnimationGroup;
    // Each share gets a stack of its own that starts at the pot and is deleted on landing. A pot
    // of 9000 split in two sends off two stacks of 4500.
    auto pay = [&](const Pot &pot, PotChipsStack *from) {
        for (const Pot::Share &share : pot.shares()) {
            AccountBox *box = boxOf(share.player);
            if (!box || share.amount <= 0)
                continue;
            auto *chips = new PotChipsStack(from->anchor(), from->side());
            chips->setParent(this);
            chips->setZValue(TableLayers::MovingChips);
            chips->setCurrency(hand->currency());
            chips->setAmount(share.amount);
            m_scene->addItem(chips);
            QAbstractAnimation *flight = moveTo(chips, box->winnings()->pos(), PayoutMs, QEasingCurve::InOutQuart);
            connect(flight, &QAbstractAnimation::finished, chips, &QObject::deleteLater);
            payout->addAnimation(flight);
        }
    };
    pay(winners->mainPot(), m_mainPot);
    for (int i = 0; i < winners->sidePots().size() && i < m_sidePots.size(); ++i)
        pay(winners->sidePots().at(i), m_sidePots.at(i));
    // The amounts are now on the flying stacks, so the pots are emptied at once and no chip is
    // shown twice.
    clearPots();
    for (AccountBox *box : qAsConst(m_boxes))
        box->betChips()->setAmount(0);
    // The hand is guarded, but winners is a plain pointer read when the chips land, so it has to
    // live as long as the current hand.
    connect(payout, &QAbstractAnimation::finished, this, [this, hand = QPointer<PokerHand>(hand), winners] {
        if (!hand || hand != m_hand)
            return;
        for (PokerPlayer *player : hand->seats()) {
            AccountBox *box = player ? boxOf(player) : nullptr;
            if (!box)
                continue;
            const qint64 won = winners->winningsOf(player);
            box->winnings()->setAmount(won);
            // The remaining stack does not yet hold the winnings: 7000 left and 3000 won show as
            // 10000.
            box->setStack(hand->remainingStack(player) + won);
            box->setWinner(won > 0);
        }
    });
    runStep(payout, false);
}

void PokerWindow::continueHand(int interval)
{
    m_tips->hideTip(false);
    if (!m_hand)
        return;
    // Guarded, as the hand may be deleted before the timer fires; playOn then gets null and does
    // nothing.
    QPointer<PokerHand> hand = m_hand;
    QTimer::singleShot(interval, this, [this, hand] { playOn(hand); });
}

void PokerWindow::newMoveSlot(Move move)
{
    // The move source gets the move first, before the judge or the hand acts on it.
    emit newMove(move);
    // Without anyone judging the move (a table without an advice panel) the hand simply goes on.
    EvaluationWindow *judge = evaluationWindow();
    // If the judge answers false, the hand waits until continueHand is called from elsewhere.
    if (!judge || judge->updateEvaluation(m_hand, move))
        continueHand(1);
}

void PokerWindow::zipHand(PokerHand *hand)
{
    // Only the hand on show can be detached. Its picture stays, its signals no longer reach the
    // table, and m_zipped keeps playOn from driving it until newHand clears the flag.
    if (hand != m_hand)
        return;
    m_zipped = true;
    hand->disconnect(this);
    hand->moveSource()->disconnect(this);
}

// --- preferences and the rest ----------------------------------------------------------------

void PokerWindow::setPotText(qint64 amount, int currency)
{
    const bool dark = SingletonOptions::instance()->isDarkMode();
    m_potLabel->setHtml(amount < 0 ? QString() : potLabelHtml(dark));
    m_potAmount->setHtml(amount < 0 ? QString()
                                    : QStringLiteral("<p align=\"center\" style=\"font-family:'Montserrat'; "
                                                     "font-size:9pt; font-weight:bold; color:#ffffff;\">%1</p>")
                                          .arg(Conversions::moneyText(amount, currency)));
    // Measured after the text is set, as the centring depends on it. The amount reaches 8 up into
    // the label's box, which brings the two texts closer together.
    const qreal labelHeight = m_potLabel->boundingRect().height();
    m_potLabel->setPos((TableScene::Width - m_potLabel->boundingRect().width()) / 2, Coordinates::PotLabelY);
    m_potAmount->setPos((TableScene::Width - m_potAmount->boundingRect().width()) / 2,
                        Coordinates::PotLabelY + labelHeight - 8);
}

void PokerWindow::applyViewStyle()
{
    const bool dark = SingletonOptions::instance()->isDarkMode();
    setStyleSheet(dark ? QStringLiteral("border: 0px;background-color: #34373c;")
                       : QStringLiteral("border: 0px;background-color: #eaeaea;"));
}

void PokerWindow::darkModeOptionChanged(bool)
{
    applyViewStyle();
    // The label's colour is part of its HTML, so the text has to be written again.
    if (m_hand)
        setPotText(m_hand->potTotal(), m_hand->currency());
}

void PokerWindow::animationEnabledChanged(bool enabled)
{
    // Read by duration when an animation is built, so one already running keeps its length.
    m_options->setValue(AnimationKey, enabled ? QStringLiteral("1") : QStringLiteral("0"), true);
}

void PokerWindow::soundsEnabledChanged(bool enabled)
{
    m_options->setValue(QStringLiteral("SoundsEnabled"), enabled ? QStringLiteral("1") : QStringLiteral("0"), true);
}

void PokerWindow::showTip(int tipId)
{
    bool preFlop = false;
    if (m_hand) {
        const Position &view = m_hand->viewStage();
        // A whole hand without a flop ended before it; otherwise the street in view decides, and
        // having no street counts as not preflop.
        preFlop = view.stage == Position::WholeHand ? !m_hand->flop()
                                                    : view.street && view.street->street() == PokerRound::PreflopStreet;
    }
    showTip(tipId, preFlop);
}

void PokerWindow::showTip(int tipId, bool preFlop)
{
    m_tips->showTipText(LoggedUser::instance()->descriptionText(tipId, preFlop));
}

void PokerWindow::copyScenarioClick()
{
    if (m_hand)
        emit copyScenario(m_hand, m_hand->viewStage());
}

void PokerWindow::autoStartChecked(int newState)
{
    const bool checked = newState == Qt::Checked;
    m_options->setValue(AutoStartKey, checked ? QStringLiteral("1") : QStringLiteral("0"));
    m_buttons->updateFastFold(m_hand, checked);
    if (checked) {
        m_dealButton->hide();
        emit setAutoStart();
    }
}

void PokerWindow::offerDeal()
{
    m_dealButton->show();
}

void PokerWindow::dealClicked()
{
    // Hidden before the signal, so a listener that offers the next deal at once does not have its
    // button hidden again.
    m_dealButton->hide();
    emit dealRequested();
}

void PokerWindow::mousePressEvent(QMouseEvent *event)
{
    // The scene goes first: a press that an item or control takes comes back accepted and does not
    // deal. The hidden state of DEAL tells whether a deal is on offer.
    QGraphicsView::mousePressEvent(event);
    // Between hands a click on the table, away from its controls, deals as DEAL does.
    if (!event->isAccepted() && event->button() == Qt::LeftButton && !m_dealButton->isHidden()) {
        event->accept();
        dealClicked();
    }
}

void PokerWindow::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fitInView(sceneRect(), Qt::KeepAspectRatio);
    placeTips();
}

bool PokerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Queued, because this runs before the panel has handled the request itself, when its size
    // hint may still be the old one.
    if (watched == m_tips && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(
            this, [this] { placeTips(); }, Qt::QueuedConnection);
    return QGraphicsView::eventFilter(watched, event);
}

void PokerWindow::placeTips()
{
    const int tipsHeight = m_tips->sizeHint().height();
    m_tips->setGeometry(0, height() - tipsHeight, width(), tipsHeight);
}

void PokerWindow::showHandState(PokerHand *hand)
{
    // From here on the table's animations have length 0, so each call below has finished its
    // picture when it returns.
    m_options->setValue(AnimationKey, QStringLiteral("0"), true);
    setUpdatesEnabled(false);
    newHand(hand, false, false);
    const Position &view = hand->viewStage();
    using DealSlot = void (PokerWindow::*)(PokerHand *, bool);
    // Indexed by the street number, so the order must follow the streets from preflop to river.
    static const DealSlot deals[] = {&PokerWindow::dealHoleCards, &PokerWindow::dealFlopCards,
                                     &PokerWindow::dealTurnCards, &PokerWindow::dealRiverCards};
    const PokerRound *current = nullptr;
    for (int s = PokerRound::PreflopStreet; s <= PokerRound::RiverStreet; ++s) {
        const PokerRound *street = hand->street(s);
        // The first street not yet visible ends the dealing; current keeps the last one shown, or
        // null when even the hole cards are not dealt.
        if (!street || !hand->isStreetVisible(street, true))
            break;
        (this->*deals[s])(hand, false);
        current = street;
    }
    // Who has folded as of the view stage (the players' statuses are those of the whole hand).
    QVector<const PokerPlayer *> folded;
    for (const BettingAction *action : hand->bettingActions(MoveSet{MoveCode::Fold}))
        folded.append(action->player());
    for (PokerPlayer *player : hand->seats()) {
        AccountBox *box = player ? boxOf(player) : nullptr;
        if (!box)
            continue;
        // Set after the dealing, as dealHoleCards may have taken the chips away. Before any street
        // the blinds are shown instead.
        box->betChips()->setAmount(current ? current->contributionOf(player) : hand->blindsOf(player));
        box->setStack(hand->remainingStack(player));
        const bool out = folded.contains(player);
        box->setState(out ? AccountBox::Out : AccountBox::Waiting);
        for (int i = 0; i < 2 && out; ++i)
            box->holeCard(i)->setVisible(false);
    }
    setPotText(hand->potTotal(), hand->currency());
    // At the payout the pots are empty. Otherwise the street in view is left out, since its bets
    // have just been put in front of the seats and would be shown twice.
    if (view.stage == Position::AtPayout)
        clearPots();
    else if (current)
        showPots(hand, current);
    m_scenarioButton->setEnabled(view.stage == Position::BeforeMove);
    setUpdatesEnabled(true);
}
