/*
 * Measures what widgets and icons paint: pixels are read from a rendered image and turned into
 * luminance, which isDarkAt() holds against a threshold and iconInk() averages.
 */
#include "Looks.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cmath>

namespace Looks {

double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        // Undoes the sRGB curve, since the weights below hold for linear light: a channel of 0.5
        // becomes about 0.21.
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

QColor paintedAt(QWidget *widget, QPoint point)
{
    widget->ensurePolished();
    return widget->grab().toImage().pixelColor(point);
}

bool isDarkAt(QWidget *widget, QPoint point)
{
    // The dark scheme's backgrounds lie below a fifth, the light ones above two thirds.
    return luminance(paintedAt(widget, point)) < 0.2;
}

double iconInk(const QIcon &icon, QSize size)
{
    const QImage image = icon.pixmap(size).toImage();
    double sum = 0;
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Soft edges are left out, as their half-transparent colours would distort the mean.
            if (pixel.alpha() > 200) {
                sum += luminance(pixel);
                ++inked;
            }
        }
    }
    return inked > 0 ? sum / inked : -1;
}

} // namespace Looks
