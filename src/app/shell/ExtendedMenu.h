#pragma once

#include <QMenu>

// A menu that opens under its button with its right edge on the button's right edge, so it
// stays inside a window whose button sits at the far right.
class ExtendedMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ExtendedMenu(QWidget *button);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_button;
};
