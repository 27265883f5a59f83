/*
 * Loads pictures by path on first request and hands out the stored one afterwards, with one hash
 * per kind of picture. Renderers and items go out as shared pointers that the cache owns as their
 * QObject parent, while icons and pixmaps go out as values. A fresh request neither reads nor
 * fills the hashes.
 */
#include "ImageCache.h"

#include <QGraphicsSvgItem>
#include <QSvgRenderer>

ImageCache *ImageCache::instance()
{
    static QMutex creation;
    static ImageCache *cache = nullptr;
    QMutexLocker lock(&creation);
    if (!cache)
        cache = new ImageCache;
    return cache;
}

QSvgRenderer *ImageCache::svgRenderer(const QString &path, bool fresh)
{
    if (fresh)
        return new QSvgRenderer(path);
    // For a new path operator[] inserts a null pointer, and the reference lets the lines below
    // fill that same entry.
    QSvgRenderer *&renderer = m_renderers[path];
    if (!renderer)
        renderer = new QSvgRenderer(path, this);
    return renderer;
}

QGraphicsSvgItem *ImageCache::svgItem(const QString &path, bool fresh)
{
    if (fresh)
        return new QGraphicsSvgItem(path);
    QGraphicsSvgItem *&item = m_items[path];
    if (!item) {
        // Kept by the cache, never put into a scene by it.
        item = new QGraphicsSvgItem(path);
        item->setParent(this);
    }
    return item;
}

QIcon ImageCache::icon(const QString &path, bool fresh)
{
    if (fresh)
        return QIcon(path);
    auto stored = m_icons.find(path);
    if (stored == m_icons.end())
        stored = m_icons.insert(path, QIcon(path));
    return stored.value();
}

QPixmap ImageCache::pixmap(const QString &path, bool fresh)
{
    if (fresh)
        return QPixmap(path);
    // Looking for the entry, not for a null pixmap, means a path that failed to load is stored too
    // and not tried again.
    auto stored = m_pixmaps.find(path);
    if (stored == m_pixmaps.end())
        stored = m_pixmaps.insert(path, QPixmap(path));
    return stored.value();
}
