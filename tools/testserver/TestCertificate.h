#pragma once
// A self-signed certificate made at test time for a loopback TLS server
// (subject and alternative names 127.0.0.1 and localhost). Nothing trusts it
// unless a test hands its PEM file to the client.

#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

class TestCertificate {
public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    // True when the key and certificate were made.
    bool IsValid() const { return cert_ && key_; }
    X509* Certificate() const { return cert_; }
    EVP_PKEY* PrivateKey() const { return key_; }
    // The certificate in PEM form.
    std::string CertificatePem() const;
    // Writes the PEM to path; false on failure.
    bool WriteCertificatePem(const std::string& path) const;

private:
    X509* cert_ = nullptr;
    EVP_PKEY* key_ = nullptr;
};
