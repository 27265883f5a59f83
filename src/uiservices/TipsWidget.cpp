/*
 * Shows a tip's text in a panel that folds away under a tab button. Texts arrive through
 * showTipText, which may open the panel; hideTip and clicks on the tab fold or unfold it later.
 * Each of these sets the button's collapsed flag and the panel's visibility together, because the
 * next click decides from the flag alone. The check box starts from the stored option and writes
 * it back when clicked.
 */
#include "TipsWidget.h"

#include "GuiUtils.h"
#include "ImageCache.h"
#include "Options.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QVBoxLayout>

SvgLabel::SvgLabel(const QString &svgPath, int alignment, QWidget *parent)
    : QLabel(parent),
      m_alignment(alignment),
      m_renderer(ImageCache::instance()->svgRenderer(svgPath))
{
}

QSize SvgLabel::sizeHint() const
{
    return m_renderer->defaultSize();
}

void SvgLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QSize size = m_renderer->defaultSize();
    // A 40 wide picture in a 100 wide label starts at x = 30. A picture wider than the label gets
    // a negative x and is cut on both sides.
    const int x = (width() - size.width()) / 2;
    const int y = m_alignment == Qt::AlignCenter ? (height() - size.height()) / 2 : height() - size.height();
    m_renderer->render(&painter, QRectF(QPointF(x, y), QSizeF(size)));
}

TipButton::TipButton(QWidget *parent)
    : QPushButton(parent)
{
    // The style sheet gives the tab and the ink; the text is painted with the dot and the triangle.
    setObjectName(QStringLiteral("tipButton"));
    // The button's own text stays empty, so assistive tools need the name given here.
    setAccessibleName(tr("Tip"));
}

void TipButton::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    // The triangle is drawn from the flag, so a change shows only after a repaint. The panel is
    // not touched here; the caller shows or hides it.
    update();
}

QSize TipButton::sizeHint() const
{
    // Must be the font that paintEvent uses, or the measured width will not fit the painted text.
    QFont font(QStringLiteral("Montserrat"), 12);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The 54 extra pixels leave 27 on each side of the centred text. At this width the dot ends at
    // 17 from the left and the triangle begins 19 from the right, so neither touches the text.
    return QSize(metrics.horizontalAdvance(tr("Tip")) + 54, metrics.height() + 4);
}

void TipButton::paintEvent(QPaintEvent *event)
{
    // The style sheet paints the tab; the dot, the text and the triangle come on top.
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor off(151, 151, 151);
    const QColor ink = palette().color(QPalette::ButtonText);

    const QRectF dot(9, (height() - 8) / 2.0, 8, 8);
    if (isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(80, 231, 7));
    } else {
        painter.setPen(off);
        painter.setBrush(Qt::NoBrush);
    }
    // A radius of 4 on an 8 by 8 square gives a circle: filled green when enabled, a grey ring
    // when disabled.
    painter.drawRoundedRect(dot, 4, 4);

    QFont font(QStringLiteral("Montserrat"), 12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, tr("Tip"));

    const qreal w = width();
    const qreal h = height();
    QPainterPath triangle;
    // y grows downwards, so the collapsed triangle points up and the open one points down. With a
    // height of 24 it spans y from 9 to 15; the height must stay above 18 for it to keep its
    // shape.
    if (m_collapsed) {
        triangle.moveTo(w - 14, 9);
        triangle.lineTo(w - 19, h - 9);
        triangle.lineTo(w - 9, h - 9);
    } else {
        triangle.moveTo(w - 14, h - 9);
        triangle.lineTo(w - 19, 9);
        triangle.lineTo(w - 9, 9);
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, isEnabled() ? ink : off);
}

TipsWidget::TipsWidget(QWidget *parent)
    : QWidget(parent),
      m_options(new Options(this)),
      m_button(new TipButton(this)),
      m_panel(new QWidget(this)),
      m_label(new QLabel(m_panel)),
      m_showAutomatically(new QCheckBox(tr("SHOW AUTOMATICALLY"), m_panel))
{
    setAttribute(Qt::WA_TranslucentBackground);
    GuiUtils::useGlobalStyleSheet(this);
    m_panel->setObjectName(QStringLiteral("tipPanel"));
    m_label->setObjectName(QStringLiteral("tipText"));
    m_showAutomatically->setObjectName(QStringLiteral("tipShowAutomatically"));
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, &TipsWidget::tipButtonClicked);

    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_label->setCursor(Qt::IBeamCursor);
    m_showAutomatically->setChecked(m_options->boolValue(QStringLiteral("ShowTipAutomatically")));
    // Unlike toggled, clicked is not emitted by setChecked, so a tick set from code is not written
    // to the options.
    connect(m_showAutomatically, &QCheckBox::clicked, this, &TipsWidget::showAutomaticallyClicked);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addSpacing(13);
    buttonRow->addStretch();
    buttonRow->addWidget(m_button);
    // The same 13 pixels stand beside the panel below, which lines up the right edges of tab and
    // panel.
    buttonRow->addSpacing(13);

    auto *panelRows = new QVBoxLayout(m_panel);
    panelRows->setContentsMargins(0, 0, 0, 0);
    panelRows->setSpacing(0);
    panelRows->addSpacing(10);
    auto *labelRow = new QHBoxLayout;
    labelRow->addSpacing(10);
    labelRow->addWidget(m_label);
    labelRow->addSpacing(10);
    panelRows->addLayout(labelRow);
    panelRows->addSpacing(5);
    auto *checkRow = new QHBoxLayout;
    checkRow->addStretch();
    checkRow->addWidget(m_showAutomatically);
    checkRow->addSpacing(20);
    panelRows->addLayout(checkRow);
    panelRows->addSpacing(5);

    auto *panelRow = new QHBoxLayout;
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->addSpacing(13);
    panelRow->addWidget(m_panel);
    panelRow->addSpacing(13);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addLayout(buttonRow);
    rows->addLayout(panelRow);

    // Starts in the state that hideTip(false) gives: nothing to show and a tab that cannot be
    // clicked until a text arrives.
    m_button->setCollapsed(true);
    m_button->setEnabled(false);
    showPanel(false);
}

bool TipsWidget::isPanelShown() const
{
    // isHidden reflects the panel's own state, while isVisible would also be false whenever a
    // parent window is not on screen.
    return !m_panel->isHidden();
}

void TipsWidget::showPanel(bool shown)
{
    m_label->setVisible(shown);
    m_panel->setVisible(shown);
}

void TipsWidget::showTipText(const QString &text)
{
    m_label->setText(text);
    // A non-empty text opens the panel if the box is ticked; otherwise the tab is enabled and
    // waits for a click. An empty text closes the panel and disables the tab, even if a tip was
    // open.
    const bool open = !text.isEmpty() && m_showAutomatically->isChecked();
    m_button->setCollapsed(!open);
    m_button->setEnabled(!text.isEmpty());
    showPanel(open);
}

// The label keeps its text, so with enabled true a click on the tab brings the same tip back.
void TipsWidget::hideTip(bool enabled)
{
    m_button->setCollapsed(true);
    m_button->setEnabled(enabled);
    showPanel(false);
}

void TipsWidget::tipButtonClicked()
{
    // The old collapsed flag is the new open state, so it has to be read before setCollapsed
    // changes it.
    const bool open = m_button->isCollapsed();
    m_button->setCollapsed(!open);
    showPanel(open);
}

void TipsWidget::showAutomaticallyClicked(bool checked)
{
    // Only the option changes here. An open or closed panel stays as it is, and the new choice
    // counts from the next showTipText.
    m_options->setValue(QStringLiteral("ShowTipAutomatically"), checked ? QStringLiteral("1") : QStringLiteral("0"));
}
