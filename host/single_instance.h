#pragma once

#include "launch_request.h"
#include "start_messages.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// Keeps the program to one running window per data folder, whatever the environment of each
// start. The first start takes a lock file in the data folder's support folder and holds it
// while its window runs (a lock left by a process that has ended is taken over), listens on a
// local socket in a folder only this user can enter (only the same user may connect, and no
// one else can take the name first) and writes the socket's path beside the lock. A later
// start that finds the lock held connects to that socket, wherever its own runtime or
// temporary folder lies, hands over its request (files and shortcut) and ends; when it
// cannot reach the window it opens none. A long request goes over in several messages, each
// on its own connection and each answered with what the window took and refused, so that the
// later start can say what became of its files.
// What arrives is untrusted: only the same user's connections are read, a message is capped
// in size and time, and its paths are screened again by whoever takes them in.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        primary,     // this start holds the data folder: it opens the window
        handedOver,  // a running window took the request: this start ends
        failed,      // neither: `error()` says why, and this start opens no window
    };
    // What the primary does with a request that arrives; its answer goes back to the start
    // that sent it.
    using RequestHandler = std::function<LaunchReceipt(const LaunchRequest &request)>;

    // `home` is the data folder (LEDRA_HOME, or the user's data folder without it) and
    // `supportFolder` the folder in it that holds the database and the preferences.
    SingleInstance(const QString &home, const QString &supportFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The data folder of this start: LEDRA_HOME when set, else the user's data folder; and
    // its support folder, where the application keeps the database and the preferences.
    static QString programHome();
    static QString programSupportFolder();
    // The socket's path for a data folder in this start's environment: in the user's runtime
    // folder when there is a private one, else in the user's private folder under the
    // temporary folder (see PrivateFolder::socketFolder); unique per user and data folder.
    static QString serverNameFor(const QString &home);
    // The lock file that the running window holds in its support folder.
    static QString lockPathIn(const QString &supportFolder);

    // Takes the data folder and listens, or, when a window holds it, hands the request to that
    // window (waiting up to `timeoutMs` for each answer).
    Role start(const LaunchRequest &request, int timeoutMs = 10000);
    // Why the start failed, ready to show (Chinese).
    QString error() const { return m_error; }
    // After a hand-over: what the running window said it took, or nothing when it did not say
    // (an older version of the program).
    std::optional<LaunchReceipt> receipt() const { return m_receipt; }
    // Where the primary listens, or the socket a later start reached.
    QString serverName() const { return m_serverName; }

    // The primary's answer to later starts; without one, every file counts as taken.
    void setRequestHandler(RequestHandler handler) { m_handler = std::move(handler); }

signals:
    // A later start handed over this request (primary only), after the handler took it.
    void requestArrived(const LaunchRequest &request);

private:
    Role holdAndListen(std::unique_ptr<QLockFile> lock, const LaunchRequest &request, int timeoutMs);
    std::optional<Role> reachHolder(const LaunchRequest &request, int timeoutMs);
    bool handOver(QLocalSocket &socket, const LaunchRequest &request, int timeoutMs);
    // Sends one message and reads the answer; on failure sets m_trouble and whether the
    // window may still take the message (it was written but not answered in time).
    bool sendMessage(QLocalSocket &socket, const QByteArray &message, int timeoutMs,
                     std::optional<LaunchReceipt> *answer, bool *mayArrive);
    bool listen();
    void recordAddress();
    QString recordedAddress() const;
    void accept();
    void readFrom(QLocalSocket *socket);

    QString m_home;
    QString m_supportFolder;
    QString m_serverName;
    QString m_error;
    // Why the last message did not go over (Chinese), for m_error.
    QString m_trouble;
    std::optional<LaunchReceipt> m_receipt;
    RequestHandler m_handler;
    std::unique_ptr<QLockFile> m_dataLock;
    std::unique_ptr<QLocalServer> m_server;
    QHash<QLocalSocket *, QByteArray> m_buffers;
};
