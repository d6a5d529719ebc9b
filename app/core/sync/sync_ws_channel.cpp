/*
 * Turns the service's change signal into callback calls over one WebSocket held at a time.
 * connectSocket opens it and wires its signals; an error or a disconnect leads to
 * scheduleReconnect, which drops the socket and starts a one-shot timer that leads back to
 * connectSocket. Frames arrive in onText. m_stopped gates the whole loop: it is true until start()
 * and again after stop(), and each step that could open a socket or start a timer tests it first.
 */
#include "core/sync/sync_ws_channel.h"

#include "core/platform/json_text.h"

#include <QWebSocket>

#include <atomic>
#include <utility>

QUrl buildWsUrl(const QString &apiOrigin, const QString &token, const QString &connectionId)
{
    const QUrl origin(apiOrigin);
    // An origin without a scheme, such as "example.com", parses as a bare path and has no host, so
    // it ends here.
    if (origin.host().isEmpty())
        return {};
    QUrl url;
    url.setScheme(origin.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(origin.host());
    // Kept so that a service on a port of its own is reachable.
    if (origin.port() != -1)
        url.setPort(origin.port());
    url.setPath(QStringLiteral("/ws"));
    // Encoded by hand so that "&", "=" or "+" inside the token cannot split or alter the query:
    // "a&b" goes out as "a%26b". StrictMode below then takes the text as already encoded.
    QByteArray query = "token=" + QUrl::toPercentEncoding(token);
    if (!connectionId.isEmpty())
        query += "&conn=" + QUrl::toPercentEncoding(connectionId);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QString makeConnectionId(qint64 epochMillis, quint64 &counter)
{
    // Wraps after 65535: a counter of 65537 gives 1.
    const quint64 low = counter & 0xFFFFu;
    ++counter;
    return QStringLiteral("c%1%2").arg(epochMillis).arg(low);
}

QString nextConnectionId(qint64 epochMillis)
{
    static std::atomic<quint64> counter{0};
    // fetch_add hands each caller its own value, even across threads; the increment inside
    // makeConnectionId only touches this local copy.
    quint64 value = counter.fetch_add(1);
    return makeConnectionId(epochMillis, value);
}

int SyncWsChannel::reconnectDelayMs(int attempt)
{
    switch (attempt) {
    case 0:
        return 1'000;
    case 1:
        return 3'000;
    case 2:
        return 10'000;
    default:
        return 60'000;
    }
}

SyncWsChannel::SyncWsChannel(QUrl address, std::function<void()> onSignal, TimerSource &timers, QObject *parent)
    : QObject(parent), m_address(std::move(address)), m_onSignal(std::move(onSignal)), m_timers(timers)
{
}

SyncWsChannel::~SyncWsChannel()
{
    stop();
}

void SyncWsChannel::start()
{
    if (!m_stopped)
        return;
    m_stopped = false;
    m_attempt = 0;
    connectSocket();
}

void SyncWsChannel::stop()
{
    // Set before the socket is dropped, so a slot run by connectedChanged already sees the channel
    // stopped.
    m_stopped = true;
    // Only a pending timer is cancelled: the destructor stops again, and a channel stopped
    // before may outlive the timer source.
    if (m_reconnectTimer != 0)
        m_timers.cancel(std::exchange(m_reconnectTimer, 0));
    dropSocket(true);
}

void SyncWsChannel::connectSocket()
{
    if (m_stopped)
        return;
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    connect(socket, &QWebSocket::connected, this, [this] {
        if (m_stopped)
            return;
        // Only a completed handshake resets the count, so a host that keeps refusing moves on to
        // the longer waits.
        m_attempt = 0;
        setConnected(true);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, &SyncWsChannel::onText);
    // The first error or the end of the connection schedules one reconnect; scheduling
    // drops the socket and with it these connections.
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            &SyncWsChannel::scheduleReconnect);
    connect(socket, &QWebSocket::disconnected, this, &SyncWsChannel::scheduleReconnect);
    if (!m_address.isValid()) {
        scheduleReconnect();
        return;
    }
    socket->open(m_address);
}

void SyncWsChannel::scheduleReconnect()
{
    dropSocket(false);
    if (m_stopped)
        return;
    // Read before it is raised: the first failure waits 1 second, the fourth and later ones 60.
    const int delay = reconnectDelayMs(m_attempt);
    ++m_attempt;
    m_timers.cancel(m_reconnectTimer);
    m_reconnectTimer = m_timers.startOneShot(delay, [this] {
        m_reconnectTimer = 0;
        connectSocket();
    });
}

void SyncWsChannel::dropSocket(bool closeGracefully)
{
    QWebSocket *socket = m_socket;
    // Cleared before the signal goes out, so a slot of connectedChanged finds no socket held.
    m_socket = nullptr;
    setConnected(false);
    if (!socket)
        return;
    // Must come before close or abort, whose own disconnected signal would otherwise schedule
    // another reconnect.
    socket->disconnect(this);
    if (closeGracefully && socket->state() == QAbstractSocket::ConnectedState)
        socket->close();
    else
        socket->abort();
    // Deferred because this can run inside a signal of the same socket.
    socket->deleteLater();
}

void SyncWsChannel::setConnected(bool connected)
{
    if (m_connected == connected)
        return;
    m_connected = connected;
    emit connectedChanged(connected);
}

void SyncWsChannel::onText(const QString &frame)
{
    const std::optional<OrderedJson> json = JsonText::parse(frame);
    if (!json || !json->is_object())
        return;
    const OrderedJson *member = JsonText::member(*json, "type");
    if (!member || !member->is_string())
        return;
    const QString type = JsonText::textForm(*member);
    if (type == QLatin1String("changed") || type == QLatin1String("sync"))
        m_onSignal();
}
