#pragma once

#include <QGraphicsView>

// A view that always shows its whole scene rectangle, as large as fits, keeping its shape.
class FittedView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit FittedView(QGraphicsScene *scene, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
