#pragma once

#include <QMessageBox>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

// A message box of the program, described before it is shown: every box goes through ask(), so
// tests can answer it without a person.
struct UserMessage
{
    struct Button
    {
        QString text;
        QMessageBox::ButtonRole role;
    };

    QString title = QStringLiteral("PokerBrivel 4");
    QString text;
    QMessageBox::Icon icon = QMessageBox::Warning;
    Qt::TextFormat format = Qt::RichText;
    // The text holds something to take elsewhere, an address or a command: it can be selected,
    // and the box is wide enough to keep a long line of it whole.
    bool copyable = false;
    // None: a single OK button.
    QVector<Button> buttons;
};

namespace UserMessages {

// The box that ask() shows for the message, in the program's fonts and colours, not shown yet;
// each button's "answer" property is its index in the answer.
std::unique_ptr<QMessageBox> messageBox(const UserMessage &message, QWidget *parent = nullptr);

// Shows the message window-modal over the active window, without close, minimise or maximise
// buttons, and waits for the answer: the index of the button clicked (0 for the OK button), -1
// when the box was dismissed otherwise.
int ask(const UserMessage &message);

// Quits the application once control is back in its event loop.
void quitApplication();

// Tests stand in for the person: the answerer sees each message and returns a button index;
// the quit handler replaces quitting. Empty functions restore the real behaviour.
using Answerer = std::function<int(const UserMessage &)>;
void setAnswerer(Answerer answerer);
void setQuitHandler(std::function<void()> handler);

} // namespace UserMessages
