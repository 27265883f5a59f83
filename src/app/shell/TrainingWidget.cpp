#include "TrainingWidget.h"

#include "EmptyTable.h"
#include "FittedView.h"
#include "GuiUtils.h"
#include "SingletonOptions.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

TrainingWidget::TrainingWidget(QWidget *parent)
    : QWidget(parent), m_pages(GuiUtils::stackedLayout())
{
    setObjectName(QStringLiteral("trainingScreen"));
    setStyleSheet(GuiUtils::globalStyleSheet());

    // Page 0: the selector's column beside the empty table.
    auto *selectorPage = new QWidget(this);
    auto *selector = new QFrame(selectorPage);
    selector->setObjectName(QStringLiteral("leftFrame"));
    selector->setFixedWidth(300);
    m_topStrip = new QWidget(selectorPage);
    m_topStrip->setFixedHeight(25);
    m_view = new FittedView(makeEmptyTableScene(this), selectorPage);
    QBoxLayout *tableColumn = GuiUtils::verticalLayout();
    tableColumn->addWidget(m_topStrip);
    tableColumn->addWidget(m_view);
    QBoxLayout *columns = GuiUtils::horizontalLayout();
    columns->addWidget(selector);
    columns->addLayout(tableColumn);
    selectorPage->setLayout(columns);

    // Page 1 holds the running training window.
    auto *gamePage = new QWidget(this);
    gamePage->setLayout(GuiUtils::stackedLayout());

    m_pages->addWidget(selectorPage);
    m_pages->addWidget(gamePage);
    setLayout(m_pages);

    darkModeChanged(SingletonOptions::instance()->isDarkMode());
    connect(SingletonOptions::instance(), &SingletonOptions::useDarkModeChanged, this, &TrainingWidget::darkModeChanged);
}

void TrainingWidget::darkModeChanged(bool dark)
{
    const QString style = QStringLiteral("QWidget { background-color : %1; border: none; }").arg(QLatin1String(pageColour(dark)));
    m_view->setStyleSheet(style);
    m_topStrip->setStyleSheet(style);
}
