/*
 * Paints one cell of the range grid and turns left-button events into signals: a press flips the
 * cell and tells its new state, a move with the button held passes on the pointer's position, and
 * the release is passed on too. Events of other buttons go to QWidget. The cell saves nothing
 * itself; its listeners do that, and change cells from outside through setSelected().
 */
#include "RangeCardCell.h"

#include "GuiUtils.h"
#include "PokerUtils.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor Dark(52, 55, 60);
const QColor Green(76, 187, 23);
const QColor Line(213, 213, 213);

} // namespace

RangeCardCell::RangeCardCell(int row, int column, bool selected, QWidget *parent)
    : QWidget(parent),
      m_row(row),
      m_column(column),
      m_label(PokerUtils::gridLabel(row, column)),
      m_selected(selected)
{
    setMinimumSize(42, 42);
    setCursor(Qt::PointingHandCursor);
}

RangeCardCell::Type RangeCardCell::type() const
{
    // Right of the diagonal is suited, left of it offsuit: row 0, column 1 gives Suited, row 1,
    // column 0 gives Offsuit.
    if (m_row == m_column)
        return Pair;
    return m_row < m_column ? Suited : Offsuit;
}

void RangeCardCell::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void RangeCardCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, m_selected ? Dark : Qt::white);
    // Each cell draws its left and top edges; the last column and row close the grid.
    painter.setPen(Line);
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.drawLine(area.topLeft(), area.topRight());
    if (m_column == 12)
        painter.drawLine(area.topRight(), area.bottomRight());
    if (m_row == 12)
        painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.setPen(m_selected ? Green : Dark);
    painter.setFont(GuiUtils::appFont(1, 13, false));
    painter.drawText(area, Qt::AlignCenter, m_label);
}

void RangeCardCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setSelected(!m_selected);
    // Both signals follow the flip, so a listener already finds the new state in isSelected().
    emit pressed(m_selected);
    emit statusChanged();
}

void RangeCardCell::mouseMoveEvent(QMouseEvent *event)
{
    // A move event has no button of its own; the held ones are in buttons().
    if (event->buttons() & Qt::LeftButton)
        emit dragged(mapToGlobal(event->pos()));
    else
        QWidget::mouseMoveEvent(event);
}

void RangeCardCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit released();
    else
        QWidget::mouseReleaseEvent(event);
}
