#include "UserMessage.h"

#include "GuiUtils.h"

#include <QApplication>
#include <QPushButton>

#include <memory>

namespace UserMessages {

namespace {

// Room for a web address or a command line of the program's own.
constexpr int CopyableTextWidth = 560;

Answerer &answerer()
{
    static Answerer instance;
    return instance;
}

std::function<void()> &quitHandler()
{
    static std::function<void()> instance;
    return instance;
}

// Rich text ignores line breaks; the texts keep theirs.
QString displayedText(const UserMessage &message)
{
    if (message.format != Qt::RichText)
        return message.text;
    QString text = message.text;
    return text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

std::unique_ptr<QMessageBox> messageBox(const UserMessage &message, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(message.icon);
    box->setWindowTitle(message.title);
    box->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    box->setWindowModality(Qt::WindowModal);
    QString styleSheet = GuiUtils::globalStyleSheet(); // a box without a parent window has the look too
    // The box's own text label, by the name the box gives it.
    if (message.copyable)
        styleSheet += QStringLiteral("QLabel#qt_msgbox_label { min-width: %1px; }").arg(CopyableTextWidth);
    box->setStyleSheet(styleSheet);
    // After the window flags and the style sheet: either change gives the box the style's own interaction again.
    if (message.copyable)
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setTextFormat(message.format);
    box->setText(displayedText(message));
    QVector<QAbstractButton *> buttons;
    if (message.buttons.isEmpty())
        buttons.append(box->addButton(QMessageBox::Ok));
    for (const UserMessage::Button &button : message.buttons)
        buttons.append(box->addButton(button.text, button.role));
    for (int i = 0; i < buttons.size(); ++i) {
        buttons.at(i)->setProperty("answer", i);
        buttons.at(i)->setCursor(Qt::PointingHandCursor);
    }
    return box;
}

int ask(const UserMessage &message)
{
    if (answerer())
        return answerer()(message);
    const std::unique_ptr<QMessageBox> box = messageBox(message, QApplication::activeWindow());
    box->exec();
    const QAbstractButton *clicked = box->clickedButton();
    return clicked ? clicked->property("answer").toInt() : -1;
}

void quitApplication()
{
    if (quitHandler()) {
        quitHandler()();
        return;
    }
    // Queued: a box answered before the event loop started must still end the program.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void setAnswerer(Answerer function)
{
    answerer() = std::move(function);
}

void setQuitHandler(std::function<void()> handler)
{
    quitHandler() = std::move(handler);
}

} // namespace UserMessages
