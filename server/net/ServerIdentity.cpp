/*
 * Loads the TLS key and certificate from the data folder, creating the pair first if either file
 * is missing. A new pair takes the same path as an old one: create() only writes PEM files, and
 * loadOrCreate() then reads them back into m_key and m_certificate. Each failure that ends the
 * load leaves its reason in m_error.
 */
#include "ServerIdentity.h"

#include "FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

// The free function is part of the type, so the OpenSSL object is released on every return path.
// It must return void: BIO_free_all fits, while BIO_free, which returns int, would not.
template <typename T, void (*Free)(T *)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

// The BIO keeps ownership of the buffer behind data; the returned array is a copy and outlives it.
QByteArray pemOf(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

// The certificate stands as both issuer and subject in the context because it signs itself.
// X509_add_ext stores a copy, so the extension made here is still freed here; -1 appends it.
bool addExtension(X509 *certificate, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    Owned<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, const_cast<char *>(value)));
    return extension && X509_add_ext(certificate, extension.get(), -1) == 1;
}

} // namespace

QString ServerIdentity::certificateFileIn(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("server.crt"));
}

QString ServerIdentity::keyFileIn(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("server.key"));
}

bool ServerIdentity::loadOrCreate(const QString &dataFolder)
{
    const QString keyFile = keyFileIn(dataFolder);
    m_certificateFile = certificateFileIn(dataFolder);
    if (!QFileInfo::exists(keyFile) || !QFileInfo::exists(m_certificateFile)) {
        if (!FileModes::makePrivateFolder(dataFolder)) {
            m_error = QStringLiteral("cannot create the data folder %1").arg(dataFolder);
            return false;
        }
        if (!create(keyFile, m_certificateFile))
            return false;
    }
    // Exact modes, also for files an earlier start made under another umask.
    FileModes::setMode(keyFile, FileModes::PrivateFile);
    FileModes::setMode(m_certificateFile, FileModes::PublicFile);
    QFile key(keyFile);
    QFile certificate(m_certificateFile);
    if (!key.open(QIODevice::ReadOnly) || !certificate.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read %1 or %2").arg(keyFile, m_certificateFile);
        return false;
    }
    // The algorithm must match the kind of key create() makes. Text that does not parse gives a
    // null object, which the check below reports as damage.
    m_key = QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem);
    m_certificate = QSslCertificate(certificate.readAll(), QSsl::Pem);
    if (m_key.isNull() || m_certificate.isNull()) {
        m_error = QStringLiteral("%1 or %2 is damaged; remove both to make new ones").arg(keyFile, m_certificateFile);
        return false;
    }
    return true;
}

bool ServerIdentity::create(const QString &keyFile, const QString &certificateFile)
{
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    Owned<X509, X509_free> certificate(X509_new());
    if (!key || !certificate) {
        m_error = QStringLiteral("cannot make a key");
        return false;
    }
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) {
        m_error = QStringLiteral("the random source failed");
        return false;
    }
    serial[0] &= 0x7f; // a positive serial number
    Owned<BIGNUM, BN_free> serialNumber(BN_bin2bn(serial, sizeof serial, nullptr));
    // Versions count from zero: 2 means X.509 v3, the version that has extensions.
    X509_set_version(certificate.get(), 2);
    BN_to_ASN1_INTEGER(serialNumber.get(), X509_get_serialNumber(certificate.get()));
    // Validity starts an hour back, so a client whose clock runs slightly slow does not find the
    // certificate not yet valid. The end is 10 * 365 days, or 315360000 seconds, which fits even a
    // 32-bit long.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 10L * 365 * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME *name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"), -1, -1,
                               0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("brivel-server"), -1,
                               -1, 0);
    // The issuer is a copy of the subject, so the name's entries have to be complete by now.
    X509_set_issuer_name(certificate.get(), name);
    // Clients compare the host they connect to with these alternative names; any other host name
    // or address does not match.
    const bool extended = addExtension(certificate.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1")
                          && addExtension(certificate.get(), NID_basic_constraints, "critical,CA:FALSE")
                          && addExtension(certificate.get(), NID_key_usage, "critical,digitalSignature")
                          && addExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    // Signing comes last because the signature covers all the fields set above. X509_sign returns
    // the signature's length, hence the test for zero or less.
    if (!extended || X509_sign(certificate.get(), key.get(), EVP_sha256()) <= 0) {
        m_error = QStringLiteral("cannot make the certificate");
        return false;
    }

    Owned<BIO, BIO_free_all> keyPem(BIO_new(BIO_s_mem()));
    Owned<BIO, BIO_free_all> certificatePem(BIO_new(BIO_s_mem()));
    // No cipher or passphrase is given, so the key is written unencrypted and the file's mode is
    // what keeps it private.
    if (!PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)
        || !PEM_write_bio_X509(certificatePem.get(), certificate.get())) {
        m_error = QStringLiteral("cannot encode the key or the certificate");
        return false;
    }
    if (!FileModes::writeNewFile(keyFile, pemOf(keyPem.get()), FileModes::PrivateFile)
        || !FileModes::writeNewFile(certificateFile, pemOf(certificatePem.get()), FileModes::PublicFile)) {
        m_error = QStringLiteral("cannot write %1 or %2").arg(keyFile, certificateFile);
        return false;
    }
    return true;
}
