#include "PokerMainWindow.h"

#include "Conversions.h"
#include "CustomManager.h"
#include "FreezeoutManager.h"
#include "GuiUtils.h"
#include "Options.h"
#include "PokerWindow.h"
#include "SingletonOptions.h"
#include "TipsWidget.h"
#include "TripletEvaluationWindow.h"
#include "UserMessage.h"
#include "ViewLastHandWidget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString LiveAdviceKey = QStringLiteral("LiveAdvice");
const QString LiveAdviceLevelKey = QStringLiteral("LiveAdviceLevel");

QLabel *line(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("line"));
    label->setFixedHeight(1);
    return label;
}

} // namespace

PokerMainWindow::PokerMainWindow(int gameMode, QWidget *parent)
    : SessionView(parent),
      m_options(new Options(this)),
      m_gameMode(gameMode)
{
    setAttribute(Qt::WA_DeleteOnClose);
    GuiUtils::useGlobalStyleSheet(this);
    m_panel = new TripletEvaluationWindow(m_options, this);
    m_table = new PokerWindow(this); // finds this window's settings as its own
    connect(m_table, &PokerWindow::copyScenario, this, &PokerMainWindow::copyScenario);

    QBoxLayout *columns = GuiUtils::horizontalLayout();
    columns->addWidget(buildColumn());
    m_topStrip = new QWidget(this);
    m_topStrip->setFixedHeight(25);
    QBoxLayout *tableColumn = GuiUtils::verticalLayout();
    tableColumn->addWidget(m_topStrip);
    tableColumn->addWidget(m_table, 1);
    columns->addLayout(tableColumn, 1);
    setLayout(columns);
    darkModeChanged(SingletonOptions::instance()->isDarkMode());
    m_table->init(true);

    switch (gameMode) {
    case Freezeout: m_session = new FreezeoutManager(m_table, m_panel, m_options, this, this); break;
    case Cash: m_session = new SessionManager(m_table, m_panel, m_options, this, this); break;
    case Custom: m_session = new CustomManager(m_table, m_panel, m_options, this, this); break;
    default: break;
    }
    displayMoneyScore(0);
    if (!m_session)
        return;
    connect(m_session, &SessionManager::updateSessionTitle, this, &PokerMainWindow::updateSessionTitle);
    connect(m_session, &SessionManager::lastHandKept, this, &PokerMainWindow::keepLastHand);
    m_session->updateTitle();
    m_session->startSession();
    m_session->requestNextHand();
}

QWidget *PokerMainWindow::buildColumn()
{
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("leftbox"));
    column->setFixedWidth(300);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 11, 0, 0);
    layout->setSpacing(0);

    m_title = new QLabel(column);
    m_title->setObjectName(QStringLiteral("sessionTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addSpacing(11);
    auto *exit = GuiUtils::greenButton(tr("END SESSION"), column);
    exit->setObjectName(QStringLiteral("exit"));
    exit->setFixedSize(167, 30);
    exit->setCursor(Qt::PointingHandCursor);
    connect(exit, &QPushButton::clicked, this, &PokerMainWindow::confirmClose);
    layout->addLayout(GuiUtils::horizontalLayout(exit));
    layout->addSpacing(11);
    layout->addWidget(line(column));
    layout->addSpacing(11);

    QBoxLayout *scoreRow = GuiUtils::horizontalLayout();
    m_score = new QLabel(column);
    m_score->setObjectName(QStringLiteral("blunderDescLbl"));
    m_hands = new QLabel(column);
    m_hands->setObjectName(QStringLiteral("blunderDescLbl"));
    m_lastHandButton = new QPushButton(tr("Last Hand"), column);
    m_lastHandButton->setObjectName(QStringLiteral("viewLastHand"));
    m_lastHandButton->setCursor(Qt::PointingHandCursor);
    m_lastHandButton->setEnabled(false);
    connect(m_lastHandButton, &QPushButton::clicked, this, &PokerMainWindow::viewLastHand);
    auto *scoreColumn = new QVBoxLayout;
    scoreColumn->addWidget(m_score);
    scoreColumn->addWidget(m_hands);
    scoreRow->addSpacing(15);
    scoreRow->addLayout(scoreColumn);
    scoreRow->addSpacing(15);
    scoreRow->addWidget(m_lastHandButton);
    scoreRow->addStretch();
    layout->addLayout(scoreRow);
    layout->addSpacing(11);
    layout->addWidget(line(column));
    layout->addSpacing(11);

    QBoxLayout *adviceRow = GuiUtils::horizontalLayout();
    auto *adviceTitle = new QLabel(tr("LIVE ADVICE"), column);
    adviceTitle->setObjectName(QStringLiteral("preEvalTitle"));
    m_liveAdvice = new QPushButton(column);
    m_liveAdvice->setObjectName(QStringLiteral("liveadvicetgl"));
    m_liveAdvice->setCheckable(true);
    m_liveAdvice->setFixedSize(54, 20);
    m_liveAdvice->setCursor(Qt::PointingHandCursor);
    adviceRow->addSpacing(15);
    adviceRow->addWidget(adviceTitle);
    adviceRow->addStretch();
    adviceRow->addWidget(m_liveAdvice);
    adviceRow->addSpacing(15);
    layout->addLayout(adviceRow);
    layout->addSpacing(10);

    m_levels = new QButtonGroup(this);
    const QStringList names{tr("Always on"), tr("On demand"), tr("Errors"), tr("Blunders only")};
    const int checkedLevel = m_options->intValue(LiveAdviceLevelKey);
    for (int id = 0; id < names.size(); ++id) {
        auto *radio = new QRadioButton(names.at(id), column);
        radio->setObjectName(QStringLiteral("adviceradio"));
        radio->setCursor(Qt::PointingHandCursor);
        radio->setChecked(id == checkedLevel);
        m_levels->addButton(radio, id);
        QBoxLayout *row = GuiUtils::horizontalLayout();
        row->addSpacing(15);
        row->addWidget(radio);
        layout->addLayout(row);
        layout->addSpacing(5);
    }
    layout->addSpacing(5);
    layout->addStretch();
    layout->addWidget(m_panel);

    connect(m_liveAdvice, &QPushButton::clicked, this, &PokerMainWindow::liveadvicetoggleclick);
    connect(m_levels, &QButtonGroup::idClicked, this, &PokerMainWindow::liveadviceLevelClick);
    connect(SingletonOptions::instance(), &SingletonOptions::useDarkModeChanged, this,
            &PokerMainWindow::darkModeChanged);

    liveadvicetoggleclick(m_options->boolValue(LiveAdviceKey));
    m_options->setValue(LiveAdviceLevelKey, QString::number(qMax(0, m_levels->checkedId())));
    return column;
}

void PokerMainWindow::updateTipsVisibility()
{
    // Tips explain verdicts, which only the levels that judge moves ("Errors", "Blunders only") give.
    m_table->tips()->setVisible(m_liveAdvice->isChecked() && m_options->intValue(LiveAdviceLevelKey) > 1);
}

void PokerMainWindow::liveadvicetoggleclick(bool checked)
{
    m_panel->clear();
    m_liveAdvice->setChecked(checked);
    m_liveAdvice->setText(checked ? tr("ON") : tr("OFF"));
    for (QAbstractButton *radio : m_levels->buttons())
        radio->setVisible(checked);
    m_panel->setVisible(checked);
    m_options->setValue(LiveAdviceKey, checked ? QStringLiteral("1") : QStringLiteral("0"));
    updateTipsVisibility();
}

void PokerMainWindow::liveadviceLevelClick(int id)
{
    // Cleared first: the panel shows what the new level shows of the decision at hand.
    m_panel->clear();
    m_options->setValue(LiveAdviceLevelKey, QString::number(id));
    updateTipsVisibility();
}

bool PokerMainWindow::askEndSession(bool withSummary)
{
    UserMessage box;
    box.icon = QMessageBox::Question;
    box.text = tr("Do you really want to end this session?");
    box.buttons = {{tr("YES"), QMessageBox::YesRole}, {tr("CANCEL"), QMessageBox::RejectRole}};
    if (UserMessages::ask(box) != 0)
        return false;
    if (withSummary && m_session) {
        UserMessage summary;
        summary.icon = QMessageBox::Information;
        summary.text = sessionSummary();
        UserMessages::ask(summary);
    }
    emit exitGame();
    return true;
}

QString PokerMainWindow::sessionSummary() const
{
    const qint64 score = m_session->score();
    const QString result = m_gameMode == Freezeout ? FreezeoutManager::chipsResultText(score) : scoreText(score);
    const EvaluationWindow::Verdicts &verdicts = m_panel->verdicts();
    return tr("<b>Session summary</b>\nHands played: %1\nResult: %2\nDecisions judged: %3\nErrors: %4\n"
              "Blunders: %5")
        .arg(Conversions::integerText(m_session->handsPlayed()), result, Conversions::integerText(verdicts.judged),
             Conversions::integerText(verdicts.errors), Conversions::integerText(verdicts.blunders));
}

void PokerMainWindow::confirmClose(bool)
{
    askEndSession(true);
}

void PokerMainWindow::updateSessionTitle(const QString &text)
{
    m_title->setText(QStringLiteral("<p style=\"line-height:1.3\">%1</p>").arg(text));
}

void PokerMainWindow::darkModeChanged(bool dark)
{
    m_topStrip->setStyleSheet(dark ? QStringLiteral("QWidget { background-color : #34373c; }")
                                   : QStringLiteral("QWidget { background-color : #eaeaea; }"));
}

QString PokerMainWindow::scoreText(qint64 amount) const
{
    return m_gameMode == Freezeout ? tr("n/a")
                                   : Conversions::moneyText(amount, SingletonOptions::instance()->mainCurrencyId());
}

void PokerMainWindow::displayMoneyScore(qint64 amount)
{
    m_score->setText(tr("This session's score: %1").arg(scoreText(amount)));
}

void PokerMainWindow::displayHandsPlayed(int hands)
{
    m_hands->setText(tr("Hands played: %1").arg(Conversions::integerText(hands)));
}

void PokerMainWindow::newHand(PokerHand *, bool, bool)
{
    m_lastHandButton->setEnabled(!m_lastHandText.isEmpty());
}

void PokerMainWindow::keepLastHand(const QString &text, PokerHand *hand)
{
    m_lastHandText = text;
    m_lastHand = hand;
    m_lastHandButton->setEnabled(true);
}

void PokerMainWindow::viewLastHand()
{
    if (!m_lastHand)
        return;
    auto *viewer = new ViewLastHandWidget(*m_lastHand, QApplication::activeWindow());
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
}

void PokerMainWindow::forceClose()
{
}

void PokerMainWindow::hideEvent(QHideEvent *event)
{
    emit onHide();
    QWidget::hideEvent(event);
}
