#pragma once

#include <QColor>
#include <QPushButton>

// A move button of the bet controls: a rounded box with the move's colour, its title and, on a
// second line, the amount ("CALL\n$2").
class PokerButton : public QPushButton
{
    Q_OBJECT

public:
    PokerButton(const QColor &colour, QWidget *parent = nullptr);

    QString title() const;
    // The second line of the text; empty when there is none.
    QString amountLine() const;

public slots:
    void darkModeChange();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};
