#pragma once

#include <QByteArray>

// Accounts keep only a salted, slow hash of the password digest the client sends, so a stolen
// store does not reveal it. Hashing is deliberately expensive: run it off the event loop.
namespace PasswordHasher {

constexpr int Iterations = 200000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

// Empty when the random source fails.
QByteArray newSalt();
// PBKDF2-HMAC-SHA256.
QByteArray hash(const QByteArray &secret, const QByteArray &salt, int iterations);
// Compares in constant time.
bool matches(const QByteArray &secret, const QByteArray &salt, int iterations, const QByteArray &expected);

// The digest a client sends for a typed password: MD5 of the prefix and the password, in hex.
QByteArray clientDigest(const QByteArray &prefix, const QString &password);

} // namespace PasswordHasher
