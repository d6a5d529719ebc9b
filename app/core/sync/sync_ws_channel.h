#pragma once

#include "core/platform/timer_source.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QWebSocket;

// The change-signal address: ws (wss for an https origin), the origin's host and port, the
// path "/ws", and the query token=<token>, then conn=<connection id> when there is one, both
// percent-encoded. Gives an invalid address when the origin has no host.
QUrl buildWsUrl(const QString &apiOrigin, const QString &token, const QString &connectionId);

// "c", the epoch milliseconds and the counter's low 16 bits, in decimal; the counter then
// goes up by one.
QString makeConnectionId(qint64 epochMillis, quint64 &counter);
// The same with the process-wide counter.
QString nextConnectionId(qint64 epochMillis);

// Keeps a WebSocket open to the service's change signal while started. The socket carries no
// data: a text frame {"type":"changed"} or {"type":"sync"} calls the signal callback; every
// other frame is dropped. A refused or dropped connection is opened again after 1, 3 and 10
// seconds and then every 60 seconds; a completed handshake starts the schedule over. The
// address (with the token) is fixed for the channel's life. Failures never reach the user.
class SyncWsChannel : public QObject
{
    Q_OBJECT
public:
    // The wait before reconnect attempt n (0, 1, 2, then every later one).
    static int reconnectDelayMs(int attempt);

    SyncWsChannel(QUrl address, std::function<void()> onSignal, TimerSource &timers, QObject *parent = nullptr);
    ~SyncWsChannel() override;

    // Opens the socket when stopped; otherwise nothing.
    void start();
    // Closes the socket and cancels the reconnect timer; nothing fires afterwards. A stopped
    // channel no longer reaches the timer source, so it may be let go (deleteLater) after
    // the source has gone.
    void stop();

    bool isStopped() const { return m_stopped; }
    // A socket is held (connected or still opening) and the channel runs.
    bool holdsSocket() const { return !m_stopped && m_socket; }
    // The handshake completed and the socket has not dropped since.
    bool isConnected() const { return m_connected; }
    int attempt() const { return m_attempt; }

signals:
    // Emitted when the handshake completes and again when the connection drops or the
    // channel stops (only on a change of isConnected()).
    void connectedChanged(bool connected);

private:
    void connectSocket();
    void scheduleReconnect();
    void onText(const QString &frame);
    void dropSocket(bool closeGracefully);
    void setConnected(bool connected);

    QUrl m_address;
    std::function<void()> m_onSignal;
    TimerSource &m_timers;
    // Owned (a child); dropped with deleteLater.
    QWebSocket *m_socket = nullptr;
    TimerSource::TimerId m_reconnectTimer = 0;
    int m_attempt = 0;
    bool m_stopped = true;
    bool m_connected = false;
};
