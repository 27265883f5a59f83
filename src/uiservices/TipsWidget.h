#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class Options;
class QCheckBox;
class QSvgRenderer;

// A label that paints an SVG picture of the image cache at its natural size: centred across,
// and centred down when the alignment is Qt::AlignCenter, otherwise at the bottom.
class SvgLabel : public QLabel
{
    Q_OBJECT

public:
    SvgLabel(const QString &svgPath, int alignment, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_alignment;
    QSvgRenderer *m_renderer;
};

// The "Tip" tab above the tip panel: a lamp dot, the text and a triangle telling whether the
// panel is open.
class TipButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TipButton(QWidget *parent = nullptr);

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_collapsed = true;
};

// The tip at the bottom of a training table: the advice text of a tip, shown on demand or,
// with "SHOW AUTOMATICALLY", as soon as there is one.
class TipsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TipsWidget(QWidget *parent = nullptr);

    void showTipText(const QString &text);
    void hideTip(bool enabled);

    // What the table and the tests look at.
    TipButton *tipButton() const { return m_button; }
    bool isPanelShown() const;

public slots:
    void tipButtonClicked();
    void showAutomaticallyClicked(bool checked);

private:
    void showPanel(bool shown);

    Options *m_options;
    TipButton *m_button;
    QWidget *m_panel;
    QLabel *m_label;
    QCheckBox *m_showAutomatically;
};
