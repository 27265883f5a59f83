#include "ViewLastHandWidget.h"

#include "Conversions.h"
#include "GuiUtils.h"
#include "PokerHand.h"
#include "ShowDown.h"
#include "SingletonOptions.h"
#include "Winners.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace {

// Street titles by PokerRound::Street; the board dealt so far follows them.
const char *const StreetTitles[] = {QT_TRANSLATE_NOOP("ViewLastHandWidget", "<b>Preflop</b>"),
                                    QT_TRANSLATE_NOOP("ViewLastHandWidget", "<b>Flop</b> cards"),
                                    QT_TRANSLATE_NOOP("ViewLastHandWidget", "<b>Turn</b> cards"),
                                    QT_TRANSLATE_NOOP("ViewLastHandWidget", "<b>River</b> cards")};

// Names go into parts with markup escaped, so that they show as typed; a part without markup
// is shown as plain text and takes them unchanged.
QString nameOf(const PokerPlayer *player)
{
    return player->name().toHtmlEscaped();
}

// The suit picture of a known card; the four-colour deck's diamonds and clubs have their own,
// and the dark scheme lighter ones of all suits.
QString suitPicture(const Card &card, bool fourColor, bool dark)
{
    static const char *const suits[] = {"clubs", "diamonds", "hearts", "spades"}; // by Card::Suit
    QString name = QLatin1String(suits[card.suitIndex()]);
    if (fourColor && (card.suitIndex() == Card::Clubs || card.suitIndex() == Card::Diamonds))
        name += QLatin1Char('4');
    if (dark)
        name += QLatin1String("-dark");
    return QStringLiteral("<img src=\"://images/cards/%1.png\"/>").arg(name);
}

// Each card as a space, its rank letter and its suit picture (none for an unknown card).
ViewLastHandWidget::Row cardParts(const QList<Card *> &cards, bool fourColor, bool dark)
{
    ViewLastHandWidget::Row parts;
    for (const Card *card : cards) {
        if (!card)
            continue;
        parts << QStringLiteral(" ") << card->rankTextTr();
        if (card->isKnown())
            parts << suitPicture(*card, fourColor, dark);
    }
    return parts;
}

// "B <b>raises</b> $3": the street words the move, since whether a raise reads "bets" depends on
// what came before it on that street.
QString actionText(const PokerRound &street, const BettingAction &action)
{
    QString text = QStringLiteral("<b>%1</b>").arg(street.moveText(&action, true));
    if (action.move() != MoveCode::Fold && !action.isCheck())
        text += QLatin1Char(' ') + Conversions::moneyText(action.amount(), street.hand()->currency());
    return ViewLastHandWidget::tr("%1 %2").arg(nameOf(action.player()), text);
}

} // namespace

ViewLastHandWidget::ViewLastHandWidget(const PokerHand &hand, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("PokerBrivel 4"));
    GuiUtils::useGlobalStyleSheet(this);
    // A short hand would otherwise squeeze the header's title against the logo.
    setMinimumWidth(400);

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("lastHandHeader"));
    header->setFixedHeight(44);
    auto *title = new QLabel(tr("Last hand"), header);
    title->setObjectName(QStringLiteral("lastHandTitle"));
    // The colour picture is drawn at twice its size, for screens of high density; on the dark
    // header the logo is the white drawing of the top bar.
    const bool dark = SingletonOptions::instance()->isDarkMode();
    auto *logo = new QLabel(dark ? QStringLiteral("<img src=\"://images/pokerbrivel_logo_white.svg\" width=\"121\" "
                                                  "height=\"18\"/>")
                                 : QStringLiteral("<img src=\"://images/pokerbrivel-logo-color.png\" width=\"121\" "
                                                  "height=\"18\"/>"),
                            header);
    logo->setFixedSize(121, 18);
    auto *close = new QPushButton(header);
    close->setObjectName(QStringLiteral("lastHandClose"));
    close->setIcon(QIcon(QStringLiteral("://images/close.png")));
    close->setCursor(Qt::PointingHandCursor);
    close->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    QBoxLayout *headerRow = GuiUtils::horizontalLayout();
    headerRow->addSpacing(20);
    headerRow->addWidget(title);
    headerRow->addWidget(logo);
    headerRow->addSpacing(20);
    headerRow->addWidget(close);
    headerRow->addSpacing(20);
    header->setLayout(headerRow);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("lastHandBody"));
    QBoxLayout *lines = GuiUtils::verticalLayout();
    lines->setContentsMargins(0, 15, 0, 15);
    const QVector<Group> groups = history(hand);
    for (const Group &group : groups) {
        if (lines->count() > 0)
            lines->addSpacing(10);
        for (const Row &row : group) {
            QBoxLayout *line = GuiUtils::horizontalLayout();
            line->addSpacing(20);
            for (const QString &part : row)
                line->addWidget(new QLabel(part, body));
            line->addStretch();
            line->addSpacing(40);
            lines->addLayout(line);
        }
    }
    body->setLayout(lines);

    // A long hand at a full table is taller than some screens: the history scrolls.
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().height() * 4 / 5 : 800;
    scroll->setMinimumHeight(qMin(body->sizeHint().height(), available - header->sizeHint().height()));

    QBoxLayout *page = GuiUtils::verticalLayout();
    page->addWidget(header);
    page->addWidget(scroll);
    setLayout(page);
}

QVector<ViewLastHandWidget::Group> ViewLastHandWidget::history(const PokerHand &hand)
{
    const bool fourColor = SingletonOptions::instance()->isFourColorDeck();
    const bool dark = SingletonOptions::instance()->isDarkMode();
    const auto cardsOf = [fourColor, dark](const QList<Card *> &cards) { return cardParts(cards, fourColor, dark); };
    const auto money = [&hand](qint64 amount) { return Conversions::moneyText(amount, hand.currency()); };
    QVector<Group> groups;

    Row stakes{tr("SmallBlind: %1 | BigBlind: %2").arg(money(hand.smallStake()), money(hand.bigStake()))};
    if (hand.ante() > 0)
        stakes << tr(" | Ante: %1").arg(money(hand.ante()));
    groups.append(Group{Row{tr("GameId: %1").arg(hand.handId())}, stakes});

    Group seats;
    for (int i = 0; i < hand.seats().size(); ++i) {
        const PokerPlayer *player = hand.seats().at(i);
        if (!player)
            continue;
        Row row{tr("<b>Seat %1</b> %2 %3").arg(QString::number(i + 1), nameOf(player), money(player->stake()))};
        if (player == hand.button())
            row << QStringLiteral(" ") << tr("<b>(dealer)</b>");
        seats.append(row);
    }
    groups.append(seats);

    Group forcedBets;
    for (const AnteAction *ante : hand.antes())
        forcedBets.append(Row{tr("<b>Ante:</b> %1 %2").arg(nameOf(ante->player()), money(ante->amount()))});
    for (const BlindAction *blind : hand.blinds()) {
        if (blind->blindType() == BlindAction::Extra)
            continue;
        const QString text = blind->blindType() == BlindAction::Small ? tr("<b>SmallBlind:</b> %1 %2")
                                                                      : tr("<b>BigBlind:</b> %1 %2");
        forcedBets.append(Row{text.arg(nameOf(blind->player()), money(blind->amount()))});
    }
    if (!forcedBets.isEmpty())
        groups.append(forcedBets);

    if (const PokerPlayer *hero = hand.heroPlayer())
        groups.append(Group{Row{tr("Dealt cards to "), hero->name()} + cardsOf(hand.holeCards(hero))});

    QList<Card *> board;
    for (int s = PokerRound::PreflopStreet; s <= PokerRound::RiverStreet; ++s) {
        const PokerRound *street = hand.street(s);
        if (!street)
            continue;
        street->boardCardsInto(board);
        Group group{Row{tr(StreetTitles[s])} + cardsOf(board)};
        for (const BettingAction *action : street->bettingActions())
            group.append(Row{actionText(*street, *action)});
        groups.append(group);
    }

    // A winner who showed down has his winnings added to the line of his cards.
    Group result;
    QHash<const PokerPlayer *, int> shownRow;
    if (const ShowDown *showDown = hand.showDown()) {
        for (const PlayerRank *rank : showDown->ranks()) {
            const PokerPlayer *player = rank->player();
            shownRow.insert(player, result.size());
            result.append(Row{tr("%1 <b>shows</b>").arg(nameOf(player))} + cardsOf(hand.holeCards(player)));
        }
    }
    if (const Winners *winners = hand.winners()) {
        for (const PokerPlayer *player : hand.seats()) {
            const qint64 won = player ? winners->winningsOf(player) : 0;
            if (won <= 0)
                continue;
            const int row = shownRow.value(player, -1);
            if (row >= 0)
                result[row] << QStringLiteral(" ") << tr("and <b>won</b> %1").arg(money(won));
            else
                result.append(Row{tr("%1 <b>won</b> %2").arg(nameOf(player), money(won))});
        }
    }
    if (!result.isEmpty())
        groups.append(result);
    return groups;
}
