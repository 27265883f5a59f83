#pragma once

#include <QWidget>

// The emblem of the range selector: two overlapping cards, dark with a green outline.
class RangeCardIcon : public QWidget
{
    Q_OBJECT

public:
    explicit RangeCardIcon(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
