#include "UserMessage.h"

#include <QApplication>
#include <QPushButton>

namespace UserMessages {

namespace {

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

int ask(const UserMessage &message)
{
    if (answerer())
        return answerer()(message);

    QMessageBox box(QApplication::activeWindow());
    box.setIcon(message.icon);
    box.setWindowTitle(message.title);
    box.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    box.setWindowModality(Qt::WindowModal);
    if (!message.styleSheet.isEmpty())
        box.setStyleSheet(message.styleSheet);
    box.setTextFormat(message.format);
    box.setText(displayedText(message));
    QVector<QAbstractButton *> buttons;
    if (message.buttons.isEmpty())
        buttons.append(box.addButton(QMessageBox::Ok));
    for (const UserMessage::Button &button : message.buttons)
        buttons.append(box.addButton(button.text, button.role));
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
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
