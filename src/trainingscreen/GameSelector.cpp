#include "GameSelector.h"

#include "DebugLog.h"
#include "GuiUtils.h"
#include "HelpWindow.h"
#include "Options.h"
#include "PokerMainWindow.h"
#include "PokerUtils.h"
#include "RangeCardSelector.h"
#include "SessionManager.h"
#include "SingletonOptions.h"
#include "SocketConnection.h"
#include "UserMessage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The usage notification of starting each game mode.
constexpr int GameStartedNotification = 5220;
constexpr int MaxOpenTables = 1;

QString playersKey(int mode)
{
    static const char *const keys[] = {"PlayersFreezeout", "PlayersRing", "PlayersCustom"};
    return QLatin1String(keys[mode]);
}

QString buyInKey(int mode)
{
    static const char *const keys[] = {"StartingAmountFreezeout", "StartingAmountRing", "StartingAmountCustom"};
    return QLatin1String(keys[mode]);
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// --- the range button ------------------------------------------------------------------------

CardRangelButton::CardRangelButton(QWidget *parent)
    : QPushButton(tr("EDIT YOUR RANGE"), parent)
{
    // The style sheet gives the colours of the cards and the text, in each mode.
    setObjectName(QStringLiteral("editRange"));
    setCursor(Qt::PointingHandCursor);
}

QSize CardRangelButton::sizeHint() const
{
    QFont font(QStringLiteral("Montserrat"), 10);
    return QSize(QFontMetrics(font).horizontalAdvance(text()) + 46, 30);
}

void CardRangelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(151, 151, 151));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setPen(QColor(76, 187, 23));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawRoundedRect(QRectF(10, (height() - 16) / 2 + 3, 13, 13), 2, 2);
    painter.drawRoundedRect(QRectF(13, (height() - 18) / 2, 13, 13), 2, 2);
    painter.setFont(QFont(QStringLiteral("Montserrat"), 10));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(26, 0, width() - 26, height()), Qt::AlignCenter, text());
}

// --- the selector ----------------------------------------------------------------------------

GameSelector::GameSelector(QWidget *parent)
    : QFrame(parent),
      m_options(new Options(this)),
      m_pages(GuiUtils::stackedLayout())
{
    setObjectName(QStringLiteral("gameSelector"));
    setFixedWidth(300);
    GuiUtils::useGlobalStyleSheet(this);
    m_pages->addWidget(buildChoicePage());
    m_pages->addWidget(buildFreezeoutPage());
    m_pages->addWidget(buildCashPage());
    m_pages->addWidget(buildCustomPage());
    setLayout(m_pages);
}

int GameSelector::currentPage() const
{
    return m_pages->currentIndex();
}

QWidget *GameSelector::buildChoicePage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *strip = new QWidget(page);
    strip->setObjectName(QStringLiteral("selectorStrip"));
    strip->setFixedHeight(54);
    auto *rule = new QWidget(page);
    rule->setObjectName(QStringLiteral("selectorRule"));
    rule->setFixedHeight(1);
    layout->addWidget(strip);
    layout->addWidget(rule);
    layout->addSpacing(43);

    auto label = [page](const QString &text, int points) {
        auto *title = new QLabel(text, page);
        title->setObjectName(QStringLiteral("selectorHeading"));
        QFont font(QStringLiteral("Montserrat"), points);
        font.setWeight(QFont::Bold);
        title->setFont(font);
        title->setWordWrap(true);
        title->setMaximumWidth(300);
        title->setAlignment(Qt::AlignCenter);
        return title;
    };
    layout->addWidget(label(tr("POKERBRIVEL\nTRAINING"), 16));
    layout->addSpacing(18);
    layout->addWidget(label(tr("How do you want to train?"), 13));
    layout->addSpacing(56);

    const QStringList names{tr("FREEZEOUT"), tr("CASH GAME"), tr("CUSTOM")};
    for (int mode = 0; mode < 3; ++mode) {
        auto *button = new QPushButton(names.at(mode), page);
        button->setObjectName(QStringLiteral("btn_training"));
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedWidth(210);
        button->setProperty("gameMode", mode);
        connect(button, &QPushButton::clicked, this, &GameSelector::btnTrainClicked);
        m_gameButtons[mode] = button;
        layout->addLayout(GuiUtils::horizontalLayout(button));
        layout->addSpacing(mode < 2 ? 18 : 19);
    }
    layout->addStretch();
    auto *learn = new QPushButton(tr("Learn more"), page);
    learn->setObjectName(QStringLiteral("btn_learn"));
    learn->setFlat(true);
    learn->setCursor(Qt::PointingHandCursor);
    connect(learn, &QPushButton::clicked, this, &GameSelector::help_clicked);
    layout->addLayout(GuiUtils::horizontalLayout(learn));
    layout->addSpacing(20);
    return page;
}

QBoxLayout *GameSelector::pageWithHeader(QWidget *page, const QString &title)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QBoxLayout *header = GuiUtils::horizontalLayout();
    auto *back = new QPushButton(page);
    back->setObjectName(QStringLiteral("header_button"));
    back->setProperty("headerIcon", QStringLiteral("back")); // the style sheet draws it in each mode
    back->setFixedWidth(50);
    back->setCursor(Qt::PointingHandCursor);
    auto *name = new QPushButton(title, page);
    name->setObjectName(QStringLiteral("selectorTitle"));
    name->setFixedHeight(50);
    auto *help = new QPushButton(page);
    help->setObjectName(QStringLiteral("header_button"));
    help->setProperty("headerIcon", QStringLiteral("help"));
    help->setToolTip(tr("Help"));
    help->setCursor(Qt::PointingHandCursor);
    connect(back, &QPushButton::clicked, this, &GameSelector::backClicked);
    connect(name, &QPushButton::clicked, this, &GameSelector::backClicked);
    connect(help, &QPushButton::clicked, this, &GameSelector::help_clicked);
    header->addWidget(back);
    header->addWidget(name, 1);
    header->addWidget(help);
    layout->addLayout(header);
    layout->addSpacing(33);
    return layout;
}

void GameSelector::endPage(QBoxLayout *layout, int mode)
{
    layout->addStretch();
    auto *start = new QPushButton(tr("START"), layout->parentWidget());
    start->setObjectName(QStringLiteral("btn_start"));
    start->setCursor(Qt::PointingHandCursor);
    connect(start, &QPushButton::clicked, this, &GameSelector::start_clicked);
    m_start[mode] = start;
    layout->addLayout(GuiUtils::horizontalLayout(start));
    layout->addSpacing(32);
}

void GameSelector::addRow(QBoxLayout *layout, QWidget *parent, const QString &label, QWidget *control)
{
    QBoxLayout *row = GuiUtils::horizontalLayout();
    row->addSpacing(15);
    if (label.isEmpty()) {
        row->addStretch();
    } else {
        auto *text = new QLabel(label, parent);
        text->setObjectName(QStringLiteral("standard_label"));
        text->setWordWrap(true); // a long label shares the row with a 140-wide control
        row->addWidget(text, 1);
    }
    row->addWidget(control);
    row->addSpacing(15);
    // Rows are 20 apart; a row after an explicit gap (under the header, say) keeps that gap.
    QLayoutItem *last = layout->count() > 0 ? layout->itemAt(layout->count() - 1) : nullptr;
    if (last && !last->spacerItem())
        layout->addSpacing(20);
    layout->addLayout(row);
}

QSpinBox *GameSelector::playersSpinBox(QWidget *parent, const QString &key)
{
    auto *box = new QSpinBox(parent);
    box->setRange(2, 10);
    box->setFixedSize(87, 30);
    box->setAlignment(Qt::AlignCenter);
    // A typed number counts as the arrows do; one out of range becomes the nearest allowed.
    box->setFocusPolicy(Qt::StrongFocus);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    box->setValue(qMax(2, m_options->intValue(key))); // a damaged setting below 2 shows as 2
    return box;
}

QComboBox *GameSelector::comboBox(QWidget *parent, const QStringList &items, int index)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("selector_combo"));
    box->setFixedSize(140, 30);
    box->addItems(items);
    box->setCurrentIndex(qBound(0, index, items.size() - 1));
    return box;
}

QCheckBox *GameSelector::checkBox(const QString &text, QWidget *parent, bool checked)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QStringLiteral("checkbox"));
    box->setLayoutDirection(Qt::RightToLeft);
    box->setChecked(checked);
    return box;
}

QWidget *GameSelector::buildFreezeoutPage()
{
    auto *page = new QWidget(this);
    QBoxLayout *layout = pageWithHeader(page, tr("FREEZEOUT"));
    m_players[0] = playersSpinBox(page, playersKey(0));
    addRow(layout, page, tr("Players"), m_players[0]);
    m_buyIn[0] = comboBox(page, PokerUtils::buyInTexts(), m_options->intValue(buyInKey(0)));
    addRow(layout, page, tr("Starting Chips"), m_buyIn[0]);
    m_freezeoutAnte = checkBox(tr("Ante"), page, m_options->boolValue(QStringLiteral("AnteFreezout")));
    addRow(layout, page, QString(), m_freezeoutAnte);
    layout->addSpacing(43);

    m_speeds = new QButtonGroup(this);
    const QStringList speeds{tr("Turbo"), tr("Standard"), tr("Slow")};
    const int checkedSpeed = m_options->intValue(QStringLiteral("FreezoutSpeed"));
    for (int id = 0; id < speeds.size(); ++id) {
        auto *radio = new QRadioButton(speeds.at(id), page);
        radio->setObjectName(QStringLiteral("speed"));
        radio->setLayoutDirection(Qt::RightToLeft);
        radio->setChecked(id == checkedSpeed);
        m_speeds->addButton(radio, id);
        QBoxLayout *row = GuiUtils::horizontalLayout();
        row->addSpacing(15);
        if (id == 0) {
            auto *label = new QLabel(tr("Blinds Change Speed"), page);
            label->setObjectName(QStringLiteral("standard_label"));
            row->addWidget(label);
        }
        row->addStretch();
        row->addWidget(radio);
        row->addSpacing(15);
        layout->addLayout(row);
        layout->addSpacing(10);
    }
    endPage(layout, 0);
    return page;
}

QWidget *GameSelector::buildCashPage()
{
    auto *page = new QWidget(this);
    QBoxLayout *layout = pageWithHeader(page, tr("CASH GAME"));
    m_players[1] = playersSpinBox(page, playersKey(1));
    addRow(layout, page, tr("Players"), m_players[1]);
    m_cashNoRake = checkBox(tr("No Rake"), page, m_options->boolValue(QStringLiteral("NoRakeCash")));
    addRow(layout, page, QString(), m_cashNoRake);
    const int currency = SingletonOptions::instance()->mainCurrencyId();
    const int stake = m_options->intValue(QStringLiteral("StakeRing"));
    m_cashBlinds = comboBox(page, PokerUtils::stakeTexts(currency), stake);
    addRow(layout, page, tr("Blinds"), m_cashBlinds);
    m_buyIn[1] = comboBox(page, PokerUtils::buyInTexts(), m_options->intValue(buyInKey(1)));
    addRow(layout, page, tr("Buy-in"), m_buyIn[1]);
    m_cap = checkBox(tr("CAP table"), page, m_options->boolValue(QStringLiteral("CapSetting")));
    addRow(layout, page, QString(), m_cap);
    m_cashAnte = comboBox(page, PokerUtils::anteTexts(m_cashBlinds->currentIndex(), currency),
                          m_options->intValue(QStringLiteral("AnteRing")));
    addRow(layout, page, tr("Ante"), m_cashAnte);
    QStringList thresholds;
    for (int percent : SessionManager::RebuyThresholds)
        thresholds << tr("%1%").arg(percent);
    m_threshold = comboBox(page, thresholds, m_options->intValue(QStringLiteral("ThreShold")));
    addRow(layout, page, tr("Auto-rebuy to max threshold"), m_threshold);
    connect(m_cashBlinds, qOverload<int>(&QComboBox::currentIndexChanged), this, &GameSelector::stakeChanged);
    endPage(layout, 1);
    return page;
}

QWidget *GameSelector::buildCustomPage()
{
    auto *page = new QWidget(this);
    QBoxLayout *layout = pageWithHeader(page, tr("CUSTOM"));
    m_players[2] = playersSpinBox(page, playersKey(2));
    addRow(layout, page, tr("Players"), m_players[2]);
    layout->addSpacing(39);
    layout->addLayout(GuiUtils::horizontalLayout(buildSeatPicker()));
    layout->addSpacing(38);
    m_openRaise =
        checkBox(tr("Open Raise situations only"), page, m_options->boolValue(QStringLiteral("OpenRaiseCustom")));
    addRow(layout, page, QString(), m_openRaise);
    m_customNoRake = checkBox(tr("No Rake"), page, m_options->boolValue(QStringLiteral("NoRakeCustom")));
    addRow(layout, page, QString(), m_customNoRake);
    auto *range = new CardRangelButton(page);
    range->setFixedSize(168, 30);
    connect(range, &QPushButton::clicked, this, &GameSelector::rangeCardClicked);
    addRow(layout, page, QString(), range);
    layout->addSpacing(5);
    m_rangeLabel = new QLabel(page);
    m_rangeLabel->setObjectName(QStringLiteral("rangeSummary"));
    QBoxLayout *rangeRow = GuiUtils::horizontalLayout();
    rangeRow->addStretch();
    rangeRow->addWidget(m_rangeLabel);
    rangeRow->addSpacing(15);
    layout->addLayout(rangeRow);
    const int currency = SingletonOptions::instance()->mainCurrencyId();
    m_customBlinds =
        comboBox(page, PokerUtils::stakeTexts(currency), m_options->intValue(QStringLiteral("StakeCustom")));
    addRow(layout, page, tr("Blinds"), m_customBlinds);
    m_buyIn[2] = comboBox(page, PokerUtils::buyInTexts(), m_options->intValue(buyInKey(2)));
    addRow(layout, page, tr("Buy-in"), m_buyIn[2]);
    m_customAnte = comboBox(page, PokerUtils::anteTexts(m_customBlinds->currentIndex(), currency),
                            m_options->intValue(QStringLiteral("AnteCustom")));
    addRow(layout, page, tr("Ante"), m_customAnte);
    connect(m_customBlinds, qOverload<int>(&QComboBox::currentIndexChanged), this, &GameSelector::stakeChanged);
    connect(m_players[2], qOverload<int>(&QSpinBox::valueChanged), this, &GameSelector::setPlayers);
    endPage(layout, 2);

    setPlayers(m_players[2]->value());
    if (QAbstractButton *seat = m_seats->button(m_options->intValue(QStringLiteral("MyFixedPositionCustom"))))
        seat->setChecked(true);
    applyOpenRaiseRule();
    showRangeText();
    return page;
}

QWidget *GameSelector::buildSeatPicker()
{
    auto *picker = new QWidget(this);
    picker->setObjectName(QStringLiteral("position_widget"));
    picker->setFixedSize(212, 101);
    auto *table = new QLabel(tr("Pick your seat"), picker);
    table->setObjectName(QStringLiteral("table_picker"));
    table->setAlignment(Qt::AlignCenter);
    table->setGeometry(10, 10, 166, 80);
    m_seats = new QButtonGroup(this);
    static const QPoint places[] = {{139, 6}, {164, 41}, {139, 75}, {97, 81}, {58, 81},
                                    {19, 75}, {0, 41},   {19, 6},   {58, 0},  {97, 0}};
    for (int id = 0; id < 10; ++id) {
        auto *seat = new QRadioButton(picker);
        seat->setObjectName(QStringLiteral("radiobtn"));
        seat->move(places[id]);
        seat->setCursor(Qt::PointingHandCursor);
        m_seats->addButton(seat, id);
        connect(seat, &QRadioButton::clicked, this, &GameSelector::seatclicked);
    }
    m_seats->button(0)->setChecked(true);
    static const QSize labelSizes[] = {{40, 20}, {35, 20}, {35, 20}};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(picker);
        label->setObjectName(QStringLiteral("standard_label"));
        const QPoint seat = places[i];
        label->setGeometry(QRect(QPoint(seat.x() + 23, seat.y()), labelSizes[i]));
        m_seatLabels[i] = label;
    }
    return picker;
}

void GameSelector::btnTrainClicked()
{
    m_mode = sender() ? sender()->property("gameMode").toInt() : m_mode;
    m_pages->setCurrentIndex(m_mode + 1);
}

void GameSelector::backClicked()
{
    m_pages->setCurrentIndex(ChoicePage);
}

void GameSelector::help_clicked()
{
    HelpWindow::showPage(HelpWindow::Training, this);
}

void GameSelector::refillAnte(QComboBox *ante, int stakeIndex)
{
    ante->clear();
    ante->addItems(PokerUtils::anteTexts(stakeIndex, SingletonOptions::instance()->mainCurrencyId()));
    ante->setCurrentIndex(0);
}

void GameSelector::stakeChanged(int index)
{
    if (m_mode == 1)
        refillAnte(m_cashAnte, index);
    else if (m_mode == 2)
        refillAnte(m_customAnte, index);
}

void GameSelector::setPlayers(int players)
{
    for (int id = 0; id < 10; ++id)
        m_seats->button(id)->setVisible(id < players);
    const QStringList labels = players < 3 ? QStringList{tr("D+SB"), tr("BB"), QString()}
                                           : QStringList{tr("D"), tr("SB"), tr("BB")};
    for (int i = 0; i < 3; ++i)
        m_seatLabels[i]->setText(labels.at(i));
    m_seats->button(0)->setChecked(true);
    applyOpenRaiseRule();
}

void GameSelector::seatclicked(bool)
{
    applyOpenRaiseRule();
}

void GameSelector::applyOpenRaiseRule()
{
    // Nobody can open the pot to the big blind: there is nothing left to open.
    const int seat = m_seats->checkedId();
    const bool bigBlind = seat == (m_players[2]->value() < 3 ? 1 : 2);
    if (bigBlind)
        m_openRaise->setChecked(false);
    m_openRaise->setEnabled(!bigBlind);
}

void GameSelector::rangeCardClicked()
{
    RangeCardSelector dialog(this);
    dialog.exec();
    showRangeText();
}

void GameSelector::showRangeText()
{
    const QStringList cells = m_options->value(QStringLiteral("RangeCardsCustom")).split(QLatin1Char(';'));
    const bool full = cells.size() == 169 || cells.first() == QLatin1String("-1");
    m_rangeLabel->setText(full ? tr("Full Range") : tr("Custom"));
}

void GameSelector::storeSettings()
{
    auto store = [this](const QString &key, int value) { m_options->setValue(key, QString::number(value)); };
    auto storeFlag = [this](const QString &key, bool on) { m_options->setValue(key, flag(on)); };
    store(playersKey(m_mode), m_players[m_mode]->value());
    store(buyInKey(m_mode), m_buyIn[m_mode]->currentIndex());
    switch (m_mode) {
    case 0:
        store(QStringLiteral("FreezoutSpeed"), m_speeds->checkedId());
        storeFlag(QStringLiteral("AnteFreezout"), m_freezeoutAnte->isChecked());
        break;
    case 1:
        store(QStringLiteral("StakeRing"), m_cashBlinds->currentIndex());
        storeFlag(QStringLiteral("CapSetting"), m_cap->isChecked());
        store(QStringLiteral("AnteRing"), m_cashAnte->currentIndex());
        store(QStringLiteral("ThreShold"), m_threshold->currentIndex());
        storeFlag(QStringLiteral("NoRakeCash"), m_cashNoRake->isChecked());
        break;
    default:
        store(QStringLiteral("MyFixedPositionCustom"), m_seats->checkedId());
        storeFlag(QStringLiteral("NoRakeCustom"), m_customNoRake->isChecked());
        storeFlag(QStringLiteral("OpenRaiseCustom"), m_openRaise->isChecked());
        store(QStringLiteral("StakeCustom"), m_customBlinds->currentIndex());
        store(QStringLiteral("AnteCustom"), m_customAnte->currentIndex());
        break;
    }
}

void GameSelector::start_clicked()
{
    m_windows.removeAll(nullptr);
    if (m_windows.size() >= MaxOpenTables) {
        UserMessage box;
        box.text = tr("You can only play %1 tables at the same time.").arg(MaxOpenTables);
        UserMessages::ask(box);
        return;
    }
    GuiUtils::setBusy(true); // until the table has drawn its first hand
    SocketConnection::instance()->sendServiceMessage(GameStartedNotification + m_mode);
    storeSettings();
    auto *window = new PokerMainWindow(m_mode);
    emit gameReadyEvent(window);
    m_windows.append(window);
    debugLog(QStringLiteral("Windows open: %1").arg(m_windows.size()));
    connect(window, &PokerMainWindow::exitGame, this, &GameSelector::decreaseTableCount);
}

void GameSelector::decreaseTableCount()
{
    m_windows.removeAll(qobject_cast<PokerMainWindow *>(sender()));
    m_windows.removeAll(nullptr);
    debugLog(QStringLiteral("Tables count: %1").arg(m_windows.size()));
}

bool GameSelector::closeTable()
{
    const QList<QPointer<PokerMainWindow>> windows = m_windows;
    for (const QPointer<PokerMainWindow> &window : windows) {
        if (window && !window->askEndSession())
            return false;
    }
    return true;
}

bool GameSelector::confirmClose()
{
    UserMessage box;
    box.icon = QMessageBox::Question;
    box.text = tr("You still have some tables opened. Are you sure you want to close them?");
    box.buttons = {{tr("YES"), QMessageBox::YesRole}, {tr("NO"), QMessageBox::NoRole}};
    return UserMessages::ask(box) == 0;
}
