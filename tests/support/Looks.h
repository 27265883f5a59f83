#pragma once

#include <QColor>
#include <QIcon>
#include <QPoint>
#include <QSize>

class QWidget;

// What a widget shows on screen, for the tests of the colour schemes.
namespace Looks {

// The relative luminance of a colour, as contrast ratios are reckoned: 0 black, 1 white.
double luminance(const QColor &colour);
// The colour the widget paints at a point, drawn as it would show now.
QColor paintedAt(QWidget *widget, QPoint point);
// Whether the widget paints that point in the colours of the dark scheme.
bool isDarkAt(QWidget *widget, QPoint point);
// The mean luminance of the opaque pixels of an icon drawn at that size: its ink; -1 when it
// draws nothing.
double iconInk(const QIcon &icon, QSize size);

} // namespace Looks
