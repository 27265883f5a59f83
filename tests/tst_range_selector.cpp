// The hand range selector: the stored range read into the grid and written back in grid order,
// clicks and drags on the cells, the range-type buttons, and the question when the range is left
// empty. Set BRIVEL_SCREENSHOTS to a folder to keep a picture of the dialog.
#include "GuiUtils.h"
#include "Looks.h"
#include "Options.h"
#include "RangeCardCell.h"
#include "RangeCardSelector.h"
#include "UserMessage.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The tests seed and read the range under this key themselves, so the dialog has to use the same
// one.
const QString RangeKey = QStringLiteral("RangeCardsCustom");

// Each call makes a new QSettings. Objects for the same place share their values within a process,
// so what the dialog has just written is seen without a sync.
QString storedRange()
{
    return QSettings().value(RangeKey).toString();
}

// A dialog on screen, opened over the given stored range.
std::unique_ptr<RangeCardSelector> openWith(const QString &stored)
{
    // Stored before the dialog is made, so the dialog finds it whether it reads in its constructor
    // or when shown.
    QSettings().setValue(RangeKey, stored);
    auto dialog = std::make_unique<RangeCardSelector>();
    dialog->show();
    return dialog;
}

// Asks the cells for their index instead of trusting the order of findChildren. An index outside 0
// to 168 gives null, which most callers here don't check.
RangeCardCell *cellAt(const RangeCardSelector &dialog, int index)
{
    for (RangeCardCell *cell : dialog.findChildren<RangeCardCell *>()) {
        if (cell->index() == index)
            return cell;
    }
    return nullptr;
}

// The text has to match exactly, case included, so renaming a button in the dialog means changing
// the tests too.
QPushButton *buttonNamed(const RangeCardSelector &dialog, const QString &text)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Walks the indexes upwards, so the result is in grid order whatever the order of the cells in the
// object tree.
QList<int> selectedIndexes(const RangeCardSelector &dialog)
{
    QList<int> indexes;
    for (int index = 0; index < 169; ++index) {
        if (cellAt(dialog, index)->isSelected())
            indexes.append(index);
    }
    return indexes;
}

// The indexes of the cells (row, column) that pass the test, in grid order.
QList<int> cellsWhere(const std::function<bool(int, int)> &test)
{
    // The index is 13 * row + column: row 1, column 0 gives 13, and the last cell, row 12, column
    // 12, gives 168.
    QList<int> indexes;
    for (int row = 0; row < 13; ++row) {
        for (int column = 0; column < 13; ++column) {
            if (test(row, column))
                indexes.append(13 * row + column);
        }
    }
    return indexes;
}

QList<int> allCells()
{
    return cellsWhere([](int, int) { return true; });
}

// An empty list becomes "-1", as the dialog stores an empty selection. A dialog opened over "-1"
// shows the full range, though, so the same text stands for none when written and for all when
// read. A full grid is written out as its 169 numbers.
QString rangeText(const QList<int> &indexes)
{
    QStringList texts;
    for (const int index : indexes)
        texts.append(QString::number(index));
    return texts.isEmpty() ? QStringLiteral("-1") : texts.join(QLatin1Char(';'));
}

} // namespace

class RangeSelectorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs this after each data row, also when a check in the row has failed and returned
    // early.
    void cleanup();
    void openingSelection_data();
    void openingSelection();
    void clicksAreStoredInGridOrder_data();
    void clicksAreStoredInGridOrder();
    void rangeTypeButtons_data();
    void rangeTypeButtons();
    void dragPaintsThePressedState_data();
    void dragPaintsThePressedState();
    void closingAnEmptyRange_data();
    void closingAnEmptyRange();
    void followsTheColourScheme_data();
    void followsTheColourScheme();
    void screenshot();

private:
    // Holds the settings while the tests run and is deleted with the test object.
    QTemporaryDir m_home;
};

void RangeSelectorTest::initTestCase()
{
    // Without the folder there is no place for the settings; a failure here keeps the other tests
    // from running.
    QVERIFY(m_home.isValid());
    // setPath has no effect on QSettings objects that exist already, so it comes before the first
    // one is made.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.path());
    // QSettings() without arguments takes its place from the application's names, so the
    // organization has to be set first.
    QCoreApplication::setOrganizationName(QStringLiteral("PokerBrivelTest"));
}

void RangeSelectorTest::cleanup()
{
    // The answerer set in closingAnEmptyRange() refers to that function's local variables, so it
    // must not stay after the function returns.
    UserMessages::setAnswerer({});
}

void RangeSelectorTest::openingSelection_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("selected");

    QTest::newRow("-1 is the full range") << "-1" << allCells();
    QTest::newRow("listed cells") << "0;1;13" << QList<int>{0, 1, 13};
    // Splitting at the semicolons gives five parts, three of them empty. Read as numbers, those
    // would turn into 0 and select the top-left cell.
    QTest::newRow("empty parts dropped") << ";14;;168;" << QList<int>{14, 168};
    // After another entry, "-1" neither fills the grid nor names a cell.
    QTest::newRow("-1 counts only first") << "5;-1" << QList<int>{5};
    // An empty text opens an empty grid, unlike "-1".
    QTest::newRow("nothing stored") << "" << QList<int>{};
}

void RangeSelectorTest::openingSelection()
{
    QFETCH(QString, stored);
    const auto dialog = openWith(stored);
    // QTEST compares with the current row's value in the named column.
    QTEST(selectedIndexes(*dialog), "selected");
}

void RangeSelectorTest::clicksAreStoredInGridOrder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("expected");

    QTest::newRow("top-left cell") << "" << QList<int>{0} << "0";
    QTest::newRow("pair of twos") << "" << QList<int>{168} << "168";
    // The stored text follows the grid, not the clicks: 13, 1, 0 becomes "0;1;13".
    QTest::newRow("clicked out of order") << "" << QList<int>{13, 1, 0} << "0;1;13";
    // The second click undoes the first, which leaves nothing selected.
    QTest::newRow("clicked twice") << "" << QList<int>{7, 7} << "-1";
    QTest::newRow("last cell cleared") << "0;1;13" << QList<int>{1, 0, 13} << "-1";
    // "-1" selects all 169 cells, so the click clears cell 0 and leaves 1 to 168.
    QTest::newRow("one cell off the full range") << "-1" << QList<int>{0} << rangeText(allCells().mid(1));
}

void RangeSelectorTest::clicksAreStoredInGridOrder()
{
    QFETCH(QString, stored);
    QFETCH(QList<int>, clicks);
    const auto dialog = openWith(stored);
    for (const int index : clicks)
        QTest::mouseClick(cellAt(*dialog, index), Qt::LeftButton);
    // Read while the dialog is still open: a click has to be stored at once, not on closing.
    QTEST(storedRange(), "expected");
}

void RangeSelectorTest::rangeTypeButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");

    QTest::newRow("all") << "ALL" << rangeText(allCells());
    // Pairs lie on the diagonal, where 13 * row + row makes steps of 14, from 0 to 168.
    QTest::newRow("pairs") << "PAIRS"
                           << "0;14;28;42;56;70;84;98;112;126;140;154;168";
    // Suited hands lie above the diagonal: index 1 is row 0, column 1. Offsuit hands mirror them
    // below it.
    QTest::newRow("suited") << "SUITED" << rangeText(cellsWhere([](int row, int column) { return row < column; }));
    QTest::newRow("offsuited") << "OFFSUITED"
                               << rangeText(cellsWhere([](int row, int column) { return row > column; }));
    QTest::newRow("clear") << "Clear selection"
                           << "-1";
}

void RangeSelectorTest::rangeTypeButtons()
{
    QFETCH(QString, button);
    // A selection of a pair, a suited and an offsuit class: each button replaces it.
    const auto dialog = openWith(QStringLiteral("1;14;26"));
    QPushButton *rangeButton = buttonNamed(*dialog, button);
    QVERIFY(rangeButton);
    QTest::mouseClick(rangeButton, Qt::LeftButton);
    QTEST(storedRange(), "expected");
}

// The pressed cell's state before the press decides the whole drag: pressed while clear, it
// selects the cells passed; pressed while selected, it clears them.
void RangeSelectorTest::dragPaintsThePressedState_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<int>>("path"); // the pressed cell first
    QTest::addColumn<QString>("expected");

    QTest::newRow("selects along a row") << "" << QList<int>{0, 1, 2, 3} << "0;1;2;3";
    QTest::newRow("selected cells stay") << "2;5" << QList<int>{0, 1, 2, 3} << "0;1;2;3;5";
    // Cell 13 is selected, so the drag clears: 26 and 39 go, 52 is clear already, and 0 and 40
    // stay because the path misses them.
    QTest::newRow("clears down a column") << "0;13;26;39;40" << QList<int>{13, 26, 39, 52} << "0;40";
    // Coming back to 20 must not toggle it again; it keeps the state the drag gave it.
    QTest::newRow("back over the pressed cell") << "" << QList<int>{20, 21, 20, 33} << "20;21;33";
}

void RangeSelectorTest::dragPaintsThePressedState()
{
    QFETCH(QString, stored);
    QFETCH(QList<int>, path);
    const auto dialog = openWith(stored);
    // The pressed cell keeps the mouse while the button is held: it gets every move.
    RangeCardCell *pressed = cellAt(*dialog, path.first());
    QTest::mousePress(pressed, Qt::LeftButton);
    // Declared outside the loop so that the release happens where the last move ended.
    QPoint position;
    for (const int index : path) {
        const RangeCardCell *over = cellAt(*dialog, index);
        // Goes through screen coordinates into those of the pressed cell, so the position may be
        // negative or past its edges.
        position = pressed->mapFromGlobal(over->mapToGlobal(over->rect().center()));
        // A move event names no button as its cause; the held left button goes in the separate set
        // of pressed buttons.
        QMouseEvent move(QEvent::MouseMove, position, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pressed, &move);
    }
    QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier, position);
    QTEST(storedRange(), "expected");
}

// The answer is the position of a button in the question, 0 for YES and 1 for CANCEL, or -1 for a
// box dismissed without a choice, which counts as cancel.
void RangeSelectorTest::closingAnEmptyRange_data()
{
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<QString>("expected");

    const QString all = rangeText(allCells());
    QTest::newRow("DONE, yes") << true << "DONE" << 0 << false << all;
    QTest::newRow("DONE, cancel") << true << "DONE" << 1 << true << "-1";
    QTest::newRow("window closed, cancel") << true << "window" << 1 << true << "-1";
    QTest::newRow("window closed, yes") << true << "window" << 0 << false << all;
    QTest::newRow("escape, cancel") << true << "escape" << 1 << true << "-1";
    QTest::newRow("box dismissed") << true << "DONE" << -1 << true << "-1";
    // No question may come up here, so the answer given has no effect.
    QTest::newRow("range not empty") << false << "DONE" << 1 << false << "0;14";
}

void RangeSelectorTest::closingAnEmptyRange()
{
    QFETCH(bool, cleared);
    QFETCH(QString, closing);
    QFETCH(int, answer);
    QFETCH(QString, expected);
    // Declared before the dialog, so it is destroyed after it and the answerer can still append
    // while the dialog lives.
    QVector<UserMessage> questions;
    UserMessages::setAnswerer([&](const UserMessage &message) {
        questions.append(message);
        return answer;
    });
    const auto dialog = openWith(QStringLiteral("0;14"));
    if (cleared) {
        QTest::mouseClick(buttonNamed(*dialog, QStringLiteral("Clear selection")), Qt::LeftButton);
        QCOMPARE(storedRange(), QStringLiteral("-1"));
    }

    if (closing == QLatin1String("DONE"))
        QTest::mouseClick(buttonNamed(*dialog, QStringLiteral("DONE")), Qt::LeftButton);
    else if (closing == QLatin1String("window"))
        dialog->close();
    else
        QTest::keyClick(dialog.get(), Qt::Key_Escape);

    if (cleared) {
        // Exactly one question: a close that follows from DONE must not ask again.
        QCOMPARE(questions.size(), 1);
        const UserMessage &question = questions.first();
        QCOMPARE(question.text,
                 QStringLiteral("Your hand range is empty, would you like to select all cards instead?"));
        QCOMPARE(question.icon, QMessageBox::Warning);
        QCOMPARE(question.buttons.size(), 2);
        QCOMPARE(question.buttons.at(0).text, QStringLiteral("YES"));
        QCOMPARE(question.buttons.at(1).text, QStringLiteral("CANCEL"));
    } else {
        QVERIFY(questions.isEmpty());
    }
    // The unique_ptr still owns the dialog, so closing may hide it but not delete it.
    QTEST(dialog->isVisible(), "staysOpen");
    QCOMPARE(storedRange(), expected);
    // The grid shows what is stored: every cell after "YES", none while the range stays empty.
    QCOMPARE(rangeText(selectedIndexes(*dialog)), expected);
}

void RangeSelectorTest::followsTheColourScheme_data()
{
    QTest::addColumn<bool>("darkAtOpening");
    QTest::newRow("opened light") << false;
    QTest::newRow("opened dark") << true;
}

void RangeSelectorTest::followsTheColourScheme()
{
    QFETCH(bool, darkAtOpening);
    Options().setValue(QStringLiteral("UseDarkMode"), darkAtOpening ? "1" : "0");
    const auto dialog = openWith(QStringLiteral("1"));
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QPushButton *clear = buttonNamed(*dialog, QStringLiteral("Clear selection"));
    QVERIFY(clear);
    // The first pass checks the look at opening, the second a switch while the dialog is open. No
    // events are processed in between, so the change has to reach the dialog directly.
    for (const bool dark : {darkAtOpening, !darkAtOpening}) {
        Options().setValue(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
        // The dialog's background, and the ink of the texts and of the clear link's icon on it.
        QCOMPARE(Looks::isDarkAt(dialog.get(), QPoint(5, 5)), dark);
        for (const char *name : {"rangeTitle", "rangeHint", "rangeLegendText"}) {
            const auto *label = dialog->findChild<QLabel *>(QLatin1String(name));
            QVERIFY2(label, name);
            QCOMPARE(Looks::luminance(label->palette().color(QPalette::WindowText)) > 0.5, dark);
        }
        const double ink = Looks::iconInk(clear->icon(), clear->iconSize());
        // A negative ink has to fail here, since in the light scheme it would pass the next check
        // as dark ink.
        QVERIFY(ink >= 0);
        QCOMPARE(ink > 0.5, dark);
    }
    // The scheme is an option outside the dialog, so it is put back to light for the tests that
    // follow.
    Options().setValue(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
}

void RangeSelectorTest::screenshot()
{
    const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set BRIVEL_SCREENSHOTS to a folder to keep a picture of the dialog");
    GuiUtils::registerFonts();
    // Pairs down to sevens and the broadway hands, suited and offsuit.
    for (const bool dark : {false, true}) {
        Options().setValue(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
        // Eight pairs and the 20 other cells with row and column up to 4, 28 in all: index 4 (row
        // 0, column 4) is in, index 5 is out.
        const auto dialog = openWith(rangeText(
            cellsWhere([](int row, int column) { return row == column ? row <= 7 : qMax(row, column) <= 4; })));
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // Saving doesn't create the folder; if it is missing, save returns false and the test
        // fails.
        QVERIFY(dialog->grab().save(
            folder
            + (dark ? QStringLiteral("/range-selector-dark.png") : QStringLiteral("/range-selector-light.png"))));
    }
    Options().setValue(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
}

// Widgets need a QApplication, which this main function makes.
QTEST_MAIN(RangeSelectorTest)
#include "tst_range_selector.moc"
