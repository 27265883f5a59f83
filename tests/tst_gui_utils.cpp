// Font sizes, layouts and the busy cursor.
#include "GuiUtils.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QtTest>

// The helpers are static functions, so most checks compare a returned value directly; the layout
// and cursor tests look at the state the calls leave behind.
class GuiUtilsTest : public QObject
{
    Q_OBJECT

private slots:
    void pointSizes_data();
    void pointSizes();
    void fontsAndStyles();
    void clearLayoutEmptiesNestedLayouts();
    void busyCursor();
};

void GuiUtilsTest::pointSizes_data()
{
    QTest::addColumn<qreal>("size");
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<qreal>("points");
    // Points are pixels x 72 / dpi, rounded up to the next half and never below 9. So 15 at 96 dpi
    // gives 11.25 and becomes 11.5, 8 gives 6 and becomes 9, and 20 at 120 dpi gives 12.
    QTest::newRow("12 at 96 dpi is raised to 9") << 12.0 << 96.0 << 9.0;
    QTest::newRow("16 at 96 dpi") << 16.0 << 96.0 << 12.0;
    QTest::newRow("15 at 96 dpi: up to the half point") << 15.0 << 96.0 << 11.5;
    QTest::newRow("8 at 96 dpi") << 8.0 << 96.0 << 9.0;
    QTest::newRow("20 at 120 dpi") << 20.0 << 120.0 << 12.0;
    QTest::newRow("unknown screen counts as 96 dpi") << 16.0 << 0.0 << 12.0;
}

void GuiUtilsTest::pointSizes()
{
    QFETCH(qreal, size);
    QFETCH(qreal, dpi);
    QTEST(GuiUtils::pointSizeFor(size, dpi), "points");
}

void GuiUtilsTest::fontsAndStyles()
{
    QCOMPARE(GuiUtils::fontFamily(2), QStringLiteral("Montserrat SemiBold"));
    // Index 3 lies past the last family and yields an empty name.
    QVERIFY(GuiUtils::fontFamily(3).isEmpty());
    QVERIFY(GuiUtils::fontStyle(1, 40, true).startsWith(QStringLiteral("font-family: \"Montserrat\"; font-size: ")));
    QVERIFY(GuiUtils::fontStyle(1, 40, true).endsWith(QStringLiteral("pt; font-weight: bold;")));
    QCOMPARE(GuiUtils::appFont(0, 40, true).weight(), int(QFont::Bold));
    // The button has no parent to delete it, so the test owns it.
    std::unique_ptr<QPushButton> button(GuiUtils::greenButton(QStringLiteral("START")));
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(button->styleSheet().contains(QStringLiteral("#4cbb17")));
}

void GuiUtilsTest::clearLayoutEmptiesNestedLayouts()
{
    QWidget window;
    QBoxLayout *outer = GuiUtils::verticalLayout();
    window.setLayout(outer);
    // A QPointer turns null when its object is deleted, which lets the test see the moment the
    // labels go.
    QPointer<QLabel> top = new QLabel(QStringLiteral("top"));
    QPointer<QLabel> inner = new QLabel(QStringLiteral("inner"));
    outer->addWidget(top);
    outer->addLayout(GuiUtils::horizontalLayout(inner));
    QCOMPARE(outer->contentsMargins(), QMargins());

    GuiUtils::clearLayout(outer);
    QCOMPARE(outer->count(), 0);
    QVERIFY(top && inner); // deleted later, by the event loop
    // Deferred deletions wait for an event loop, and none is running here, so they are delivered
    // by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!top && !inner);
}

void GuiUtilsTest::busyCursor()
{
    GuiUtils::setBusy(true);
    GuiUtils::setBusy(true); // not stacked twice
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    GuiUtils::setBusy(false);
    // One release undoes both calls; had the cursor been stacked, one override would still be in
    // place.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(GuiUtilsTest)
#include "tst_gui_utils.moc"
