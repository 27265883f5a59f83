// Font sizes, layouts, the busy cursor, and the message boxes in the program's look. Set
// BRIVEL_SCREENSHOTS to a folder to keep pictures of a box, light and dark.
#include "GuiUtils.h"
#include "Looks.h"
#include "SingletonOptions.h"
#include "UserMessage.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QtTest>

// The tests share one process, and with it the override cursor and the options singleton. A test
// that changes either puts it back at its end.
class GuiUtilsTest : public QObject
{
    Q_OBJECT

private slots:
    void pointSizes_data();
    void pointSizes();
    void fontsAndStyles();
    void clearLayoutEmptiesNestedLayouts();
    void busyCursor();
    void messageBoxes_data();
    void messageBoxes();
    void messageBoxesHaveTheProgramsLook_data();
    void messageBoxesHaveTheProgramsLook();
    void messageBoxAnswersWithTheButtonClicked();
};

// The points are size * 72 / dpi, brought up to the half point and to no less than 9. So 15 at 96
// dpi gives 11.25 and becomes 11.5, 8 gives 6 and becomes 9, and 12 gives exactly 9.
void GuiUtilsTest::pointSizes_data()
{
    QTest::addColumn<qreal>("size");
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<qreal>("points");
    QTest::newRow("12 at 96 dpi is raised to 9") << 12.0 << 96.0 << 9.0;
    QTest::newRow("16 at 96 dpi") << 16.0 << 96.0 << 12.0;
    QTest::newRow("15 at 96 dpi: up to the half point") << 15.0 << 96.0 << 11.5;
    QTest::newRow("8 at 96 dpi") << 8.0 << 96.0 << 9.0;
    QTest::newRow("20 at 120 dpi") << 20.0 << 120.0 << 12.0;
    // A dpi of 0 cannot be divided by; the row expects the same 12 points as 16 at 96 dpi.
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
    // An index past the known families gives an empty name.
    QVERIFY(GuiUtils::fontFamily(3).isEmpty());
    // The start and the end of the style are checked, and the number of points between them is
    // left open.
    QVERIFY(GuiUtils::fontStyle(1, 40, true).startsWith(QStringLiteral("font-family: \"Montserrat\"; font-size: ")));
    QVERIFY(GuiUtils::fontStyle(1, 40, true).endsWith(QStringLiteral("pt; font-weight: bold;")));
    QCOMPARE(GuiUtils::appFont(0, 40, true).weight(), int(QFont::Bold));
    // The button is made without a parent, so the test has to delete it itself.
    std::unique_ptr<QPushButton> button(GuiUtils::greenButton(QStringLiteral("START")));
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(button->styleSheet().contains(QStringLiteral("#4cbb17")));
}

void GuiUtilsTest::clearLayoutEmptiesNestedLayouts()
{
    QWidget window;
    QBoxLayout *outer = GuiUtils::verticalLayout();
    window.setLayout(outer);
    // A QPointer turns null when its object is deleted, which is how the test sees the moment of
    // deletion.
    QPointer<QLabel> top = new QLabel(QStringLiteral("top"));
    QPointer<QLabel> inner = new QLabel(QStringLiteral("inner"));
    outer->addWidget(top);
    // The inner label sits one layout deeper, so clearLayout() has to go down into nested layouts
    // to reach it.
    outer->addLayout(GuiUtils::horizontalLayout(inner));
    QCOMPARE(outer->contentsMargins(), QMargins());

    GuiUtils::clearLayout(outer);
    QCOMPARE(outer->count(), 0);
    QVERIFY(top && inner); // deleted later, by the event loop
    // Deferred deletions wait for an event loop, and none runs in this test. Sending them by hand,
    // for any receiver, does the loop's part.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!top && !inner);
}

void GuiUtilsTest::busyCursor()
{
    GuiUtils::setBusy(true);
    GuiUtils::setBusy(true); // not stacked twice
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt keeps override cursors on a stack. Had the two calls above pushed two, this one call
    // would leave a wait cursor behind and the next check would fail.
    GuiUtils::setBusy(false);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void GuiUtilsTest::messageBoxes_data()
{
    QTest::addColumn<bool>("copyable");
    QTest::addColumn<QStringList>("buttons"); // empty: the OK button
    QTest::newRow("plain") << false << QStringList();
    QTest::newRow("copyable") << true << QStringList();
    QTest::newRow("copyable, two buttons") << true << QStringList{QStringLiteral("COPY"), QStringLiteral("CLOSE")};
}

void GuiUtilsTest::messageBoxes()
{
    QFETCH(bool, copyable);
    QFETCH(QStringList, buttons);
    UserMessage message;
    message.title = QStringLiteral("Address");
    // The text is rich text already: the line break has to become <br>, while &amp; must stay as
    // it is and not be escaped a second time.
    message.text = QStringLiteral("Open this:\nhttps://example.org/a?b=1&amp;c=2");
    message.copyable = copyable;
    for (const QString &text : buttons)
        message.buttons.append({text, QMessageBox::ActionRole});
    // Shown over a window with a style sheet of its own, as the program's boxes are.
    QWidget window;
    // A style sheet also applies to the child widgets, a box with this window as its parent
    // included.
    window.setStyleSheet(QStringLiteral("QLabel { color: #34373c; }"));
    const std::unique_ptr<QMessageBox> box = UserMessages::messageBox(message, &window);
    box->show();
    // The label's width, read below, is settled once the box has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->windowTitle(), message.title);
    QCOMPARE(box->text(), QStringLiteral("Open this:<br>https://example.org/a?b=1&amp;c=2"));
    // A box with nothing to copy keeps what the style gives; some styles give no selecting.
    const Qt::TextInteractionFlags selecting = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    if (copyable)
        QCOMPARE(box->textInteractionFlags() & selecting, selecting);
    else
        QCOMPARE(box->textInteractionFlags(), QMessageBox().textInteractionFlags());
    // The name Qt itself gives to the label with a message box's text. Should Qt name it
    // otherwise, the check for null reports it.
    auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(text);
    // Holds both ways: a copyable box is at least 500 wide, a plain one must stay narrower.
    QCOMPARE(text->width() >= 500, copyable);
    const QList<QAbstractButton *> shown = box->buttons();
    // With no buttons asked for, the box still has one, the OK button.
    QCOMPARE(shown.size(), qMax(1, int(buttons.size())));
    // The "answer" property is the button's place in message.buttons: COPY has 0, CLOSE has 1, and
    // a lone OK button 0. The place is looked up by the text, because buttons() need not keep the
    // order given.
    for (QAbstractButton *button : shown)
        QCOMPARE(button->property("answer").toInt(), buttons.isEmpty() ? 0 : int(buttons.indexOf(button->text())));
}

void GuiUtilsTest::messageBoxesHaveTheProgramsLook_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void GuiUtilsTest::messageBoxesHaveTheProgramsLook()
{
    QFETCH(bool, dark);
    GuiUtils::registerFonts();
    // Set before the box is built, so that the box is made for this mode.
    SingletonOptions::instance()->observe(QStringLiteral("UseDarkMode"), dark ? "1" : "0");
    UserMessage message;
    message.icon = QMessageBox::Question;
    message.text = QStringLiteral("Do you really want to end this session?");
    message.buttons = {{QStringLiteral("YES"), QMessageBox::YesRole},
                       {QStringLiteral("CANCEL"), QMessageBox::RejectRole}};
    // No parent this time, so the look cannot come from a window's style sheet.
    const std::unique_ptr<QMessageBox> box = UserMessages::messageBox(message);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));

    const auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(text);
    QCOMPARE(text->font().family(), QStringLiteral("Montserrat"));
    // Text and ground have to change together: light text (a luminance above 0.5) in dark mode,
    // dark text in light mode, with the ground near the corner checked next.
    QCOMPARE(Looks::luminance(text->palette().color(QPalette::WindowText)) > 0.5, dark);
    QCOMPARE(Looks::isDarkAt(box.get(), QPoint(3, 3)), dark);
    QStringList texts;
    for (const QAbstractButton *button : box->buttons()) {
        texts << button->text();
        // Just the beginning of the name is compared, so "Montserrat SemiBold" passes as well.
        QVERIFY2(button->font().family().startsWith(QStringLiteral("Montserrat")), qPrintable(button->font().family()));
    }
    // The order of the buttons follows their roles and the platform, so the texts are sorted
    // before they are compared.
    texts.sort();
    QCOMPARE(texts, (QStringList{"CANCEL", "YES"}));

    const QString folder = qEnvironmentVariable("BRIVEL_SCREENSHOTS");
    if (!folder.isEmpty())
        box->grab().save(folder
                         + (dark ? QStringLiteral("/message-box-dark.png") : QStringLiteral("/message-box-light.png")));
    // The option outlives this test, so the tests after it get the light look back.
    SingletonOptions::instance()->observe(QStringLiteral("UseDarkMode"), QStringLiteral("0"));
}

void GuiUtilsTest::messageBoxAnswersWithTheButtonClicked()
{
    // The buttons are laid out by their roles, not in the order given; the answer is the order given.
    UserMessage message;
    message.buttons = {{QStringLiteral("CLOSE APP"), QMessageBox::YesRole},
                       {QStringLiteral("RETRY"), QMessageBox::NoRole}};
    // ask() does not return before the box is answered, so the click has to be queued first. The
    // timer fires inside the box's own event loop.
    QTimer::singleShot(0, qApp, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QLatin1String("RETRY"))
                button->click();
        }
    });
    // RETRY is the second button given, so its answer is 1, wherever the platform places it.
    QCOMPARE(UserMessages::ask(message), 1);
}

QTEST_MAIN(GuiUtilsTest)
#include "tst_gui_utils.moc"
