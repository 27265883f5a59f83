/*
 * Paints a push button by hand from its text, in which the first line is the title and the rest an
 * amount. Hovering and a change of dark mode only ask for a repaint; paintEvent reads the mode,
 * the pointer and both parts of the text afresh, so no drawing state has to be kept in step.
 */
#include "PokerButton.h"

#include "SingletonOptions.h"

#include <QPainter>

PokerButton::PokerButton(const QColor &colour, QWidget *parent)
    : QPushButton(parent),
      m_colour(colour)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover); // repainted when the pointer comes and goes
    connect(SingletonOptions::instance(), &SingletonOptions::useDarkModeChanged, this, &PokerButton::darkModeChange);
}

QString PokerButton::title() const
{
    return text().section(QLatin1Char('\n'), 0, 0);
}

QString PokerButton::amountLine() const
{
    // In "CALL\n$2" the break is at 4, so the amount starts at 5; a text without a break gives an
    // empty string.
    const int cut = text().indexOf(QLatin1Char('\n'));
    return cut < 0 ? QString() : text().mid(cut + 1);
}

void PokerButton::darkModeChange()
{
    update();
}

void PokerButton::paintEvent(QPaintEvent *)
{
    const bool dark = SingletonOptions::instance()->isDarkMode();
    const bool hovered = underMouse();
    QColor fill = dark ? QColor(52, 55, 60) : QColor(234, 123, 35);
    if (hovered)
        fill = dark ? QColor(39, 40, 42) : QColor(234, 99, 35);
    const qreal penWidth = hovered ? 2 : 1;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(dark ? m_colour : fill, penWidth));
    painter.setBrush(fill);
    // Inset by the pen's width, so the outline is not cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(penWidth, penWidth, -penWidth, -penWidth), 5, 5);

    painter.setPen(Qt::white);
    QFont titleFont(QStringLiteral("Montserrat SemiBold"), 12);
    painter.setFont(titleFont);
    const QString amount = amountLine();
    if (amount.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter, title());
        return;
    }
    const QRect upper(0, 0, width(), height() / 2);
    const QRect lower(0, height() / 2, width(), height() - height() / 2);
    painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, title());
    QFont amountFont(QStringLiteral("Montserrat SemiBold"));
    amountFont.setPointSizeF(10.5);
    painter.setFont(amountFont);
    painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, amount);
}
