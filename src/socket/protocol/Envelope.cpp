#include "Envelope.h"

namespace Envelope {

bool isOnlineError(const Brivel::Declaration &declaration)
{
    return declaration.HasExtension(Brivel::Online::Msg)
           && declaration.GetExtension(Brivel::Online::Msg).HasExtension(Brivel::Online::Err);
}

int onlineErrorCode(const Brivel::Declaration &declaration)
{
    if (!isOnlineError(declaration))
        return -1;
    return declaration.GetExtension(Brivel::Online::Msg).GetExtension(Brivel::Online::Err).code();
}

Brivel::Declaration onlineError(int code, const QString &message)
{
    Brivel::Declaration declaration;
    Brivel::Online::Error *error =
        declaration.MutableExtension(Brivel::Online::Msg)->MutableExtension(Brivel::Online::Err);
    error->set_code(code);
    if (!message.isEmpty())
        error->set_message(message.toStdString());
    return declaration;
}

bool parse(const QByteArray &payload, Brivel::Declaration *declaration)
{
    // A required field left out reads as its default: the client leaves a card's rank unset
    // for a rank it cannot name, and the other side reads that as "Void".
    if (declaration->ParsePartialFromArray(payload.constData(), payload.size()))
        return true;
    declaration->Clear();
    return false;
}

QByteArray serialized(const Brivel::Declaration &declaration)
{
    const std::string bytes = declaration.SerializePartialAsString();
    return QByteArray(bytes.data(), int(bytes.size()));
}

} // namespace Envelope
