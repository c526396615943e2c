// HTTPS requests verify the server certificate and the host name: a local
// TLS server with test certificates (tests/data/services/tls) answers.
#include "common/http.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Runs HttpGet against a real TLS handshake on the loopback address. TlsServer presents a
// certificate from the test data, TrustTestAuthority decides whether its issuer is known, and the
// two together settle if the request gets through. Trust is set in Qt's default configuration,
// which the whole process shares, so it must be in place before the request and is put back
// afterwards. The server runs in the test's own thread and answers while HttpGet processes events.
QByteArray readData(const QString& relative)
{
    QFile file(testData(relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return file.readAll();
}

// Answers every request with "secret page" over TLS with the given
// certificate.
class TlsServer : public QTcpServer {
public:
    explicit TlsServer(const QString& name)
        : certificate_(readData("services/tls/" + name + ".crt"))
        , key_(readData("services/tls/" + name + ".key"), QSsl::Rsa)
    {
        // Port 0 lets the system choose a free port, which the tests read back with serverPort().
        EXPECT_TRUE(listen(QHostAddress::LocalHost, 0));
    }
    // Counts requests read after decryption. Zero after a failed call shows that the client broke
    // off before its request got through.
    int answered = 0;

protected:
    // Overridden because QTcpServer would wrap the descriptor in a plain QTcpSocket, and
    // encryption needs a QSslSocket.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(certificate_);
        socket->setPrivateKey(key_);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] {
            // A request may arrive in pieces, so bytes are gathered until the blank line that ends
            // the headers.
            buffer_ += socket->readAll();
            if (!buffer_.contains("\r\n\r\n"))
                return;
            ++answered;
            // Content-Length must match the text: "secret page" has 11 characters.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\n"
                          "secret page");
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // Comes last, since certificate and key have to be set before the handshake starts.
        socket->startServerEncryption();
    }

private:
    QSslCertificate certificate_;
    QSslKey key_;
    QByteArray buffer_;
};

// Trusts the test authority for the lifetime of the object.
class TrustTestAuthority {
public:
    TrustTestAuthority()
        : saved_(QSslConfiguration::defaultConfiguration())
    {
        // Works on a copy, so saved_ keeps the earlier configuration for the destructor.
        QSslConfiguration trusting = saved_;
        trusting.addCaCertificate(QSslCertificate(readData("services/tls/ca.crt")));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustTestAuthority() { QSslConfiguration::setDefaultConfiguration(saved_); }
    // A copy would restore the saved configuration a second time, possibly while another object
    // still needs the trust.
    TrustTestAuthority(const TrustTestAuthority&) = delete;
    TrustTestAuthority& operator=(const TrustTestAuthority&) = delete;

private:
    QSslConfiguration saved_;
};

struct TlsCase {
    const char* name;
    // Base name shared by the .crt and .key files.
    const char* certificate;
    bool trusted;
    bool ok;
};

class HttpsVerification : public ::testing::TestWithParam<TlsCase> { };

TEST_P(HttpsVerification, AcceptsOnlyATrustedCertificateForTheHost)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS support in this Qt";
    const TlsCase& c = GetParam();
    TempWorkDir work;
    ScriptedDialogs shown;
    PointServicesAtNothing(5);
    TlsServer server(c.certificate);
    // Declared outside the if so that the trust lasts through the request; an object local to the
    // branch would be undone before HttpGet runs.
    std::optional<TrustTestAuthority> trust;
    if (c.trusted)
        trust.emplace();

    const HttpReply reply = HttpGet(
        QUrl(QStringLiteral("https://127.0.0.1:%1/page").arg(server.serverPort())), "Test service");

    if (c.ok) {
        EXPECT_TRUE(reply.ok()) << reply.errorText.toStdString();
        EXPECT_EQ(reply.body, "secret page");
        EXPECT_EQ(server.answered, 1);
    } else {
        EXPECT_EQ(reply.error, HttpReply::Error::Network);
        EXPECT_TRUE(reply.body.isEmpty());
        EXPECT_EQ(server.answered, 0);
    }
    EXPECT_TRUE(shown.messages.isEmpty());
}

// The first two rows differ in trust alone and the third in the certificate's name alone, so each
// check is seen to fail by itself.
INSTANTIATE_TEST_SUITE_P(Certificates, HttpsVerification,
    ::testing::Values(TlsCase { "TrustedForTheHost", "localhost-ip", true, true },
        TlsCase { "UnknownAuthority", "localhost-ip", false, false },
        TlsCase { "TrustedForAnotherHost", "wrong-name", true, false }),
    [](const ::testing::TestParamInfo<TlsCase>& info) { return info.param.name; });

TEST(HttpsVerification, ARedirectToAVerifiedHttpsAddressIsFollowed)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS support in this Qt";
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer plain;
    PointServicesAt(plain, 5);
    TlsServer secure("localhost-ip");
    TrustTestAuthority trust;
    FakeAnswer moved;
    moved.status = 301;
    // This redirect changes scheme and port and is still followed, as its target is HTTPS with a
    // certificate that verifies; one to another plain HTTP origin is refused.
    moved.location = QStringLiteral("https://127.0.0.1:%1/page").arg(secure.serverPort()).toUtf8();
    plain.setAnswer("/page", moved);

    const HttpReply reply = HttpGet(QUrl(plain.baseUrl() + "/page"), "Test service");

    EXPECT_TRUE(reply.ok()) << reply.errorText.toStdString();
    EXPECT_EQ(reply.body, "secret page");
    EXPECT_EQ(plain.requests(), QStringList { "/page" });
    EXPECT_EQ(secure.answered, 1);
}

} // namespace
