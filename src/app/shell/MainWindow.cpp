/*
 * Builds two nested stacks: the outer one changes from the sign-in form to the main area when the
 * form signals success, the inner one changes between the start page and the four screens. The top
 * bar's screen buttons share one slot, which compares the sender with the stored buttons to pick a
 * page. Dark mode arrives as a signal and recolours the pages through style sheets. Closing the
 * window depends on the training screen, which can refuse while tables are open.
 */
#include "MainWindow.h"

#include "AboutWidget.h"
#include "EmptyTable.h"
#include "ExtendedMenu.h"
#include "FittedView.h"
#include "GuiUtils.h"
#include "HelpWindow.h"
#include "ImageCache.h"
#include "LoginWindow.h"
#include "SingletonOptions.h"
#include "SocketConnection.h"
#include "TipsWidget.h"
#include "TrainingWidget.h"
#include "UserMessage.h"
#include "WebBrivel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>

namespace {

// Usage notification: the scenario screen was opened.
constexpr int ScenarioScreenOpened = 5201;

QLabel *separator(QWidget *parent)
{
    auto *line = new QLabel(parent);
    line->setObjectName(QStringLiteral("separator"));
    line->setFixedWidth(1);
    return line;
}

} // namespace

MainWindow::MainWindow(SecretStore *secrets, QWidget *parent)
    : QMainWindow(parent),
      m_screenButtons(new QButtonGroup(this)),
      m_screens(GuiUtils::stackedLayout()),
      m_outer(GuiUtils::stackedLayout()),
      m_login(new LoginWindow(secrets)),
      m_training(new TrainingWidget)
{
    setWindowTitle(QStringLiteral("PokerBrivel 4"));
    setWindowIcon(QIcon(QStringLiteral(":/images/app-icon.png")));
    // Checking one screen button unchecks the others. None is checked at first, since the start
    // page has no button.
    m_screenButtons->setExclusive(true);

    auto *mainArea = new QWidget;
    QBoxLayout *rows = GuiUtils::verticalLayout();
    rows->addWidget(buildTopBar());
    // Kept as a member because showScreen() hides it for one of the screens.
    m_topBlackBorder = new QWidget(mainArea);
    m_topBlackBorder->setObjectName(QStringLiteral("topBlackBorder"));
    m_topBlackBorder->setFixedHeight(4);
    rows->addWidget(m_topBlackBorder);
    rows->addLayout(m_screens);
    mainArea->setLayout(rows);

    connect(m_login, &LoginWindow::loggedIn, this, &MainWindow::loggedIn);
    // The form is page 0 and the main area page 1; loggedIn() and isSignedInAreaShown() rely on
    // these numbers.
    m_outer->addWidget(m_login);
    m_outer->addWidget(mainArea);
    m_outer->setCurrentIndex(0);

    // Pages go in by the order of the Screen enum, whose values serve as page indexes:
    // ImportScreen is 3, so the import page must be the fourth added. A new screen needs the same
    // place in both.
    m_screens->addWidget(buildStartPage());
    m_screens->addWidget(m_training);
    m_screens->addWidget(emptyScreen(QStringLiteral("scenarioScreen")));
    m_screens->addWidget(emptyScreen(QStringLiteral("importScreen")));
    m_screens->addWidget(emptyScreen(QStringLiteral("evolutionScreen")));
    m_screens->setCurrentIndex(StartScreen);

    setMinimumSize(1100, 785);
    auto *background = new QWidget;
    background->setObjectName(QStringLiteral("widgetBackground"));
    background->setLayout(m_outer);
    setCentralWidget(background);

    GuiUtils::useGlobalStyleSheet(this);
    // The signal reports later changes only, so the current mode is applied once by hand. This has
    // to follow the building of the pages, because the slot uses the start view and looks up pages
    // by index.
    paintBGonOptionChange(SingletonOptions::instance()->isDarkMode());
    connect(SingletonOptions::instance(), &SingletonOptions::useDarkModeChanged, this,
            &MainWindow::paintBGonOptionChange);
}

QWidget *MainWindow::buildTopBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("topBar"));
    // Lets the plain widget paint a background that comes from a style sheet.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(40);
    QBoxLayout *row = GuiUtils::horizontalLayout();

    auto *logoColumn = GuiUtils::verticalLayout();
    auto *logo = new SvgLabel(QStringLiteral("://images/pokerbrivel_logo_white.svg"), Qt::AlignCenter, bar);
    logo->setFixedSize(130, 19);
    // Equal stretches above and below hold the logo at half the height of the bar.
    logoColumn->addStretch();
    logoColumn->addWidget(logo);
    logoColumn->addStretch();
    row->addSpacing(19);
    row->addLayout(logoColumn);
    row->addSpacing(19);

    // Puts a separator in front of the button it makes, so the four buttons bring four lines and
    // one more after the last closes the group. The button also joins the exclusive group and the
    // shared slot here.
    const auto screenButton = [this, bar, row](const QString &text) {
        row->addSpacing(6);
        row->addWidget(separator(bar));
        row->addSpacing(6);
        auto *button = new QPushButton(text, bar);
        button->setObjectName(QStringLiteral("game_selector_btn"));
        button->setCheckable(true);
        button->setFixedHeight(40);
        button->setMinimumWidth(150);
        button->setCursor(Qt::PointingHandCursor);
        m_screenButtons->addButton(button);
        connect(button, &QPushButton::clicked, this, &MainWindow::menuItemClicked);
        row->addWidget(button);
        return button;
    };
    m_trainingButton = screenButton(tr("TRAINING"));
    m_scenarioButton = screenButton(tr("SCENARIO"));
    // The doubled ampersand shows as one; a single one would mark a keyboard shortcut.
    m_importButton = screenButton(tr("IMPORT && ANALYZE"));
    m_evolutionButton = screenButton(tr("MY EVOLUTION"));
    row->addSpacing(6);
    row->addWidget(separator(bar));
    // The stretch takes up the free width and pushes the icon buttons to the right end.
    row->addStretch();

    // Unlike the screen buttons, these have their separator behind them, as the stretch stands
    // before the first.
    const auto iconButton = [bar, row](const QIcon &icon, const QString &tip) {
        auto *button = new QPushButton(bar);
        button->setObjectName(QStringLiteral("optionButton"));
        button->setIcon(icon);
        button->setIconSize(QSize(22, 22));
        button->setFixedSize(30, 30);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(tip);
        row->addWidget(button);
        row->addSpacing(5);
        row->addWidget(separator(bar));
        row->addSpacing(5);
        return button;
    };
    // The options window is not part of this version yet: the button shows so, faded.
    QIcon optionsIcon = ImageCache::instance()->icon(QStringLiteral(":/images/options.png"));
    // The icon may deliver a pixmap smaller than asked for, so the canvas takes its real size.
    QPixmap faded(optionsIcon.pixmap(60, 60).size());
    // A new pixmap has undefined content and must be cleared before something half transparent is
    // drawn on it.
    faded.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the icon.
        QPainter painter(&faded);
        painter.setOpacity(0.35);
        painter.drawPixmap(0, 0, optionsIcon.pixmap(60, 60));
    }
    // Qt picks this picture by itself while the button is disabled.
    optionsIcon.addPixmap(faded, QIcon::Disabled);
    QPushButton *options = iconButton(optionsIcon, tr("Options"));
    options->setEnabled(false);
    QPushButton *account =
        iconButton(ImageCache::instance()->icon(QStringLiteral(":/images/account.png")), tr("My Account"));
    connect(account, &QPushButton::clicked, this, &MainWindow::accountClicked);
    m_menuButton = iconButton(ImageCache::instance()->icon(QStringLiteral(":/images/menu-icon.svg")), tr("Menu"));
    connect(m_menuButton, &QPushButton::clicked, this, &MainWindow::menuButtonClicked);

    m_menu = new ExtendedMenu(m_menuButton);
    m_menu->setObjectName(QStringLiteral("extendedMenu"));
    m_menu->addAction(tr("Help"), this, &MainWindow::helpClicked);
    m_menu->addAction(tr("Quick start guide"), this, &MainWindow::quickStartClicked);
    m_menu->addAction(tr("What's new"), this, &MainWindow::whatsNewClicked);
    m_menu->addAction(tr("My Account"), this, &MainWindow::accountClicked);
    m_menu->addSeparator();
    m_menu->addAction(tr("Reset database"), this, &MainWindow::purgeDbClicked);
    m_menu->addSeparator();
    m_menu->addAction(tr("About"), this, &MainWindow::aboutClicked);

    bar->setLayout(row);
    return bar;
}

QWidget *MainWindow::buildStartPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("startScreen"));
    auto *left = new QFrame(page);
    left->setObjectName(QStringLiteral("leftFrame"));
    left->setFixedWidth(300);
    // Kept as a member so that a change of mode can recolour it.
    m_startView = new FittedView(makeEmptyTableScene(this), page);
    QBoxLayout *columns = GuiUtils::horizontalLayout();
    columns->addWidget(left);
    columns->addWidget(m_startView);
    page->setLayout(columns);
    return page;
}

QWidget *MainWindow::emptyScreen(const QString &name)
{
    // The screens still to come: a page of the right colour, nothing else.
    auto *page = new QWidget;
    // The name is also the selector in the style sheet of paintBGonOptionChange(), so each screen
    // needs its own.
    page->setObjectName(name);
    page->setAttribute(Qt::WA_StyledBackground);
    return page;
}

MainWindow::Screen MainWindow::currentScreen() const
{
    // The cast holds because the pages were added in enum order.
    return Screen(m_screens->currentIndex());
}

bool MainWindow::isSignedInAreaShown() const
{
    return m_outer->currentIndex() == 1;
}

bool MainWindow::closeTable()
{
    return m_training->closeTable();
}

void MainWindow::showScreen(Screen screen)
{
    m_screens->setCurrentIndex(screen);
    // The scenario screen has a header of its own, flush with the top bar.
    m_topBlackBorder->setVisible(screen != ScenarioScreen);
}

void MainWindow::menuItemClicked()
{
    // There is no sender when the slot is called directly instead of through a button's signal;
    // nothing happens then.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    // In the exclusive group this also releases the button checked before.
    button->setChecked(true);
    if (button == m_trainingButton) {
        showScreen(TrainingScreen);
    } else if (button == m_scenarioButton) {
        // Sent on each click, even when the scenario screen is already in front.
        SocketConnection::instance()->sendServiceMessage(ScenarioScreenOpened);
        showScreen(ScenarioScreen);
    } else if (button == m_importButton) {
        showScreen(ImportScreen);
    } else if (button == m_evolutionButton) {
        showScreen(EvolutionScreen);
    }
}

void MainWindow::accountClicked()
{
    WebBrivel::instance()->open(WebBrivel::MyAccount);
}

void MainWindow::helpClicked()
{
    HelpWindow::showPage(HelpWindow::Contents, this);
}

void MainWindow::quickStartClicked()
{
    HelpWindow::showPage(HelpWindow::QuickStart, this);
}

void MainWindow::whatsNewClicked()
{
    WebBrivel::instance()->open(WebBrivel::WhatsNew);
}

void MainWindow::menuButtonClicked()
{
    // Opens at the button's lower left corner; the menu then shifts itself sideways in its show
    // event.
    m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
}

void MainWindow::aboutClicked()
{
    // The guarded pointer turns null if the window has been destroyed, and a new one is made then.
    // Otherwise the existing window is shown again and brought to the front.
    if (!m_about)
        m_about = new AboutWidget(this);
    m_about->show();
    m_about->raise();
}

void MainWindow::purgeDbClicked()
{
    UserMessage question;
    question.title = tr("Reset database");
    question.text = tr("By clicking on RESET, all the hands imported and any statistics information like for example "
                       "the error rate, will be deleted.");
    question.buttons = {{tr("RESET"), QMessageBox::YesRole}, {tr("CANCEL"), QMessageBox::NoRole}};
    // Answer 0 stands for the first button in the list, RESET; with another answer the slot ends
    // here.
    if (UserMessages::ask(question) != 0)
        return;
    // Hands and statistics are not stored by this version yet.
    UserMessage nothing;
    nothing.title = tr("Reset database");
    nothing.icon = QMessageBox::Information;
    nothing.text = tr("There is nothing to reset: no hands or statistics are stored yet.");
    UserMessages::ask(nothing);
}

void MainWindow::loggedIn()
{
    m_outer->setCurrentIndex(1);
}

void MainWindow::paintBGonOptionChange(bool dark)
{
    const QString colour = QLatin1String(pageColour(dark));
    m_startView->setStyleSheet(QStringLiteral("QWidget { background-color: %1; border: none; }").arg(colour));
    // The training page is left out because it listens to the same signal and colours itself. The
    // selector names the page, so the colour does not spread to widgets inside it.
    for (int i = ScenarioScreen; i <= EvolutionScreen; ++i)
        m_screens->widget(i)->setStyleSheet(
            QStringLiteral("QWidget#%1 { background-color: %2; }").arg(m_screens->widget(i)->objectName(), colour));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // With no table open there is nothing to ask, and the window closes at once.
    if (m_training->openTables() == 0) {
        event->accept();
        return;
    }
    if (closeTable()) {
        event->accept();
        // Accepting closes this window alone; quit() ends the program even if another window is
        // still open.
        QApplication::quit();
        return;
    }
    // The tables stay open, so the window must stay too.
    event->ignore();
}
