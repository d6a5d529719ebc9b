#include "support/stand_in_service.h"

#include <QCryptographicHash>
#include <QHttpServer>
#include <QRandomGenerator>
#include <QWebSocket>

StandInService::StandInService(QObject *parent) : QObject(parent), m_http(std::make_unique<QHttpServer>())
{
    // QHttpServer 6.4 hands an upgrade request to the WebSocket side only when a route on
    // its path takes the responder and writes nothing.
    m_http->route(QStringLiteral("/ws"), [](QHttpServerResponder &&) {});
    m_http->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        const Request call = recordRequest(request);
        m_requests.append(call);
        const Answer answer = dispatch(call);
        responder.write(answer.body, answer.contentType, static_cast<QHttpServerResponder::StatusCode>(answer.status));
    });
    connect(m_http.get(), &QAbstractHttpServer::newWebSocketConnection, this, &StandInService::acceptSockets);
}

StandInService::~StandInService()
{
    for (const Socket &socket : std::as_const(m_sockets)) {
        socket.socket->disconnect(this);
        socket.socket->abort();
    }
}

bool StandInService::start(quint16 port)
{
    m_port = m_http->listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QString StandInService::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

qint64 StandInService::seedAccount(const QString &username, const QString &password, std::optional<QString> phone)
{
    const qint64 id = m_nextId++;
    m_accounts.insert(username, {{id, username, password, std::move(phone)}, {}, {}});
    return id;
}

std::optional<StandInService::Account> StandInService::account(const QString &username) const
{
    const auto it = m_accounts.constFind(username);
    if (it == m_accounts.cend())
        return std::nullopt;
    return it->account;
}

QString StandInService::issueToken(const QString &username)
{
    QByteArray random(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()),
                                          random.size() / int(sizeof(quint32)));
    const QString token = QString::fromLatin1(random.toHex());
    m_tokens.insert(token, username);
    return token;
}

void StandInService::revokeTokens(const QString &username)
{
    m_tokens.removeIf([&username](const auto &entry) { return entry.value() == username; });
}

std::optional<QString> StandInService::userOfToken(const QString &token) const
{
    const auto it = m_tokens.constFind(token);
    if (token.isEmpty() || it == m_tokens.cend() || !m_accounts.contains(*it))
        return std::nullopt;
    return *it;
}

std::optional<QString> StandInService::userOfBearer(const Request &request) const
{
    const QByteArray header = request.header("Authorization");
    if (!header.startsWith("Bearer "))
        return std::nullopt;
    return userOfToken(QString::fromUtf8(header.mid(7)));
}

void StandInService::forgetAccount(const QString &username)
{
    revokeTokens(username);
    m_accounts.remove(username);
    m_files.removeIf([&username](const auto &entry) { return entry.value().owner == username; });
    for (const Socket &socket : std::as_const(m_sockets)) {
        if (socket.username == username)
            socket.socket->close();
    }
}

QMap<QString, QString> StandInService::documents(const QString &username) const
{
    return m_accounts.value(username).documents;
}

void StandInService::putDocument(const QString &username, const QString &key, const QString &text)
{
    if (m_accounts.contains(username))
        m_accounts[username].documents.insert(key, text);
}

QStringList StandInService::fileNames() const
{
    return m_files.keys();
}

QByteArray StandInService::fileBytes(const QString &name) const
{
    return m_files.value(name).bytes;
}

QList<StandInService::AgentKey> StandInService::agentKeys(const QString &username) const
{
    return m_accounts.value(username).agentKeys;
}

int StandInService::socketCount(const QString &username) const
{
    return int(std::count_if(m_sockets.cbegin(), m_sockets.cend(),
                             [&username](const Socket &s) { return s.username == username; }));
}

QStringList StandInService::socketConnectionIds(const QString &username) const
{
    QStringList ids;
    for (const Socket &socket : m_sockets) {
        if (socket.username == username)
            ids << socket.connectionId;
    }
    return ids;
}

void StandInService::sendFrame(const QString &username, const QString &text, bool binary)
{
    for (const Socket &socket : std::as_const(m_sockets)) {
        if (socket.username != username)
            continue;
        if (binary)
            socket.socket->sendBinaryMessage(text.toUtf8());
        else
            socket.socket->sendTextMessage(text);
    }
}

void StandInService::dropSockets(const QString &username)
{
    const QList<Socket> sockets = m_sockets;
    for (const Socket &socket : sockets) {
        if (socket.username == username)
            socket.socket->close(QWebSocketProtocol::CloseCodeGoingAway);
    }
}

void StandInService::answerOnce(const QString &path, Answer answer, const QByteArray &method)
{
    m_scripted[path].emplace_back(method, std::move(answer));
}

void StandInService::answerOnce(const QString &path, int status, const OrderedJson &body, const QByteArray &method)
{
    answerOnce(path, Answer{status, QByteArray::fromStdString(body.dump()), "application/json"}, method);
}

std::optional<StandInService::Answer> StandInService::scriptedAnswer(const Request &request)
{
    auto scripted = m_scripted.find(request.path);
    if (scripted == m_scripted.end())
        return std::nullopt;
    for (auto it = scripted->begin(); it != scripted->end(); ++it) {
        if (it->first.isEmpty() || it->first == request.method) {
            Answer answer = it->second;
            scripted->erase(it);
            return answer;
        }
    }
    return std::nullopt;
}

QList<StandInService::Request> StandInService::requestsTo(const QString &path) const
{
    QList<Request> out;
    for (const Request &request : m_requests) {
        if (request.path == path)
            out.append(request);
    }
    return out;
}

void StandInService::acceptSockets()
{
    while (m_http->hasPendingWebSocketConnections()) {
        QWebSocket *socket = m_http->nextPendingWebSocketConnection().release();
        socket->setParent(this);
        const QUrlQuery query(socket->requestUrl());
        const std::optional<QString> username =
            userOfToken(query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded));
        if (!username) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unauthorized"));
            socket->deleteLater();
            continue;
        }
        const QString connectionId = query.queryItemValue(QStringLiteral("conn"), QUrl::FullyDecoded);
        m_sockets.append({*username, connectionId, socket});
        connect(socket, &QWebSocket::pong, this, [this, connectionId] { ++m_pongs[connectionId]; });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_sockets.removeIf([socket](const Socket &s) { return s.socket == socket; });
            socket->deleteLater();
        });
        emit socketConnected(*username, connectionId);
    }
}

void StandInService::pingConnection(const QString &connectionId)
{
    for (const Socket &socket : std::as_const(m_sockets)) {
        if (socket.connectionId == connectionId)
            socket.socket->ping();
    }
}

void StandInService::signalOthers(const QString &username, const QString &exceptConnection)
{
    for (const Socket &socket : std::as_const(m_sockets)) {
        if (socket.username != username)
            continue;
        if (!exceptConnection.isEmpty() && socket.connectionId == exceptConnection)
            continue;
        socket.socket->sendTextMessage(QStringLiteral("{\"type\":\"changed\"}"));
    }
}
