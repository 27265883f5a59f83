#pragma once

#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QString>

class QGraphicsSvgItem;
class QSvgRenderer;

// Every resource picture loaded once and shared. One per process; it owns what it stores for
// the life of the process. With `fresh`, a new object is built and not stored: renderers and
// items are then the caller's.
class ImageCache : public QObject
{
    Q_OBJECT

public:
    static ImageCache *instance();

    QSvgRenderer *svgRenderer(const QString &path, bool fresh = false);
    QGraphicsSvgItem *svgItem(const QString &path, bool fresh = false);
    QIcon icon(const QString &path, bool fresh = false);
    QPixmap pixmap(const QString &path, bool fresh = false);

private:
    ImageCache() = default;

    QHash<QString, QSvgRenderer *> m_renderers;
    QHash<QString, QGraphicsSvgItem *> m_items;
    QHash<QString, QIcon> m_icons;
    QHash<QString, QPixmap> m_pixmaps;
};
