#pragma once

#include "Options.h"

#include <QDialog>
#include <QVector>

class QBoxLayout;
class QLayout;
class RangeCardCell;

// "Your Hand Range": the starting hands the custom training game deals to the user, chosen on
// the 13 x 13 grid of hand classes and kept in the setting RangeCardsCustom as the selected
// cell indexes ("0;1;13"), or "-1" for none, which the sessions read as the full range.
class RangeCardSelector : public QDialog
{
    Q_OBJECT

public:
    explicit RangeCardSelector(QWidget *parent = nullptr);

public slots:
    void saveToOptions();
    // For the button that sent it, by its "rangeLevel": 0 all, 1 pairs, 2 suited, 3 offsuit,
    // anything else none.
    void rangeTypeClicked();
    // Every way of closing comes here: an empty range is not left behind without asking.
    void done(int result) override;

private:
    QWidget *createGrid();
    QLayout *createLegend();
    QBoxLayout *createRangeButtons();
    void selectRange(int level);
    void paintCellAt(const QPoint &globalPosition);

    Options m_options;
    QWidget *m_grid = nullptr;
    QVector<RangeCardCell *> m_cells; // row by row: the index is the position
    // What a drag sets the cells it crosses to: the state the pressed cell took.
    bool m_paintState = true;
};
