/*
 * Draws an evaluation at fixed pixel positions: a pin and a number slide along a bar for the
 * showdown strength, and cursors slide up columns for the bet sizes. The constructor builds both
 * pages once; showEvaluation then moves, shows and hides those labels before it switches to the
 * strength page, and clearEvaluation switches back. The labels keep their state between calls, so
 * showBettingStrength resets them before it draws. Strengths are taken to lie between 0 and 2,
 * which is why the positions multiply them by 0.5.
 */
#include "HandStrengthWindow.h"

#include "BetSizeTabs.h"
#include "Conversions.h"
#include "EvaluationRecord.h"
#include "EvaluationWindow.h"
#include "GuiUtils.h"
#include "HelpWindow.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The showdown scale: the bar, and the pin that marks the strength on it.
constexpr int ScaleLeft = 17;
constexpr int ScaleWidth = 257;
constexpr int PinSize = 16;
// The betting part: one column per bet size, spanning the value, medium and bluff rows.
constexpr int ColumnLeft = 97;
// Leaves a gap of 6 between columns: they start at 97, 143, 189 and 235, and the last ends at 275,
// inside the panel's width of 300.
constexpr int ColumnStep = 46;
constexpr int ColumnWidth = 40;
constexpr int ColumnTop = 180;
// Spans the three caption rows, which are 29 high and 30 apart, from 180 to 269. If the rows move
// in buildStrengthPage, this has to change with them.
constexpr int ColumnHeight = 89;
constexpr int CursorWidth = 28;
constexpr int CursorHeight = 12;

// Puts a label at a fixed place, outside any layout. The object name is what a style sheet can
// select it by, so labels of the same look share one name.
QLabel *newLabel(QWidget *page, const char *name, const QString &text, const QRect &geometry,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, page);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

// The picture is requested at the label's own size, so the geometry alone decides how large it
// appears.
QLabel *newPicture(QWidget *page, const char *name, const QString &picture, const QRect &geometry)
{
    QLabel *label = newLabel(page, name, QString(), geometry);
    label->setPixmap(QIcon(picture).pixmap(geometry.size()));
    return label;
}

} // namespace

HandStrengthWindow::HandStrengthWindow(const QString &hint, QWidget *parent)
    : QFrame(parent),
      m_pages(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("handStrengthWindow"));
    setFixedWidth(EvaluationWindow::PanelWidth);
    // The pages are added in the order of the Page enum, whose values serve as indexes. A stacked
    // layout shows its first widget, so the window starts on the unavailable page.
    m_pages->addWidget(buildUnavailablePage(hint));
    m_pages->addWidget(buildStrengthPage());
}

int HandStrengthWindow::currentPage() const
{
    return m_pages->currentIndex();
}

// The button comes back without a position: one page puts it in a layout, the other moves it to
// fixed coordinates.
QPushButton *HandStrengthWindow::newHelpButton(QWidget *page)
{
    auto *button = new QPushButton(page);
    button->setObjectName(QStringLiteral("helpBtn"));
    button->setFixedSize(20, 20);
    // The style sheet draws its icon, in the ink of the colour scheme.
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tr("Help"));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, &HandStrengthWindow::help_clicked);
    return button;
}

QWidget *HandStrengthWindow::buildUnavailablePage(const QString &hint)
{
    auto *page = new QWidget(this);
    // Both texts become rich text, so markup in the hint takes effect. A single arg call fills
    // both places at once, which keeps a place marker inside the first text from being replaced by
    // the second.
    auto *text = new QLabel(
        QStringLiteral("<p style=\"line-height:1.3\"><b>%1</b><br>%2</p>").arg(tr("No evaluation available"), hint),
        page);
    text->setObjectName(QStringLiteral("scenarioLbl"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QBoxLayout *top = GuiUtils::horizontalLayout();
    top->addStretch();
    top->addWidget(newHelpButton(page));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(15, 10, 10, 10);
    layout->addLayout(top);
    layout->addStretch();
    layout->addWidget(text);
    layout->addStretch();
    return page;
}

// No layout holds these labels, so the page cannot work out its own height and depends on the
// minimum set here.
QWidget *HandStrengthWindow::buildStrengthPage()
{
    auto *page = new QWidget(this);
    page->setMinimumHeight(ColumnTop + ColumnHeight + 11); // the columns, and a margin below them

    // The showdown strength of the hand.
    newLabel(page, "handstrengthtitle", tr("SHOWDOWN STRENGTH"), {0, 12, EvaluationWindow::PanelWidth, 14},
             Qt::AlignCenter);
    newHelpButton(page)->move(270, 9);
    m_strengthValue = newLabel(page, "sdStrengthLbl", QString(), {ScaleLeft, 43, 46, 20}, Qt::AlignCenter);
    newLabel(page, "sdStrengthProgressMinMax", QStringLiteral("0"), {5, 72, 11, 10}, Qt::AlignCenter);
    newLabel(page, "sdStrengthProgressMinMax", QStringLiteral("2"), {275, 72, 11, 10}, Qt::AlignCenter);
    newLabel(page, "sdStrengthProgressBg", QString(), {ScaleLeft, 73, ScaleWidth, 8});
    m_pin = newPicture(page, "sdStrengthProgressPinBg", QStringLiteral(":/images/evaluation/strength-pin.svg"),
                       {ScaleLeft, 69, PinSize, PinSize});
    newPicture(page, "leftArrowHS", QStringLiteral(":/images/evaluation/arrow-left.svg"), {7, 95, 4, 8});
    newLabel(page, "sdStrengthBottomLbl", tr("WEAK"), {16, 93, 45, 11});
    newLabel(page, "sdStrengthBottomLbl", tr("STRONG"), {229, 93, 45, 11}, Qt::AlignRight | Qt::AlignVCenter);
    newPicture(page, "rightArrowHS", QStringLiteral(":/images/evaluation/arrow-right.svg"), {279, 95, 4, 8});

    // How strong a hand must be to bet each size.
    newLabel(page, "handstrengthtitle", tr("BETTING STRENGTH"), {0, 125, EvaluationWindow::PanelWidth, 14},
             Qt::AlignCenter);
    m_bettingCaptions[0] = newLabel(page, "betsize", tr("BET SIZE"), {7, 150, 55, 22});
    m_bettingCaptions[1] = newLabel(page, "vmbLabelt", tr("VALUE"), {7, 180, 90, 29});
    m_bettingCaptions[2] = newLabel(page, "vmbLabelc", tr("MEDIUM"), {7, 210, 90, 29});
    m_bettingCaptions[3] = newLabel(page, "vmbLabelb", tr("BLUFF"), {7, 240, 90, 29});
    for (int column = 0; column < ColumnCount; ++column) {
        const int x = ColumnLeft + ColumnStep * column;
        m_columnCaptions[column] = newLabel(page, "tabLbl", QString(), {x, 150, ColumnWidth, 22}, Qt::AlignCenter);
        m_columns[column] = newLabel(page, "betSizeProgressLbl", QString(), {x, ColumnTop, ColumnWidth, ColumnHeight});
    }
    // Made after the columns, so that they are drawn over them.
    const QRect cursor(0, 0, CursorWidth, CursorHeight);
    m_playerCursor = newPicture(page, "playerCursor", QStringLiteral(":/images/evaluation/cursor-player.svg"), cursor);
    m_bestCursor = newPicture(page, "brivelCursor", QStringLiteral(":/images/evaluation/cursor-best.svg"), cursor);
    for (QLabel *&other : m_otherCursors)
        other = newPicture(page, "otherCursor", QStringLiteral(":/images/evaluation/cursor-other.svg"), cursor);
    // Lies over the area of the captions and columns; showBettingStrength shows either this text
    // or them.
    m_noBetting =
        newLabel(page, "noBettingStregthLbl", tr("no betting action available"), {7, 150, 281, 119}, Qt::AlignCenter);
    return page;
}

void HandStrengthWindow::showEvaluation(const EvalResult &evaluation)
{
    showShowdownStrength(evaluation.real(EvalSlot::HandStrength));
    showBettingStrength(evaluation);
    m_pages->setCurrentIndex(StrengthPage);
}

void HandStrengthWindow::clearEvaluation()
{
    m_pages->setCurrentIndex(UnavailablePage);
}

void HandStrengthWindow::help_clicked()
{
    HelpWindow::showPage(HelpWindow::HandStrength, this);
}

void HandStrengthWindow::showShowdownStrength(float strength)
{
    m_strengthValue->setText(Conversions::numberLocale(true).toString(strength, 'g', 2));
    // The value sits above the pin, but stays inside the panel.
    const int width = m_strengthValue->width();
    // Centres the number on the strength's place along the bar. With a width of 46, strength 1
    // gives 17 - 23 + 128 = 122. Strength 0 gives -6, held at 0, and strength 2 gives 251, held at
    // 244.
    const int x = ScaleLeft - width / 2 + int(ScaleWidth * strength * 0.5);
    m_strengthValue->move(qBound(0, x, 290 - width), m_strengthValue->y());
    // The pin's own width is taken off the travel so that it ends flush with the bar: at strength
    // 2 it starts at 17 + 241 = 258 and ends at 274, as the bar does.
    m_pin->move(ScaleLeft + int((ScaleWidth - m_pin->width()) * strength * 0.5), m_pin->y());
}

// Starts from the state with no betting, everything hidden but the notice, and turns it around at
// the first possible size. Possible sizes fill the columns from the left without gaps, so a
// column's number is not the bet level: with only levels 1 and 3 possible, they take columns 0 and
// 1.
void HandStrengthWindow::showBettingStrength(const EvalResult &evaluation)
{
    for (QLabel *caption : m_bettingCaptions)
        caption->hide();
    m_playerCursor->hide();
    m_bestCursor->hide();
    for (QLabel *other : m_otherCursors)
        other->hide();
    m_noBetting->show();

    const int player = evaluation.integer(EvalSlot::PlayerLevel);
    const int best = evaluation.integer(EvalSlot::BestLevel);
    int column = 0;
    int others = 0;
    // Stops when the columns are full, so further possible sizes are not drawn. That also keeps
    // others within m_otherCursors, which has one cursor per column.
    for (int level = 0; level < EvalSlot::LevelCount && column < ColumnCount; ++level) {
        if (evaluation.integer(EvalSlot::Possible + level) <= 0)
            continue;
        m_noBetting->hide();
        for (QLabel *caption : m_bettingCaptions)
            caption->show();
        QLabel *caption = m_columnCaptions[column];
        // The best size is marked here even when the user chose it too. In that case the cursor
        // choice below takes the player's cursor and the best one stays hidden.
        caption->setStyleSheet(BetSizeTabs::captionStyle(level == best));
        caption->setText(Conversions::decimalText(evaluation.real(EvalSlot::PotFraction + level), 2));
        caption->show();
        const QRect bar = m_columns[column]->geometry();
        m_columns[column]->show();
        // The cursor's height on the column: the call-down strength, 2 at the top, 0 at the bottom.
        QLabel *cursor = level == player ? m_playerCursor : level == best ? m_bestCursor : m_otherCursors[others++];
        // The lowest top edge at which the cursor still fits in the column: 180 + 89 - 12 = 257.
        // That leaves a travel of 77, so strength 1 puts the cursor at 257 - 38 = 219 and strength
        // 2 at 180.
        const int bottom = bar.top() + bar.height() - CursorHeight;
        const float strength = evaluation.real(EvalSlot::Calldown + level);
        cursor->move(bar.left() + (bar.width() - CursorWidth) / 2 + 1,
                     bottom - int((bottom - bar.top()) * strength * 0.5));
        cursor->show();
        ++column;
    }
    // Columns left over may still show an earlier evaluation. With no possible size at all, this
    // hides all of them and only the notice remains.
    for (; column < ColumnCount; ++column) {
        m_columnCaptions[column]->hide();
        m_columns[column]->hide();
    }
}
