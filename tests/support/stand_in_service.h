#pragma once

#include "core/platform/ordered_json.h"
#include "support/recorded_request.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <deque>
#include <memory>
#include <optional>

class QHttpServer;
class QHttpServerRequest;
class QWebSocket;

// A stand-in for the account service: a real HTTP and WebSocket server on the loopback
// interface that keeps accounts, tokens, documents, files and agent keys in memory. It
// answers every call the program makes (accounts, /api/data, /ws, uploads, files, agent
// keys) with the {"ok": ...} envelope, answers 401 to a missing or unknown bearer token,
// and after a POST of /api/data sends {"type":"changed"} to the account's other change-signal
// connections (all but the one named by "x-ws-conn").
//
// Tests talk to it through this API: seed accounts and documents, read what was stored,
// see every request, and make the next call to a path answer a chosen status and body.
class StandInService : public QObject
{
    Q_OBJECT
public:
    struct Account
    {
        qint64 id = 0;
        QString username;
        QString password;
        std::optional<QString> phone;
    };

    struct AgentKey
    {
        qint64 id = 0;
        QString name;
        QStringList categories;
        qint64 createdAt = 0;
        // SHA-256 of the plain key, which is only handed out at creation.
        QByteArray plainHash;
    };

    using Request = RecordedRequest;

    // A scripted answer.
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
    };

    explicit StandInService(QObject *parent = nullptr);
    ~StandInService() override;

    // Listens on 127.0.0.1 at the given port, or at a free one for 0.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>", the value for the apiOrigin setting.
    QString origin() const;

    // Accounts. seedAccount gives the new account's id.
    qint64 seedAccount(const QString &username, const QString &password, std::optional<QString> phone = std::nullopt);
    std::optional<Account> account(const QString &username) const;
    // A fresh token for the account, as a sign-in would give.
    QString issueToken(const QString &username);
    // Every token of the account stops working (the next call answers 401).
    void revokeTokens(const QString &username);

    // Documents of an account, as the next GET /api/data returns them.
    QMap<QString, QString> documents(const QString &username) const;
    void putDocument(const QString &username, const QString &key, const QString &text);

    // Uploaded files by stored name ("<hex>.<ext>").
    QStringList fileNames() const;
    QByteArray fileBytes(const QString &name) const;
    // Keeps a file of the account as an upload would and gives its address "/api/files/<name>".
    QString putFile(const QString &username, const QString &ext, const QByteArray &bytes);

    QList<AgentKey> agentKeys(const QString &username) const;

    // Open change-signal connections of the account.
    int socketCount(const QString &username) const;
    // The connection ids the account's open change-signal connections gave.
    QStringList socketConnectionIds(const QString &username) const;
    // Sends a ping on the change-signal connection with that id. Its pong comes back once the
    // far end has read every frame sent before it: when pongsOf has gone up, the change
    // signals sent so far have arrived.
    void pingConnection(const QString &connectionId);
    int pongsOf(const QString &connectionId) const { return m_pongs.value(connectionId); }
    // Sends a frame to every change-signal connection of the account, as a text or a binary
    // frame.
    void sendFrame(const QString &username, const QString &text, bool binary = false);
    // Closes every change-signal connection of the account from the service's side.
    void dropSockets(const QString &username);

    // The next request to this path (no query) gets this answer instead of the normal one;
    // with a method, the next request of that method to the path. Several calls queue up,
    // first in first out.
    void answerOnce(const QString &path, Answer answer, const QByteArray &method = {});
    void answerOnce(const QString &path, int status, const OrderedJson &body, const QByteArray &method = {});

    // While set, every call of /api/data (documents read and written) answers this status, as
    // a service that fails for a while; nothing passes it. Unset, the service answers again.
    void setDataFailing(std::optional<int> status) { m_dataFailing = status; }

    QList<Request> requests() const { return m_requests; }
    // The requests to one path, in arrival order.
    QList<Request> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

signals:
    // After a change-signal connection has been accepted.
    void socketConnected(const QString &username, const QString &connectionId);

private:
    struct AccountData
    {
        Account account;
        QMap<QString, QString> documents;
        QList<AgentKey> agentKeys;
    };
    struct StoredFile
    {
        QString owner;
        QByteArray bytes;
    };
    struct Socket
    {
        QString username;
        QString connectionId;
        QWebSocket *socket = nullptr;
    };

    Answer dispatch(const Request &request);
    std::optional<Answer> accountCall(const Request &request, const QString &username);
    Answer dataCall(const Request &request, const QString &username);
    Answer uploadCall(const Request &request, const QString &username);
    Answer fileCall(const Request &request);
    std::optional<Answer> agentKeyCall(const Request &request, const QString &username);
    Answer signIn(const Request &request, bool registering);
    std::optional<Answer> scriptedAnswer(const Request &request);
    std::optional<QString> userOfBearer(const Request &request) const;
    std::optional<QString> userOfToken(const QString &token) const;
    void forgetAccount(const QString &username);
    void signalOthers(const QString &username, const QString &exceptConnection);
    void acceptSockets();

    std::unique_ptr<QHttpServer> m_http;
    quint16 m_port = 0;
    qint64 m_nextId = 1;
    QMap<QString, AccountData> m_accounts;
    QMap<QString, QString> m_tokens;
    QMap<QString, StoredFile> m_files;
    QList<Socket> m_sockets;
    QHash<QString, int> m_pongs;
    // Scripted answers by path, each with the method it is for (empty: any).
    QMap<QString, std::deque<std::pair<QByteArray, Answer>>> m_scripted;
    std::optional<int> m_dataFailing;
    QList<Request> m_requests;
};
