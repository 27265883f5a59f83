/*
 * Makes random salts, derives slow password hashes from them and compares a secret with a stored
 * hash by deriving it again with the same salt and iteration count. The functions share no state,
 * so several threads can run them at once.
 */
#include "PasswordHasher.h"

#include <QCryptographicHash>
#include <QString>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace PasswordHasher {

QByteArray newSalt()
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), salt.size()) != 1)
        return QByteArray();
    return salt;
}

QByteArray hash(const QByteArray &secret, const QByteArray &salt, int iterations)
{
    QByteArray out(HashBytes, Qt::Uninitialized);
    PKCS5_PBKDF2_HMAC(secret.constData(), secret.size(), reinterpret_cast<const unsigned char *>(salt.constData()),
                      salt.size(), iterations, EVP_sha256(), out.size(), reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

bool matches(const QByteArray &secret, const QByteArray &salt, int iterations, const QByteArray &expected)
{
    const QByteArray computed = hash(secret, salt, iterations);
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides.
    return computed.size() == expected.size()
           && CRYPTO_memcmp(computed.constData(), expected.constData(), size_t(computed.size())) == 0;
}

QByteArray clientDigest(const QByteArray &prefix, const QString &password)
{
    return QCryptographicHash::hash(prefix + password.toUtf8(), QCryptographicHash::Md5).toHex();
}

} // namespace PasswordHasher
