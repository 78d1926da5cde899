#pragma once
// A self-signed certificate for "localhost" and 127.0.0.1, valid until 2126,
// and its key: the identity of the loopback TLS servers of the tests. It
// protects nothing; a test that wants the client to trust it adds it to the
// default TLS configuration as an authority.

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

namespace tomeric::testing {

inline QSslCertificate TestCertificate()
{
    static const QByteArray pem =
        "-----BEGIN CERTIFICATE-----\n"
        "MIIBnDCCAUGgAwIBAgIUCRQ1WWY5AdBaHCQijON6p6ZcEVwwCgYIKoZIzj0EAwIw\n"
        "FDESMBAGA1UEAwwJbG9jYWxob3N0MCAXDTI2MTIwOTIyNDEwOFoYDzIxMjYxMTE1\n"
        "MjI0MTA4WjAUMRIwEAYDVQQDDAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjO\n"
        "PQMBBwNCAAQLGJn0Pl82WGur/IukWcD9tWmTjOygQkeFPRLUh7qxINQm/7AMPZ2p\n"
        "N3a2CfjQ9LPtAnGAmfcj4diQL4bVzJxgo28wbTAdBgNVHQ4EFgQUQ4MmR/ZOMRgz\n"
        "0KmCblYK99e6hWswHwYDVR0jBBgwFoAUQ4MmR/ZOMRgz0KmCblYK99e6hWswDwYD\n"
        "VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwCgYIKoZI\n"
        "zj0EAwIDSQAwRgIhAKbVr6yOhK8HLBSrIR5VsquM+N9jOwU1lg8D6SZMZg+1AiEA\n"
        "5tqae862N+rzrdTooFw7SHLMA1pdLzMomH+Ca94B4ec=\n"
        "-----END CERTIFICATE-----\n";
    return QSslCertificate(pem);
}

inline QSslKey TestPrivateKey()
{
    static const QByteArray pem =
        "-----BEGIN PRIVATE KEY-----\n"
        "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg3ja8kEbCtCqgBrJz\n"
        "2ugRaivtsKVfx1EFQwXJ+jDFRNqhRANCAAQLGJn0Pl82WGur/IukWcD9tWmTjOyg\n"
        "QkeFPRLUh7qxINQm/7AMPZ2pN3a2CfjQ9LPtAnGAmfcj4diQL4bVzJxg\n"
        "-----END PRIVATE KEY-----\n";
    return QSslKey(pem, QSsl::Ec);
}

// Makes every TLS socket created afterwards in this process trust the test
// certificate; the destructor puts the earlier configuration back.
class TTrustTestCertificate {
public:
    TTrustTestCertificate() : saved_(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = saved_;
        trusting.addCaCertificate(TestCertificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TTrustTestCertificate() { QSslConfiguration::setDefaultConfiguration(saved_); }

private:
    QSslConfiguration saved_;
};

} // namespace tomeric::testing
