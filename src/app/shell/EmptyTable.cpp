/*
 * Puts the empty-table picture into a scene, scaled to fit, and supplies the page colour used
 * around it.
 */
#include "EmptyTable.h"

#include "ImageCache.h"

#include <QGraphicsScene>
#include <QGraphicsSvgItem>

QGraphicsScene *makeEmptyTableScene(QObject *parent)
{
    auto *scene = new QGraphicsScene(0, 0, 800, 679, parent);
    // A fresh item: the scene owns it.
    QGraphicsSvgItem *table = ImageCache::instance()->svgItem(QStringLiteral(":/images/table/empty-table.svg"), true);
    const QRectF bounds = table->boundingRect();
    // The smaller ratio fits the whole picture undistorted: one of 1600 x 679 would get min(0.5,
    // 1) = 0.5. Empty bounds are skipped, as they would divide by zero.
    if (!bounds.isEmpty())
        table->setScale(qMin(800 / bounds.width(), 679 / bounds.height()));
    scene->addItem(table);
    return scene;
}

const char *pageColour(bool dark)
{
    return dark ? "#34373c" : "#eaeaea";
}
