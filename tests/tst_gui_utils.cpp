// Font sizes, layouts, the busy cursor and the message boxes.
#include "GuiUtils.h"
#include "UserMessage.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QtTest>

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
    void answerIsTheButtonClicked();
};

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
    QVERIFY(GuiUtils::fontFamily(3).isEmpty());
    QVERIFY(GuiUtils::fontStyle(1, 40, true).startsWith(QStringLiteral("font-family: \"Montserrat\"; font-size: ")));
    QVERIFY(GuiUtils::fontStyle(1, 40, true).endsWith(QStringLiteral("pt; font-weight: bold;")));
    QCOMPARE(GuiUtils::appFont(0, 40, true).weight(), int(QFont::Bold));
    std::unique_ptr<QPushButton> button(GuiUtils::greenButton(QStringLiteral("START")));
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(button->styleSheet().contains(QStringLiteral("#4cbb17")));
}

void GuiUtilsTest::clearLayoutEmptiesNestedLayouts()
{
    QWidget window;
    QBoxLayout *outer = GuiUtils::verticalLayout();
    window.setLayout(outer);
    QPointer<QLabel> top = new QLabel(QStringLiteral("top"));
    QPointer<QLabel> inner = new QLabel(QStringLiteral("inner"));
    outer->addWidget(top);
    outer->addLayout(GuiUtils::horizontalLayout(inner));
    QCOMPARE(outer->contentsMargins(), QMargins());

    GuiUtils::clearLayout(outer);
    QCOMPARE(outer->count(), 0);
    QVERIFY(top && inner); // deleted later, by the event loop
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!top && !inner);
}

void GuiUtilsTest::busyCursor()
{
    GuiUtils::setBusy(true);
    GuiUtils::setBusy(true); // not stacked twice
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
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
    message.text = QStringLiteral("Open this:\nhttps://example.org/a?b=1&amp;c=2");
    message.copyable = copyable;
    for (const QString &text : buttons)
        message.buttons.append({text, QMessageBox::ActionRole});
    // Shown over a window with a style sheet of its own, as the program's boxes are.
    QWidget window;
    window.setStyleSheet(QStringLiteral("QLabel { color: #34373c; }"));
    std::unique_ptr<QMessageBox> box(UserMessages::newBox(message, &window));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->windowTitle(), message.title);
    QCOMPARE(box->text(), QStringLiteral("Open this:<br>https://example.org/a?b=1&amp;c=2"));
    // A box with nothing to copy keeps what the style gives; some styles give no selecting.
    const Qt::TextInteractionFlags selecting = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    if (copyable)
        QCOMPARE(box->textInteractionFlags() & selecting, selecting);
    else
        QCOMPARE(box->textInteractionFlags(), QMessageBox().textInteractionFlags());
    auto *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(text);
    QCOMPARE(text->width() >= 500, copyable);
    const QList<QAbstractButton *> shown = box->buttons();
    QCOMPARE(shown.size(), qMax(1, int(buttons.size())));
    for (QAbstractButton *button : shown)
        QCOMPARE(button->property("answer").toInt(), buttons.isEmpty() ? 0 : int(buttons.indexOf(button->text())));
}

void GuiUtilsTest::answerIsTheButtonClicked()
{
    UserMessage message;
    message.text = QStringLiteral("Which one?");
    message.buttons = {{QStringLiteral("FIRST"), QMessageBox::YesRole},
                       {QStringLiteral("SECOND"), QMessageBox::NoRole}};
    // Once the box shows, the person in front of it clicks SECOND.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QLatin1String("SECOND"))
                button->click();
        }
    });
    QCOMPARE(UserMessages::ask(message), 1);
}

QTEST_MAIN(GuiUtilsTest)
#include "tst_gui_utils.moc"
