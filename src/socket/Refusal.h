#pragma once

#include "OnlineErrors.h"

#include <QMetaType>

// Why a service turned a request down, in the terms the user is told of it. The codes that
// only mean a lost connection are no refusal: the connection starts over by itself.
enum class Refusal {
    WrongCredentials,
    ServiceFailure,
    LoginImpossible,
    TooManyConnections,
    // A code the client has no words of its own for; it is shown with the code.
    Other
};
Q_DECLARE_METATYPE(Refusal)

inline Refusal refusalOf(int onlineErrorCode)
{
    switch (onlineErrorCode) {
    case OnlineError::WrongCredentials: return Refusal::WrongCredentials;
    case OnlineError::ServiceFailure: return Refusal::ServiceFailure;
    case OnlineError::LoginImpossible: return Refusal::LoginImpossible;
    case OnlineError::TooManyConnections: return Refusal::TooManyConnections;
    default: return Refusal::Other;
    }
}
