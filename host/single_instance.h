#pragma once

#include "launch_request.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

// Keeps the program to one running window per data folder. The first start listens on a
// local socket named after the data folder (only the same user may connect); a later start
// with the same folder connects, hands over its request (files and shortcut) and ends.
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

    // `home` is the data folder (LEDRA_HOME, or the user's data folder without it).
    explicit SingleInstance(const QString &home, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The data folder of this start: LEDRA_HOME when set, else the user's data folder.
    static QString programHome();
    // The socket's name for a data folder: a path in the user's runtime folder when there is
    // one, else a name in the temporary folder; unique per user and data folder.
    static QString serverNameFor(const QString &home);

    // Hands the request to a running window (waiting up to `timeoutMs` for its answer), or,
    // when none runs, removes a socket left by a start that died and listens.
    Role start(const LaunchRequest &request, int timeoutMs = 10000);
    QString error() const { return m_error; }
    QString serverName() const { return m_serverName; }

signals:
    // A later start handed over this request (primary only).
    void requestArrived(const LaunchRequest &request);

private:
    bool handOver(QLocalSocket &socket, const LaunchRequest &request, int timeoutMs);
    bool listen();
    void accept();
    void readFrom(QLocalSocket *socket);

    QString m_serverName;
    QString m_lockPath;
    QString m_error;
    std::unique_ptr<QLocalServer> m_server;
    QHash<QLocalSocket *, QByteArray> m_buffers;
};
