/*
 * Refits the scene rectangle whenever the view is resized or shown, so the scale follows the
 * window without any call from outside.
 */
#include "FittedView.h"

FittedView::FittedView(QGraphicsScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
{
    setRenderHint(QPainter::Antialiasing);
    // A scroll bar would take room from the viewport and so disturb the fit it is computed for.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCacheMode(QGraphicsView::CacheNone);
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    setFrameShape(QFrame::NoFrame);
}

void FittedView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // The base class runs first; the narrower direction then sets the scale and the other keeps
    // empty bands.
    fitInView(sceneRect(), Qt::KeepAspectRatio);
}

void FittedView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    fitInView(sceneRect(), Qt::KeepAspectRatio);
}
