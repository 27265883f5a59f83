/*
 * Keeps the vertical position that popup() chose and replaces only the horizontal one while the
 * menu is being shown.
 */
#include "ExtendedMenu.h"

ExtendedMenu::ExtendedMenu(QWidget *button)
    : QMenu(button),
      m_button(button)
{
}

void ExtendedMenu::showEvent(QShowEvent *event)
{
    const QPoint buttonRight = m_button->mapToGlobal(QPoint(m_button->width(), m_button->height()));
    move(buttonRight.x() - width(), pos().y());
    QMenu::showEvent(event);
}
