// The stand-in service that sync, upload and agent-key tests build on, driven through the
// real service client and real WebSockets.
#include "core/network/service_error.h"
#include "support/service_harness.h"

#include <QRegularExpression>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets its own harness with two accounts, alice and bob. The client is signed in as
// alice; bob serves as the other account that must not see her data or signals.
class StandInServiceTest : public ::testing::Test
{
protected:
    StandInServiceTest()
    {
        service().seedAccount(QStringLiteral("alice"), QStringLiteral("secret1"));
        service().seedAccount(QStringLiteral("bob"), QStringLiteral("secret2"));
        aliceToken = service().issueToken(QStringLiteral("alice"));
        // The tests pass no token with their /api/data and /api/agentkey requests, so the sign-in
        // has to be stored before the first one is sent. Waiting here guarantees that.
        waitFor(harness.tokens().save(aliceToken, QStringLiteral("{}")));
    }

    StandInService &service() { return harness.service(); }

    // An open change-signal connection that counts the frames it receives.
    struct Listener
    {
        std::unique_ptr<QWebSocket> socket = std::make_unique<QWebSocket>();
        QStringList frames;
    };
    // Only starts the connection: the socket opens while events are processed, so a caller has to
    // spin before relying on it. The connection id goes into the URL, where the service can later
    // match it with the x-ws-conn header of a post.
    std::unique_ptr<Listener> listen(const QString &token, const QString &connectionId)
    {
        auto listener = std::make_unique<Listener>();
        // The lambda captures the plain pointer because the unique_ptr is moved out to the caller.
        // The Listener itself stays at the same heap address.
        Listener *raw = listener.get();
        QObject::connect(raw->socket.get(), &QWebSocket::textMessageReceived,
                         [raw](const QString &frame) { raw->frames << frame; });
        QUrl url(QStringLiteral("ws://127.0.0.1:%1/ws").arg(service().port()));
        url.setQuery(QStringLiteral("token=%1&conn=%2").arg(token, connectionId));
        raw->socket->open(url);
        return listener;
    }

    // Posts as alice and names the change-signal connection the post belongs to, so that the
    // service can leave that one out when it signals.
    ServiceResponse postData(const OrderedJson &data, const QByteArray &connectionId)
    {
        ServiceRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/api/data");
        request.json = OrderedJson{{"data", data}};
        request.headers = {{"x-ws-conn", connectionId}};
        return waitFor(harness.client().send(request));
    }

    ServiceHarness harness;
    QString aliceToken;
};

TEST_F(StandInServiceTest, PostedDocumentsComeBackAndSignalTheAccountsOtherConnections)
{
    auto pusher = listen(aliceToken, QStringLiteral("c1"));
    auto otherDevice = listen(aliceToken, QStringLiteral("c2"));
    auto otherAccount = listen(service().issueToken(QStringLiteral("bob")), QStringLiteral("c3"));
    // All three sockets must be registered before the post. Otherwise an empty frame list further
    // down could merely mean that a connection came up too late.
    ASSERT_TRUE(spinUntil([&] {
        return service().socketCount(QStringLiteral("alice")) == 2 && service().socketCount(QStringLiteral("bob")) == 1;
    }));

    // The document values are strings that happen to hold JSON, not nested objects, so they are
    // compared as exact text after the pull.
    postData({{"work_tasks_data", "[{\"id\":1}]"}, {"user_profile", "{}"}}, "c1");
    ASSERT_TRUE(spinUntil([&] { return !otherDevice->frames.isEmpty(); }));

    const ServiceResponse pulled = waitFor(harness.client().get(QStringLiteral("/api/data")));
    EXPECT_TRUE(isOkEnvelope(pulled.body));
    EXPECT_EQ(pulled.body["data"]["work_tasks_data"], "[{\"id\":1}]");
    EXPECT_EQ(service().documents(QStringLiteral("alice")).value(QStringLiteral("user_profile")), QStringLiteral("{}"));
    // Comparing the whole list also proves that one post causes one frame, not one for each of the
    // two documents.
    EXPECT_EQ(otherDevice->frames, QStringList{QStringLiteral("{\"type\":\"changed\"}")});
    // The pushing connection and other accounts hear nothing. Another round trip gives any
    // stray frame time to arrive before looking.
    waitFor(harness.client().get(QStringLiteral("/api/data")));
    EXPECT_TRUE(pusher->frames.isEmpty());
    EXPECT_TRUE(otherAccount->frames.isEmpty());
}

TEST_F(StandInServiceTest, UnknownTokensGet401AndNoChangeSignal)
{
    // This token was not issued by the service. Connecting to disconnected after listen() is early
    // enough, since the refusal arrives only once spinUntil() processes events.
    auto stranger = listen(QStringLiteral("forged"), QStringLiteral("c9"));
    bool closed = false;
    QObject::connect(stranger->socket.get(), &QWebSocket::disconnected, [&] { closed = true; });
    ASSERT_TRUE(spinUntil([&] { return closed; }));
    EXPECT_EQ(service().socketCount(QStringLiteral("alice")), 0);

    service().revokeTokens(QStringLiteral("alice"));
    // waitFor() rethrows the failure of the request as a ServiceError. Reaching the line after it
    // means the revoked token still worked.
    try {
        waitFor(harness.client().get(QStringLiteral("/api/data")));
        FAIL() << "a revoked token was accepted";
    } catch (const ServiceError &error) {
        EXPECT_EQ(error.status(), 401);
    }
}

TEST_F(StandInServiceTest, UploadedFilesAreServedToTheirOwnerOnly)
{
    ServiceRequest upload;
    upload.method = "POST";
    upload.path = QStringLiteral("/api/upload");
    upload.query.addQueryItem(QStringLiteral("ext"), QStringLiteral("png"));
    // The explicit length counts all 15 bytes. The leading 0x89 is not valid UTF-8 on its own, so
    // an upload that passed through text would come back changed.
    upload.bytes = QByteArray("\x89PNG fake bytes", 15);
    upload.headers = {{"Content-Type", "application/octet-stream"}};
    const ServiceResponse uploaded = waitFor(harness.client().send(upload));
    // A missing url becomes an empty string, which fails the pattern check below with a readable
    // message.
    const QString url = QString::fromStdString(uploaded.body.value("url", ""));
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^/api/files/[A-Za-z0-9-]+\\.png$")).match(url).hasMatch())
        << url.toStdString();

    // The fetches differ only in the token query parameter, so the different outcomes below come
    // from that token.
    const auto fetch = [&](const QString &token) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("token"), token);
        return harness.client().get(url, query);
    };
    EXPECT_EQ(waitFor(fetch(aliceToken)).raw, *upload.bytes);
    // "/api/files/" is 11 characters long, so mid(11) leaves the stored file name, such as
    // "<id>.png".
    EXPECT_EQ(service().fileBytes(url.mid(11)), *upload.bytes);
    // A valid token of another account gets 404, as if the file did not exist, while an unknown
    // token gets 401.
    for (const auto &[token, status] :
         {std::pair{service().issueToken(QStringLiteral("bob")), 404}, std::pair{QStringLiteral("nobody"), 401}}) {
        try {
            waitFor(fetch(token));
            ADD_FAILURE() << "served to " << token.toStdString();
        } catch (const ServiceError &error) {
            EXPECT_EQ(error.status(), status);
        }
    }
}

TEST_F(StandInServiceTest, AgentKeysAreCreatedListedRescopedAndRevoked)
{
    ServiceRequest create;
    create.method = "POST";
    create.path = QStringLiteral("/api/agentkey");
    create.json = OrderedJson{{"name", "助手"}, {"categories", {"会议"}}};
    const ServiceResponse created = waitFor(harness.client().send(create));
    ASSERT_TRUE(isOkEnvelope(created.body));
    // The id ties the steps together: the rescope and the revoke below both address the key
    // through it.
    const qint64 id = created.body["key"]["id"].get<qint64>();
    EXPECT_FALSE(created.body["key"]["plain"].get<std::string>().empty());

    ServiceRequest rescope;
    rescope.method = "PUT";
    rescope.path = QStringLiteral("/api/agentkey/%1/categories").arg(id);
    rescope.json = OrderedJson{{"categories", {"会议", "收发文"}}};
    const ServiceResponse rescoped = waitFor(harness.client().send(rescope));
    EXPECT_EQ(rescoped.body["key"]["categories"].size(), 2u);

    const ServiceResponse listed = waitFor(harness.client().get(QStringLiteral("/api/agentkey")));
    ASSERT_EQ(listed.body["keys"].size(), 1u);
    // The plain key appears in the reply to its creation and is absent from the list.
    EXPECT_FALSE(listed.body["keys"][0].contains("plain"));

    ServiceRequest revoke;
    revoke.method = "DELETE";
    revoke.path = QStringLiteral("/api/agentkey/%1").arg(id);
    waitFor(harness.client().send(revoke));
    EXPECT_TRUE(service().agentKeys(QStringLiteral("alice")).isEmpty());
}

}  // namespace
