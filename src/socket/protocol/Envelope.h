#pragma once

#include "Declaration.pb.h"
#include "Online/OLError.pb.h"
#include "Online/OLMessage.pb.h"
#include "Poker/Message.pb.h"

#include <QByteArray>
#include <QString>

// Building and reading the envelope: every request or response is one extension of the
// Brivel.Poker.Message inside a Brivel.Declaration; failures are a Brivel.Online.Error.
namespace Envelope {

// The request or response of a Declaration, to be filled: setMessage(d, KVT::Poker::Trans::Login::Req).
template <typename Extension>
auto *setMessage(Brivel::Declaration &declaration, const Extension &extension)
{
    return declaration.MutableExtension(Brivel::Poker::Msg)->MutableExtension(extension);
}

template <typename Extension>
bool has(const Brivel::Declaration &declaration, const Extension &extension)
{
    return declaration.HasExtension(Brivel::Poker::Msg)
           && declaration.GetExtension(Brivel::Poker::Msg).HasExtension(extension);
}

template <typename Extension>
const auto &get(const Brivel::Declaration &declaration, const Extension &extension)
{
    return declaration.GetExtension(Brivel::Poker::Msg).GetExtension(extension);
}

bool isOnlineError(const Brivel::Declaration &declaration);
// The code of an online error; -1 when the declaration carries none.
int onlineErrorCode(const Brivel::Declaration &declaration);
Brivel::Declaration onlineError(int code, const QString &message = QString());

// A payload read from a frame; bytes that do not parse give false (and an empty declaration).
// Required fields that are missing read as their defaults.
bool parse(const QByteArray &payload, Brivel::Declaration *declaration);
// The wire form of a declaration, without the frame's length prefix.
QByteArray serialized(const Brivel::Declaration &declaration);

} // namespace Envelope
