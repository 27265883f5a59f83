#pragma once

#include <QString>
#include <QWidget>

// One starting-hand class of the 13 x 13 range grid ("AA", "AKs", "AKo"), a toggle. A click
// flips it; while the button is held the cell keeps the mouse, so it reports where the pointer
// goes and the grid paints the cells it crosses.
class RangeCardCell : public QWidget
{
    Q_OBJECT

public:
    enum Type { Offsuit = 0, Suited = 1, Pair = 2 };

    RangeCardCell(int row, int column, bool selected, QWidget *parent = nullptr);

    int row() const { return m_row; }
    int column() const { return m_column; }
    // 13 x row + column: the cell's number in the stored range.
    int index() const { return 13 * m_row + m_column; }
    QString label() const { return m_label; }
    Type type() const;
    bool isSelected() const { return m_selected; }
    // Repaints; signals nothing, the caller saves.
    void setSelected(bool selected);

signals:
    void statusChanged();
    // The button went down here and the cell took this state.
    void pressed(bool selected);
    // The pointer moved with the button held, to this global position.
    void dragged(const QPoint &globalPosition);
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const int m_row;
    const int m_column;
    const QString m_label;
    bool m_selected;
};
