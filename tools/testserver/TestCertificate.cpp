/*
 * Makes a P-256 key and a self-signed certificate with OpenSSL in the constructor. Both are kept
 * only when every step succeeds, otherwise both members stay null, which is what IsValid reports.
 * The PEM accessors serialise the certificate through a memory BIO.
 */
#include "tools/testserver/TestCertificate.h"

#include <fstream>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

// Parses the extension from its text form, with the certificate as both issuer and subject in the
// context, and appends it at the end. ext is freed whether or not the add succeeded.
bool AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

}  // namespace

TestCertificate::TestCertificate() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        // The value 2 means X.509 v3, which the extensions below require.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from one hour ago until one day ahead, so small clock differences between
        // processes do not reject it.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equals subject, which makes the certificate self-signed; it is signed with its
        // own key below.
        X509_set_issuer_name(cert, name);
        ok = AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
             AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
             X509_sign(cert, key, EVP_sha256()) > 0;
    }
    // Either pointer may be null here; both are freed and the members stay null.
    if (!ok) {
        X509_free(cert);
        EVP_PKEY_free(key);
        return;
    }
    cert_ = cert;
    key_ = key;
}

TestCertificate::~TestCertificate() {
    X509_free(cert_);
    EVP_PKEY_free(key_);
}

std::string TestCertificate::CertificatePem() const {
    // An invalid certificate gives an empty string.
    if (!cert_) return {};
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert_);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(n));
    BIO_free(bio);
    return pem;
}

bool TestCertificate::WriteCertificatePem(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string pem = CertificatePem();
    out.write(pem.data(), static_cast<std::streamsize>(pem.size()));
    // An empty PEM counts as failure, even though the file was already opened and truncated.
    return !pem.empty() && static_cast<bool>(out);
}
