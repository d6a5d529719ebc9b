#include "core/network/service_client.h"
#include "core/network/service_error.h"
#include "support/service_harness.h"
#include "support/unruly_http_server.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs the request and gives the failure it ended with, or nothing when it succeeded.
std::optional<ServiceError> failureOf(QFuture<ServiceResponse> future)
{
    try {
        waitFor(future);
    } catch (const ServiceError &error) {
        return error;
    }
    return std::nullopt;
}

// A bare TCP server on loopback that misbehaves on purpose.
class MisbehavingServer
{
public:
    enum class Mode {
        // Reads the request and never answers.
        silent,
        // Accepts the connection and never reads from it.
        deaf,
        // Closes the connection once the request has arrived.
        hangUp,
        // Answers 200 but closes before the promised body is complete.
        cutShort,
        // Answers 200 with a body that does not decode as its declared encoding.
        badEncoding,
    };

    explicit MisbehavingServer(Mode mode) : m_mode(mode)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    void serve(QTcpSocket *socket)
    {
        if (m_mode == Mode::deaf) {
            // Keep Qt from draining the kernel buffers on our behalf.
            socket->setReadBufferSize(1024);
            return;
        }
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            m_received += socket->readAll();
            if (!m_received.contains("\r\n\r\n"))
                return;
            if (m_mode == Mode::hangUp) {
                socket->abort();
            } else if (m_mode == Mode::cutShort) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                              "Content-Length: 50\r\n\r\n{\"ok\":true}");
                socket->disconnectFromHost();
            } else if (m_mode == Mode::badEncoding) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n"
                              "Content-Length: 11\r\n\r\n{\"ok\":true}");
                socket->disconnectFromHost();
            }
        });
    }

    Mode m_mode;
    QTcpServer m_server;
    QByteArray m_received;
};

ServiceConfig configFor(const QString &origin)
{
    ServiceConfig config;
    config.apiOrigin = origin;
    config.connectTimeout = config.sendTimeout = config.receiveTimeout = ServiceConfig::Millis(300);
    return config;
}

class ServiceClientTest : public ::testing::Test
{
protected:
    ServiceClientTest()
    {
        harness.events().addListener(this, [this](AuthEvent event) {
            if (event == AuthEvent::expired)
                ++expiredEvents;
        });
    }

    ServiceHarness harness;
    int expiredEvents = 0;
};

TEST_F(ServiceClientTest, RequestsCarryJsonAndTheStoredBearerToken)
{
    waitFor(harness.tokens().save(QStringLiteral("tok-123"), QStringLiteral("{}")));
    OrderedJson body = OrderedJson::object();
    body["名称"] = "值班";
    harness.service().answerOnce(QStringLiteral("/api/probe"), 200, {{"ok", true}});

    const ServiceResponse response = waitFor(harness.client().post(QStringLiteral("/api/probe"), body));

    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(isOkEnvelope(response.body));
    const auto sent = harness.service().requestsTo(QStringLiteral("/api/probe"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].json(), body);
}

TEST_F(ServiceClientTest, AnEmptyOrMissingTokenSendsNoAuthorizationHeader)
{
    for (const std::optional<QString> &token : {std::optional<QString>(), std::optional<QString>("")}) {
        if (token)
            waitFor(harness.tokens().save(*token, QStringLiteral("{}")));
        harness.service().clearRequests();
        harness.service().answerOnce(QStringLiteral("/api/probe"), 200, {{"ok", true}});
        waitFor(harness.client().get(QStringLiteral("/api/probe")));
        const auto sent = harness.service().requestsTo(QStringLiteral("/api/probe"));
        ASSERT_EQ(sent.size(), 1);
        EXPECT_FALSE(sent[0].headers.contains("authorization")) << "token " << token.has_value();
    }
}

TEST_F(ServiceClientTest, BodiesAreParsedOnlyWhenLabelledJson)
{
    harness.service().answerOnce(QStringLiteral("/api/probe"),
                                 {201, "{\"ok\":\"true\"}", "application/json; charset=utf-8"});
    const ServiceResponse labelled = waitFor(harness.client().get(QStringLiteral("/api/probe")));
    EXPECT_EQ(labelled.status, 201);
    ASSERT_TRUE(labelled.body.is_object());
    // "true" written as text is not a successful envelope.
    EXPECT_FALSE(isOkEnvelope(labelled.body));

    harness.service().answerOnce(QStringLiteral("/api/probe"), {200, "{\"ok\":true}", "text/plain"});
    const ServiceResponse text = waitFor(harness.client().get(QStringLiteral("/api/probe")));
    ASSERT_TRUE(text.body.is_string());
    EXPECT_EQ(text.body.get<std::string>(), "{\"ok\":true}");
    EXPECT_FALSE(isOkEnvelope(text.body));
}

struct StatusCase
{
    int status;
    const char *body;
    const char *contentType;
    const char *text;
};

TEST_F(ServiceClientTest, FailedAnswersBecomeTheirReadyToShowText)
{
    const StatusCase cases[] = {
        {400, "{\"ok\":false}", "application/json", "请求参数有误"},
        {401, "{\"ok\":false}", "application/json", "用户名或密码错误"},
        {401, "{\"ok\":false,\"error\":\"登录已失效\"}", "application/json", "登录已失效"},
        {409, "{}", "application/json", "用户名已存在"},
        {409, "{\"error\":\"这个名字被占用了\"}", "application/json", "这个名字被占用了"},
        {404, "not found", "text/plain", "请求失败（404）"},
        {422, "{\"error\":\"\"}", "application/json", "请求失败（422）"},
        {403, "{\"error\":42}", "application/json", "请求失败（403）"},
        {503, "{\"ok\":false}", "application/json", "服务器开小差了（503），请稍后重试"},
        {500, "{\"error\":\"数据库维护中\"}", "application/json", "数据库维护中"},
        {302, "", "text/plain", "请求失败（302）"},
    };
    for (const StatusCase &c : cases) {
        harness.service().answerOnce(QStringLiteral("/api/probe"), {c.status, c.body, c.contentType});
        const auto failure = failureOf(harness.client().get(QStringLiteral("/api/probe")));
        ASSERT_TRUE(failure.has_value()) << c.status;
        EXPECT_EQ(failure->kind(), ServiceFailure::badResponse);
        EXPECT_EQ(failure->status(), c.status);
        EXPECT_EQ(failure->message(), QString::fromUtf8(c.text)) << c.status << " " << c.body;
        EXPECT_STREQ(failure->what(), c.text);
    }
    // Only the two 401 answers told the rest of the program that the sign-in expired.
    EXPECT_EQ(expiredEvents, 2);
}

TEST_F(ServiceClientTest, A401IsReportedOnceBeforeTheCallerSeesTheFailure)
{
    int eventsWhenCallerRan = -1;
    harness.service().answerOnce(QStringLiteral("/api/data"), 401, {{"ok", false}});
    QFuture<ServiceResponse> call = harness.client().get(QStringLiteral("/api/data"));
    auto observed = call.onFailed([&](const ServiceError &) {
        eventsWhenCallerRan = expiredEvents;
        return ServiceResponse{};
    });
    waitFor(observed);
    EXPECT_EQ(eventsWhenCallerRan, 1);
    EXPECT_EQ(expiredEvents, 1);
}

TEST(ServiceClientTransport, AServiceThatNeverAnswersEndsInATimeout)
{
    ServiceHarness harness;
    MisbehavingServer server(MisbehavingServer::Mode::silent);
    harness.restart(configFor(server.origin()));

    const auto failure = failureOf(harness.client().get(QStringLiteral("/api/data")));

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), ServiceFailure::receiveTimeout);
    EXPECT_EQ(failure->message(), QStringLiteral("连接超时，请检查网络后重试"));
}

TEST(ServiceClientTransport, ABodyThatStopsGoingOutEndsInATimeout)
{
    ServiceHarness harness;
    MisbehavingServer server(MisbehavingServer::Mode::deaf);
    harness.restart(configFor(server.origin()));
    ServiceRequest upload;
    upload.method = "POST";
    upload.path = QStringLiteral("/api/upload");
    // More than the socket buffers of both ends hold, so the upload stalls.
    upload.bytes = QByteArray(32 << 20, 'x');
    upload.headers = {{"Content-Type", "application/octet-stream"}};

    const auto failure = failureOf(harness.client().send(upload));

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), ServiceFailure::sendTimeout);
    EXPECT_EQ(failure->message(), QStringLiteral("连接超时，请检查网络后重试"));
}

TEST(ServiceClientTransport, BrokenConnectionsAndUnreadableAnswersAreFailuresWithTheirTexts)
{
    struct Case
    {
        std::optional<MisbehavingServer::Mode> mode;  // none: nobody listens
        ServiceFailure kind;
        const char *text;
    };
    const Case cases[] = {
        {std::nullopt, ServiceFailure::connectionError, "网络连接失败，请检查网络"},
        {MisbehavingServer::Mode::hangUp, ServiceFailure::connectionError, "网络连接失败，请检查网络"},
        {MisbehavingServer::Mode::cutShort, ServiceFailure::connectionError, "网络连接失败，请检查网络"},
        {MisbehavingServer::Mode::badEncoding, ServiceFailure::unknown, "网络异常，请稍后重试"},
    };
    for (const Case &c : cases) {
        ServiceHarness harness;
        std::optional<MisbehavingServer> server;
        QString origin;
        if (c.mode) {
            server.emplace(*c.mode);
            origin = server->origin();
        } else {
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            origin = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        }
        harness.restart(configFor(origin));
        const auto failure = failureOf(harness.client().post(QStringLiteral("/api/auth/login"), OrderedJson::object()));
        ASSERT_TRUE(failure.has_value()) << c.text;
        EXPECT_EQ(failure->kind(), c.kind) << c.text;
        EXPECT_EQ(failure->message(), QString::fromUtf8(c.text));
    }
}

// A download cut off for its size or its pace fails for that, unless the service had already
// refused it: then the refusal is the cause, with its status, however large or slow the error
// page that came with it.
TEST(ServiceClientTransport, ADownloadCutOffFailsForItsCauseAndARefusalKeepsItsStatus)
{
    using Pace = UnrulyHttpServer::Pace;
    using Framing = UnrulyHttpServer::Framing;
    const QByteArray megabyte(1 << 20, 'x');
    struct Case
    {
        const char *name;
        UnrulyHttpServer::Answer answer;
        ServiceFailure kind;
        int status;
    };
    const Case cases[] = {
        {"large picture", {.body = QByteArray(3 << 20, 'x')}, ServiceFailure::tooLarge, 0},
        {"trickling picture", {.body = megabyte, .pace = Pace::trickle}, ServiceFailure::answerTooSlow, 0},
        {"large error page", {.status = 500, .body = QByteArray(3 << 20, 'x')}, ServiceFailure::badResponse, 500},
        {"endless error page",
         {.status = 502, .body = megabyte, .pace = Pace::endless, .framing = Framing::chunked},
         ServiceFailure::badResponse,
         502},
        {"trickling error page",
         {.status = 503, .body = megabyte, .pace = Pace::trickle},
         ServiceFailure::badResponse,
         503},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UnrulyHttpServer server(c.answer);
        ASSERT_TRUE(server.start());
        ServiceHarness harness;
        ServiceConfig config = configFor(server.origin());
        config.receiveTimeout = ServiceConfig::Millis(5'000);
        harness.restart(config);
        ServiceRequest download;
        download.path = QStringLiteral("/api/files/a.png");
        download.maxAnswerBytes = 2 << 20;
        download.wholeAnswerTimeout = ServiceConfig::Millis(400);

        const auto failure = failureOf(harness.client().send(download));

        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->kind(), c.kind);
        EXPECT_EQ(failure->status(), c.status);
        if (c.kind == ServiceFailure::answerTooSlow) {
            EXPECT_EQ(failure->message(), QStringLiteral("服务器响应太慢，已停止接收，请稍后重试"));
        }
    }
}

// It ends with a failure, not as a cancelled future: a caller's then/onFailed chain on a
// cancelled future crashed in Qt 6.4 (onFailed read the missing result).
TEST(ServiceClientTransport, ARequestStillRunningWhenTheClientGoesAwayEndsCancelled)
{
    ServiceHarness harness;
    MisbehavingServer server(MisbehavingServer::Mode::silent);
    harness.restart(configFor(server.origin()));
    QFuture<ServiceResponse> pending = harness.client().get(QStringLiteral("/api/data"));
    std::optional<ServiceFailure> handled;
    QFuture<int> chained = pending.then([](const ServiceResponse &) { return 1; }).onFailed([&](const ServiceError &e) {
        handled = e.kind();
        return 0;
    });

    harness.restart();

    ASSERT_TRUE(pending.isFinished());
    EXPECT_EQ(waitFor(chained), 0);
    EXPECT_EQ(handled, ServiceFailure::cancelled);
}

TEST(ServiceClientTransport, WithoutAnOriginNothingIsSentAndTheMessageSaysWhy)
{
    ServiceHarness harness;
    harness.restart(configFor(QString()));

    const auto failure = failureOf(harness.client().get(QStringLiteral("/api/data")));

    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), ServiceFailure::notConfigured);
    EXPECT_EQ(failure->message(), notConfiguredMessage());
    EXPECT_TRUE(harness.service().requests().isEmpty());
}

}  // namespace
