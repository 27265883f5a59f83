/*
 * Keeps the dark and the light table picture in the scene together and switches between them by
 * visibility alone, so a change of colour scheme creates no new items.
 */
#include "TableScene.h"

#include "ImageCache.h"
#include "SingletonOptions.h"
#include "TableLayers.h"

MovablePixmapItem::MovablePixmapItem(const QString &picture, QGraphicsItem *parent)
    : QGraphicsSvgItem(parent)
{
    setSharedRenderer(ImageCache::instance()->svgRenderer(picture));
}

TableScene::TableScene(QObject *parent)
    : QGraphicsScene(0, 0, Width, Height, parent)
{
    auto picture = [this](const QString &path) {
        auto *item = new MovablePixmapItem(path);
        item->setZValue(TableLayers::Felt);
        // Centred across the scene; the top edge is fixed.
        item->setPos((Width - item->boundingRect().width()) / 2, TableTop);
        addItem(item);
        return item;
    };
    m_dark = picture(QStringLiteral(":/images/table/table-dark.svg"));
    m_light = picture(QStringLiteral(":/images/table/table-light.svg"));
    // The signal reports only later changes, so the first state is set by hand; until then both
    // pictures are visible.
    updateImgOnOptionChanged(SingletonOptions::instance()->isDarkMode());
    connect(SingletonOptions::instance(), &SingletonOptions::useDarkModeChanged, this,
            &TableScene::updateImgOnOptionChanged);
}

void TableScene::updateImgOnOptionChanged(bool dark)
{
    m_dark->setVisible(dark);
    m_light->setVisible(!dark);
}
