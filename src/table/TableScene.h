#pragma once

#include <QGraphicsScene>
#include <QGraphicsSvgItem>

// An item drawn from one picture whose position and opacity can be animated (the dealer button).
class MovablePixmapItem : public QGraphicsSvgItem
{
    Q_OBJECT

public:
    explicit MovablePixmapItem(const QString &picture, QGraphicsItem *parent = nullptr);
};

// The scene of one table: 800 x 679 units with the table picture of the current colour.
class TableScene : public QGraphicsScene
{
    Q_OBJECT

public:
    static constexpr qreal Width = 800;
    static constexpr qreal Height = 679;
    static constexpr qreal TableTop = 145;

    explicit TableScene(QObject *parent = nullptr);

    QGraphicsSvgItem *table(bool dark) const { return dark ? m_dark : m_light; }

public slots:
    void updateImgOnOptionChanged(bool dark);

private:
    QGraphicsSvgItem *m_dark;
    QGraphicsSvgItem *m_light;
};
