/*
 * Turns the signals of a SocketConnection into message boxes and acts on what the user answers.
 * The constructor does the wiring; from then on control arrives through the signals, and the
 * private slots build a UserMessage, show it and then quit, retry or simply return. Wording for
 * refusals is kept apart in refusalText, so the slots decide only what happens next.
 */
#include "ConnectionPresenter.h"

#include "GuiUtils.h"
#include "SocketConnection.h"
#include "UserMessage.h"
#include "WebBrivel.h"

#include <QCoreApplication>

// The texts are translated in the connection's context, "SocketConnection": they are about it.

namespace {

const char *const SupportAddress = "support@pokerbrivel.app";

// The opening of a text, then the address to write to and the promise to help.
QString askingToWrite(const QString &opening)
{
    // The address follows the opening directly, so an opening, translated or not, has to end with
    // its own space.
    return opening + QLatin1String(SupportAddress)
           + QCoreApplication::translate("SocketConnection",
                                         ". We will do our best to resolve this issue in a timely manner.");
}

// Known refusals return from their case; Other leaves the switch for the general text below, the
// one text that shows the code. With code 7 it begins "Internal error [code: 7]."
QString refusalText(Refusal refusal, int code)
{
    switch (refusal) {
    case Refusal::WrongCredentials:
        return QCoreApplication::translate("SocketConnection",
                                           "Login attempt failed. Please check your email/password and try again.");
    case Refusal::ServiceFailure:
        return askingToWrite(QCoreApplication::translate(
            "SocketConnection",
            "Unfortunately our system encountered a problem and is unable to process your request. We apologise for "
            "the inconvenience caused and ask you to try again later or please contact us on "));
    case Refusal::LoginImpossible:
        return askingToWrite(QCoreApplication::translate(
            "SocketConnection",
            "Unfortunately our system encountered a problem and is unable to log you in. We apologise for the "
            "inconvenience caused and ask you to please contact us on "));
    case Refusal::TooManyConnections:
        return QCoreApplication::translate(
            "SocketConnection",
            "Maximum number of simultaneous connections reached.\nPlease try again in a few minutes.");
    case Refusal::Other: break;
    }
    // The code is filled in first, inside the translated sentence. The three finished strings then
    // go into one arg call, which does not search inserted text for further place markers.
    return QStringLiteral(
               "<p align=\"left\" style=\"font-family: Arial; font-size: 10pt;\">%1<a href=\"%2\">%3</a>.</p>")
        .arg(QCoreApplication::translate("SocketConnection", "Internal error [code: %1]. For additional assistance ")
                 .arg(code),
             WebBrivel::instance()->url(WebBrivel::Contact),
             QCoreApplication::translate("SocketConnection", "please contact customer support"));
}

} // namespace

// The connection is kept as a plain pointer and is not owned; it has to outlive the presenter,
// which calls back into it after a question.
ConnectionPresenter::ConnectionPresenter(SocketConnection *connection, QObject *parent)
    : QObject(parent),
      m_connection(connection)
{
    connect(connection, &SocketConnection::refused, this, &ConnectionPresenter::showRefusal);
    connect(connection, &SocketConnection::failingRepeatedly, this, &ConnectionPresenter::askRetryOrQuit);
    connect(connection, &SocketConnection::certificateRejected, this, &ConnectionPresenter::showCertificateProblem);
    // Passing this as the context ends the link to the free-standing call when the presenter is
    // destroyed.
    connect(connection, &SocketConnection::busy, this, &GuiUtils::setBusy);
}

void ConnectionPresenter::showRefusal(Refusal refusal, int code)
{
    UserMessage message;
    message.text = refusalText(refusal, code);
    UserMessages::ask(message);
    // Wrong credentials leave the sign-in form to try again; the others end the program.
    if (refusal != Refusal::WrongCredentials)
        UserMessages::quitApplication();
}

void ConnectionPresenter::askRetryOrQuit()
{
    UserMessage message;
    message.text = QCoreApplication::translate("SocketConnection", "A connection problem occurred");
    message.buttons = {{QCoreApplication::translate("SocketConnection", "CLOSE APP"), QMessageBox::YesRole},
                       {QCoreApplication::translate("SocketConnection", "RETRY"), QMessageBox::NoRole}};
    // Answer 0 is taken as CLOSE APP, the first entry of buttons, so reordering the two entries
    // would swap quitting and retrying.
    if (UserMessages::ask(message) == 0) {
        m_connection->stopRetrying();
        UserMessages::quitApplication();
        return;
    }
    m_connection->retryConnection();
}

void ConnectionPresenter::showCertificateProblem(const QStringList &errors, const QString &certificateFile)
{
    QStringList lines;
    // The message is written as HTML, so a "<" or "&" in an error has to be escaped or it would be
    // read as markup.
    for (const QString &error : errors)
        lines.append(error.toHtmlEscaped());
    UserMessage message;
    message.text = QCoreApplication::translate(
                       "SocketConnection",
                       "The evaluation server could not prove its identity, so PokerBrivel does not use the "
                       "connection:<br>%1<br><br>Check that the certificate file <b>%2</b> is the one of the server "
                       "you connect to (setting ServerCertificate).")
                       .arg(lines.join(QStringLiteral("<br>")), certificateFile.toHtmlEscaped());
    // Only informs: neither a quit nor a retry follows from here.
    UserMessages::ask(message);
}
