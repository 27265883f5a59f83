#include "RangeCardIcon.h"

#include <QPainter>

#include <utility>

RangeCardIcon::RangeCardIcon(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(36, 36);
}

void RangeCardIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(76, 187, 23), 1.5));
    painter.setBrush(QColor(52, 55, 60));
    // A card 17 x 25 drawn about its centre: the back one leans left, the front one right and
    // covers it, as a hand of two cards is held.
    const QRectF card(-8.5, -12.5, 17, 25);
    for (const auto &[x, angle] : {std::pair<qreal, qreal>{12, -15}, {23, 12}}) {
        painter.save();
        painter.translate(x, 18);
        painter.rotate(angle);
        painter.drawRoundedRect(card, 2.5, 2.5);
        painter.restore();
    }
}
