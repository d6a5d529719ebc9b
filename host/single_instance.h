#pragma once

#include "launch_request.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

// Keeps the program to one running window per data folder. The first start listens on a
// local socket named after the data folder, in a folder only this user can enter (only the
// same user may connect, and no one else can take the name first); a later start with the
// same folder connects, hands over its request (files and shortcut) and ends. A long request
// goes over in several messages, each on its own connection and each answered with what the
// window took and refused, so that the later start can say what became of its files.
// What arrives is untrusted: only the same user's connections are read, a message is capped
// in size and time, and its paths are screened again by whoever takes them in.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        primary,     // this start listens: it opens the window
        handedOver,  // a running window took the request: this start ends
        failed,      // neither: `error()` says why
    };
    // What the primary does with a request that arrives; its answer goes back to the start
    // that sent it.
    using RequestHandler = std::function<LaunchReceipt(const LaunchRequest &request)>;

    // `home` is the data folder (LEDRA_HOME, or the user's data folder without it).
    explicit SingleInstance(const QString &home, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The data folder of this start: LEDRA_HOME when set, else the user's data folder.
    static QString programHome();
    // The socket's path for a data folder: in the user's runtime folder when there is a
    // private one, else in the user's private folder under the temporary folder (see
    // PrivateFolder::socketFolder); unique per user and data folder.
    static QString serverNameFor(const QString &home);

    // Hands the request to a running window (waiting up to `timeoutMs` for each answer), or,
    // when none runs, removes a socket left by a start that died and listens.
    Role start(const LaunchRequest &request, int timeoutMs = 10000);
    // Why the start failed, ready to show (Chinese).
    QString error() const { return m_error; }
    // After a hand-over: what the running window said it took, or nothing when it did not say
    // (an older version of the program).
    std::optional<LaunchReceipt> receipt() const { return m_receipt; }
    QString serverName() const { return m_serverName; }

    // The primary's answer to later starts; without one, every file counts as taken.
    void setRequestHandler(RequestHandler handler) { m_handler = std::move(handler); }

signals:
    // A later start handed over this request (primary only), after the handler took it.
    void requestArrived(const LaunchRequest &request);

private:
    bool handOver(QLocalSocket &socket, const LaunchRequest &request, int timeoutMs);
    bool sendMessage(QLocalSocket &socket, const QByteArray &message, int timeoutMs,
                     std::optional<LaunchReceipt> *answer);
    bool listen();
    void accept();
    void readFrom(QLocalSocket *socket);

    QString m_serverName;
    QString m_lockPath;
    QString m_error;
    std::optional<LaunchReceipt> m_receipt;
    RequestHandler m_handler;
    std::unique_ptr<QLocalServer> m_server;
    QHash<QLocalSocket *, QByteArray> m_buffers;
};

// The line a later start prints after handing its request over, ready to show (Chinese).
QString handOverSummary(const LaunchRequest &request, const std::optional<LaunchReceipt> &receipt);
