/*
 * Adapts the poker table to stored hands: each box gets a tool button, the cards of all players
 * may be seen, and animations are off. A click on a tool button runs from the box through
 * analysisToolClick, which adds the hand on show and emits it to the outside.
 */
#include "PokerViewerWindow.h"

#include "Options.h"
#include "PokerHand.h"
#include "TableScene.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QIcon>
#include <QPushButton>

namespace {
constexpr int ToolButtonSize = 22;
}

ViewerAccountBox::ViewerAccountBox(QGraphicsScene *scene, const AccountCoordinates *place)
    : AccountBox(scene, place),
      m_tools(new QPushButton)
{
    m_tools->setObjectName(QStringLiteral("analisysToolBtn"));
    m_tools->setStyleSheet(
        QStringLiteral("QPushButton#analisysToolBtn {   background-color: #282828;border-radius: 2px;}"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/images/scenario/tools-normal.svg"), QSize(), QIcon::Normal);
    icon.addFile(QStringLiteral(":/images/scenario/tools-disabled.svg"), QSize(), QIcon::Disabled);
    m_tools->setIcon(icon);
    m_tools->setCursor(Qt::PointingHandCursor);
    m_tools->setFixedSize(ToolButtonSize, ToolButtonSize);
    auto *proxy = new QGraphicsProxyWidget(this);
    proxy->setWidget(m_tools);
    proxy->setPos(Width - ToolButtonSize - 4, (Height - ToolButtonSize) / 2);
    connect(m_tools, &QPushButton::clicked, this, &ViewerAccountBox::analysiToolClicked);
}

QRectF ViewerAccountBox::textArea() const
{
    // Keeps the text clear of the tool button: 22 + 4 = 26 pixels less on the right.
    return AccountBox::textArea().adjusted(0, 0, -(ToolButtonSize + 4), 0);
}

PokerViewerWindow::PokerViewerWindow(QWidget *parent)
    : PokerWindow(parent)
{
    // The table builds its animations with length 0 under this setting, so each step ends as it
    // starts.
    options()->setValue(QStringLiteral("AnimationEnabled"), QStringLiteral("0"), true);
    if (QGraphicsProxyWidget *button = scenarioButton()->graphicsProxyWidget())
        button->setPos(780 - scenarioButton()->width(), 15);
}

AccountBox *PokerViewerWindow::createAccountBox(const AccountCoordinates *place)
{
    // Called when the base class lays out the seats, not from its constructor, so this override
    // takes effect.
    auto *box = new ViewerAccountBox(tableScene(), place);
    box->setParent(this);
    connect(box, &ViewerAccountBox::analysiToolClicked, this, &PokerViewerWindow::analysisToolClick);
    return box;
}

bool PokerViewerWindow::cardsVisible(const PokerPlayer *) const
{
    return true; // a stored hand shows whatever cards it knows; unknown ones stay backs
}

void PokerViewerWindow::analysisToolClick()
{
    if (hand())
        emit analysisToolRequested(hand());
}
