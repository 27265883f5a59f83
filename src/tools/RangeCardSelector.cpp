/*
 * Builds the range dialog and keeps its grid and the stored setting in step. The cells take their
 * first state from the setting, and from then on each click, finished drag or range button writes
 * the whole selection back at once, so closing the dialog has nothing left to save and no way to
 * undo. The range buttons go through selectRange(), drags through paintCellAt(), and done() stands
 * guard over an empty selection.
 */
#include "RangeCardSelector.h"

#include "GuiUtils.h"
#include "RangeCardCell.h"
#include "RangeCardIcon.h"
#include "UserMessage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace {

const QString RangeKey = QStringLiteral("RangeCardsCustom");
const QString NoCells = QStringLiteral("-1");

// Tells whether a cell belongs to the group a range button selects. Level 4, the clear link, has
// no case of its own: it falls to the default, which matches no cell and so empties the grid.
bool inRange(const RangeCardCell *cell, int level)
{
    switch (level) {
    case 0: return true;
    case 1: return cell->type() == RangeCardCell::Pair;
    case 2: return cell->type() == RangeCardCell::Suited;
    case 3: return cell->type() == RangeCardCell::Offsuit;
    default: return false;
    }
}

} // namespace

RangeCardSelector::RangeCardSelector(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("rangeCardSelector"));
    setWindowTitle(QStringLiteral("PokerBrivel 4"));
    GuiUtils::useGlobalStyleSheet(this);

    auto *title = new QLabel(tr("Your Hand Range"), this);
    title->setObjectName(QStringLiteral("rangeTitle"));
    QBoxLayout *heading = GuiUtils::horizontalLayout();
    heading->setSpacing(10);
    heading->addWidget(new RangeCardIcon(this));
    heading->addWidget(title);
    heading->addStretch();

    auto *hint = new QLabel(tr("Add or remove cards to customize your range"), this);
    hint->setObjectName(QStringLiteral("rangeHint"));

    QBoxLayout *body = GuiUtils::horizontalLayout();
    body->setSpacing(24);
    body->addWidget(createGrid());
    body->addLayout(createRangeButtons());

    // Made with the dialog as parent, this becomes the dialog's own layout; the heading, legend
    // and body layouts are handed to it below.
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(24, 20, 24, 20);
    rows->setSpacing(10);
    rows->addLayout(heading);
    rows->addWidget(hint);
    rows->addLayout(createLegend());
    rows->addSpacing(4);
    rows->addLayout(body);
}

QWidget *RangeCardSelector::createGrid()
{
    const QStringList stored = m_options.value(RangeKey).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The marker for "none chosen" is read as the full range, so the grid then opens with all its
    // cells selected.
    const bool all = !stored.isEmpty() && stored.first() == NoCells;

    m_grid = new QWidget(this);
    auto *grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int row = 0; row < 13; ++row) {
        for (int column = 0; column < 13; ++column) {
            const int index = 13 * row + column;
            // Whole entries are compared as text, so a stored "13" does not also select cell 1.
            // With "0;1;13" the selected cells are row 0, column 0; row 0, column 1; and row 1,
            // column 0.
            auto *cell = new RangeCardCell(row, column, all || stored.contains(QString::number(index)), m_grid);
            connect(cell, &RangeCardCell::statusChanged, this, &RangeCardSelector::saveToOptions);
            // The state the pressed cell took is kept for the drag that may follow: starting on a
            // selected cell clears the cells crossed, starting on an unselected one selects them.
            connect(cell, &RangeCardCell::pressed, this, [this](bool selected) { m_paintState = selected; });
            connect(cell, &RangeCardCell::dragged, this, &RangeCardSelector::paintCellAt);
            // Cells painted by a drag change silently, so the release is what gets them saved.
            connect(cell, &RangeCardCell::released, this, &RangeCardSelector::saveToOptions);
            grid->addWidget(cell, row, column);
            m_cells.append(cell);
        }
    }
    return m_grid;
}

QLayout *RangeCardSelector::createLegend()
{
    QBoxLayout *legend = GuiUtils::horizontalLayout();
    const auto addEntry = [this, legend](const QString &text, const QString &sampleStyle) {
        auto *sample = new QLabel(QStringLiteral("A"), this);
        sample->setFixedSize(20, 20);
        sample->setAlignment(Qt::AlignCenter);
        sample->setStyleSheet(sampleStyle);
        auto *name = new QLabel(text, this);
        name->setObjectName(QStringLiteral("rangeLegendText"));
        legend->addWidget(sample);
        legend->addSpacing(6);
        legend->addWidget(name);
        legend->addSpacing(20);
    };
    // The samples repeat the cell's own colours as text: #34373c is 52, 55, 60, #4cbb17 is 76,
    // 187, 23 and #d5d5d5 is the grid line's 213. A change of colour in RangeCardCell has to be
    // made here too.
    addEntry(tr("Selected"), QStringLiteral("QLabel {    background-color: #34373c;     border-radius: 1px; "
                                            "    color: #4cbb17;     font-family: Montserrat;     font-size: 9pt; }"));
    addEntry(tr("Not Used"),
             QStringLiteral("QLabel {    background-color: transparent;     border-radius: 1px; "
                            "    border: 1px solid #d5d5d5;     color: #d5d5d5;     font-family: Montserrat; "
                            "    font-size: 9pt; }"));
    legend->addStretch();
    return legend;
}

QBoxLayout *RangeCardSelector::createRangeButtons()
{
    QBoxLayout *column = GuiUtils::verticalLayout();
    column->setSpacing(10);
    const auto addButton = [this, column](QPushButton *button, int level) {
        // The level travels with the button as a property, so one slot serves all five buttons.
        button->setProperty("rangeLevel", level);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, &RangeCardSelector::rangeTypeClicked);
        column->addWidget(button, 0, Qt::AlignLeft);
    };
    // The position in this list is the level, so the order has to match the cases of inRange().
    const QStringList names = {tr("ALL"), tr("PAIRS"), tr("SUITED"), tr("OFFSUITED")};
    for (int level = 0; level < names.size(); ++level) {
        auto *button = new QPushButton(names.at(level), this);
        button->setObjectName(QStringLiteral("rangeTypeButton"));
        button->setFixedSize(160, 30);
        addButton(button, level);
    }
    auto *clear = new QPushButton(tr("Clear selection"), this); // the style sheet gives its icon in each scheme
    clear->setObjectName(QStringLiteral("rangeClearLink"));
    clear->setFlat(true);
    addButton(clear, 4);
    column->addStretch();

    QPushButton *doneButton = GuiUtils::greenButton(tr("DONE"), this);
    doneButton->setFixedSize(80, 30);
    connect(doneButton, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(doneButton, 0, Qt::AlignRight);
    return column;
}

void RangeCardSelector::saveToOptions()
{
    // Rebuilt from the cells each time, in grid order, so the text has no duplicates and does not
    // depend on the order of the clicks.
    QStringList indexes;
    for (const RangeCardCell *cell : std::as_const(m_cells)) {
        if (cell->isSelected())
            indexes.append(QString::number(cell->index()));
    }
    m_options.setValue(RangeKey, indexes.isEmpty() ? NoCells : indexes.join(QLatin1Char(';')));
}

void RangeCardSelector::rangeTypeClicked()
{
    // sender() is set only while a signal is being delivered, so this works as a slot and not as a
    // plain call; other code uses selectRange().
    selectRange(sender()->property("rangeLevel").toInt());
}

void RangeCardSelector::done(int result)
{
    const bool empty =
        std::none_of(m_cells.cbegin(), m_cells.cend(), [](const RangeCardCell *cell) { return cell->isSelected(); });
    if (empty) {
        UserMessage question;
        question.text = tr("Your hand range is empty, would you like to select all cards instead?");
        question.buttons = {{tr("YES"), QMessageBox::YesRole}, {tr("CANCEL"), QMessageBox::RejectRole}};
        // Any answer but 0, the place of YES in the list above, returns before QDialog::done(),
        // which keeps the dialog open with its empty grid.
        if (UserMessages::ask(question) != 0)
            return;
        selectRange(0);
    }
    QDialog::done(result);
}

void RangeCardSelector::selectRange(int level)
{
    for (RangeCardCell *cell : std::as_const(m_cells))
        cell->setSelected(inRange(cell, level));
    // setSelected() signals nothing, so the setting is written once here and not once for each of
    // the 169 cells.
    saveToOptions();
}

void RangeCardSelector::paintCellAt(const QPoint &globalPosition)
{
    // The position comes from the cell that holds the mouse, which may be far from the pointer,
    // hence the way through global coordinates. Outside the grid childAt() gives null, the cast
    // passes it on and nothing changes.
    if (auto *cell = qobject_cast<RangeCardCell *>(m_grid->childAt(m_grid->mapFromGlobal(globalPosition))))
        cell->setSelected(m_paintState);
}
