/*
 * Keeps two pages in one stack: the selector with an empty table, and a page whose own stack holds
 * the current training window. A window announced by the selector replaces the former one and
 * comes to the front. When it signals its exit the selector page returns, but the window is kept
 * until the next one arrives. Questions about open tables are passed on to the selector.
 */
#include "TrainingWidget.h"

#include "EmptyTable.h"
#include "FittedView.h"
#include "GameSelector.h"
#include "GuiUtils.h"
#include "PokerHand.h"
#include "PokerMainWindow.h"
#include "SingletonOptions.h"
#include "TableScene.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

TrainingWidget::TrainingWidget(QWidget *parent)
    : QWidget(parent),
      m_pages(GuiUtils::stackedLayout()),
      m_game(GuiUtils::stackedLayout())
{
    setObjectName(QStringLiteral("trainingScreen"));
    GuiUtils::useGlobalStyleSheet(this);

    // Page 0: the game selector beside the empty table.
    auto *selectorPage = new QWidget(this);
    m_selector = new GameSelector(selectorPage);
    m_topStrip = new QWidget(selectorPage);
    m_topStrip->setFixedHeight(25);
    m_view = new FittedView(new TableScene(this), selectorPage);
    QBoxLayout *tableColumn = GuiUtils::verticalLayout();
    tableColumn->addWidget(m_topStrip);
    tableColumn->addWidget(m_view);
    QBoxLayout *columns = GuiUtils::horizontalLayout();
    columns->addWidget(m_selector);
    columns->addLayout(tableColumn);
    selectorPage->setLayout(columns);

    // Page 1 holds the running training window.
    auto *gamePage = new QWidget(this);
    gamePage->setLayout(m_game);

    // The slots switch by number: 0 is the selector, 1 the game.
    m_pages->addWidget(selectorPage);
    m_pages->addWidget(gamePage);
    setLayout(m_pages);

    connect(m_selector, &GameSelector::gameReadyEvent, this, &TrainingWidget::gameReadyEvent);
    // Needs the view and the strip to exist, and sets the colours that the signal would only bring
    // at the next change.
    darkModeChanged(SingletonOptions::instance()->isDarkMode());
    connect(SingletonOptions::instance(), &SingletonOptions::useDarkModeChanged, this,
            &TrainingWidget::darkModeChanged);
}

int TrainingWidget::openTables() const
{
    return m_selector->openTables();
}

bool TrainingWidget::closeTable()
{
    return m_selector->closeTable();
}

void TrainingWidget::gameReadyEvent(PokerMainWindow *window)
{
    // The window passed in must not be the one already held, since that one is removed here. Its
    // deletion waits for the event loop, so calls still running inside it can finish.
    if (m_window) {
        m_game->removeWidget(m_window);
        m_window->deleteLater();
    }
    m_window = window;
    m_game->addWidget(window);
    connect(window, &PokerMainWindow::exitGame, this, &TrainingWidget::onExitGameEvent);
    // Signal to signal: the request is passed outwards unchanged.
    connect(window, &PokerMainWindow::copyScenario, this, &TrainingWidget::copyScenario);
    m_game->setCurrentWidget(window);
    m_pages->setCurrentIndex(1);
}

void TrainingWidget::onExitGameEvent()
{
    m_pages->setCurrentIndex(0);
}

void TrainingWidget::darkModeChanged(bool dark)
{
    const QString style =
        QStringLiteral("QWidget { background-color : %1; border: none; }").arg(QLatin1String(pageColour(dark)));
    m_view->setStyleSheet(style);
    m_topStrip->setStyleSheet(style);
}
