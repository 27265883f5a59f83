/*
 * Shows the possible raise levels of an evaluation as a row of up to four tabs. Tabs are filled
 * from the left without gaps, so a tab's index is not its level: m_levels holds the level behind
 * each tab, or -1 for an unused one. showLevels() writes that table and select() reads it to turn
 * a clicked index back into a level.
 */
#include "BetSizeTabs.h"

#include "Conversions.h"
#include "EvaluationRecord.h"
#include "SingletonOptions.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>

BetSizeTabs::BetSizeTabs(QWidget *parent)
    : QWidget(parent),
      m_group(new QButtonGroup(this)),
      m_levels(TabCount, -1)
{
    setFixedSize(254, 26);
    auto *caption = new QLabel(tr("BET SIZE"), this);
    caption->setObjectName(QStringLiteral("betsize"));
    caption->setGeometry(0, 0, 48, 26);
    for (int index = 0; index < TabCount; ++index) {
        auto *tab = new QPushButton(this);
        tab->setObjectName(QStringLiteral("tabBtn"));
        // The last tab ends at 50 + 52 * 3 + 48 = 254, the fixed width of the row.
        tab->setGeometry(50 + 52 * index, 0, 48, 26);
        tab->setCheckable(true);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setFocusPolicy(Qt::NoFocus);
        m_group->addButton(tab, index);
    }
    m_group->setExclusive(true);
    // The group's ids are the tab indices (instead of the deprecated signal mapper).
    connect(m_group, &QButtonGroup::idClicked, this, &BetSizeTabs::tabClicked);
}

void BetSizeTabs::showLevels(const EvalResult &evaluation, int shown)
{
    const int best = evaluation.integer(EvalSlot::BestLevel);
    // An exclusive group keeps one tab checked: release it, the level shown may have no tab.
    m_group->setExclusive(false);
    int index = 0;
    for (int level = 0; level < EvalSlot::LevelCount && index < TabCount; ++level) {
        const int possible = evaluation.integer(EvalSlot::Possible + level);
        // An impossible level takes no tab. If only levels 1 and 3 are possible, tabs 0 and 1
        // stand for them and tabs 2 and 3 are hidden.
        if (possible <= 0)
            continue;
        QString text = Conversions::decimalText(evaluation.real(EvalSlot::PotFraction + level), 2);
        if (possible == 1 || possible == 2)
            text += tr(" Pot");
        QAbstractButton *tab = m_group->button(index);
        tab->setText(text.toUpper());
        tab->setStyleSheet(captionStyle(level == best));
        tab->setChecked(level == shown);
        tab->show();
        m_levels[index++] = level;
    }
    for (; index < TabCount; ++index) {
        m_group->button(index)->setChecked(false);
        m_group->button(index)->hide();
        m_levels[index] = -1;
    }
    // Exclusive again only after the checks are set, so that clicks keep one tab checked.
    m_group->setExclusive(true);
    // Tabs fill from the left, so an unused first tab means that no level was possible.
    setVisible(m_levels.first() >= 0);
}

QString BetSizeTabs::captionStyle(bool best)
{
    if (best)
        return QStringLiteral("color: #4cbb17;");
    return SingletonOptions::instance()->isDarkMode() ? QStringLiteral("color: #e6e8eb;")
                                                      : QStringLiteral("color: #34373c;");
}

int BetSizeTabs::select(int index)
{
    if (index < 0 || index >= TabCount || m_levels.at(index) < 0)
        return -1;
    m_group->button(index)->setChecked(true);
    return m_levels.at(index);
}
