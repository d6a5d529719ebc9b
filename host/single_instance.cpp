#include "single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// A connection that has not sent its whole request by then is dropped.
constexpr int kSingleInstanceReadMs = 5000;
// At most this many later starts are read at the same time.
constexpr int kSingleInstanceMaxConnections = 8;
constexpr char kHandOverAck = 'k';

// Whether the other end of a connected local socket runs as this user. Where the system
// cannot tell, the socket's own access rights are all there is.
bool peerIsSameUser(const QLocalSocket &socket)
{
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED,
                   &credentials, &length) != 0)
        return false;
    return credentials.uid == geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

QByteArray framed(const QByteArray &payload)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), bytes.data());
    return bytes + payload;
}

QString userTag()
{
#ifdef Q_OS_UNIX
    return QString::number(geteuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

}  // namespace

SingleInstance::SingleInstance(const QString &home, QObject *parent)
    : QObject(parent), m_serverName(serverNameFor(home))
{
    const QFileInfo socketInfo(m_serverName);
    m_lockPath = (socketInfo.isAbsolute() ? socketInfo.absolutePath() : QDir::tempPath())
                 + QLatin1Char('/') + socketInfo.fileName() + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::programHome()
{
    const QString home = qEnvironmentVariable("LEDRA_HOME");
    if (!home.isEmpty())
        return home;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString SingleInstance::serverNameFor(const QString &home)
{
    // The same folder reached by another spelling (a trailing slash, a symbolic link) is
    // the same folder.
    QDir().mkpath(home);
    QString folder = QFileInfo(home).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QFileInfo(home).absoluteFilePath());
    const QByteArray digest =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    const QString name = QStringLiteral("ombrel-%1-%2").arg(userTag(), QString::fromLatin1(digest));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return QDir::cleanPath(runtime) + QLatin1Char('/') + name;
    return name;
}

SingleInstance::Role SingleInstance::start(const LaunchRequest &request, int timeoutMs)
{
    // Two starts at the same moment must not both listen, nor one remove the other's socket.
    QLockFile lock(m_lockPath);
    lock.setStaleLockTime(0);
    const bool locked = lock.tryLock(3000);

    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (socket.waitForConnected(2000)) {
        if (!peerIsSameUser(socket)) {
            m_error = QStringLiteral("The socket %1 belongs to another user.").arg(m_serverName);
            return Role::failed;
        }
        if (locked)
            lock.unlock();
        if (handOver(socket, request, timeoutMs))
            return Role::handedOver;
        return Role::failed;
    }
    if (!locked && socket.error() != QLocalSocket::ServerNotFoundError
        && socket.error() != QLocalSocket::ConnectionRefusedError) {
        m_error = QStringLiteral("Could not reach the running window: %1").arg(socket.errorString());
        return Role::failed;
    }
    return listen() ? Role::primary : Role::failed;
}

bool SingleInstance::handOver(QLocalSocket &socket, const LaunchRequest &request, int timeoutMs)
{
    socket.write(framed(encodeLaunchRequest(request)));
    if (!socket.waitForBytesWritten(timeoutMs)) {
        m_error = QStringLiteral("Could not hand over to the running window: %1").arg(socket.errorString());
        return false;
    }
    if (!socket.waitForReadyRead(timeoutMs) || !socket.read(1).startsWith(kHandOverAck)) {
        m_error = QStringLiteral("The running window did not answer.");
        return false;
    }
    return true;
}

bool SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(kSingleInstanceMaxConnections);
    if (!m_server->listen(m_serverName)) {
        // Nobody answered on it, so the socket is what a start that died left behind.
        QLocalServer::removeServer(m_serverName);
        if (!m_server->listen(m_serverName)) {
            m_error = QStringLiteral("Could not listen on %1: %2").arg(m_serverName, m_server->errorString());
            m_server.reset();
            return false;
        }
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_buffers.size() >= kSingleInstanceMaxConnections || !peerIsSameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_buffers.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
        QTimer::singleShot(kSingleInstanceReadMs, socket, [this, socket] {
            m_buffers.remove(socket);
            socket->abort();
        });
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    auto buffer = m_buffers.find(socket);
    if (buffer == m_buffers.end())
        return;
    buffer->append(socket->read(kLaunchMaxMessageBytes + 4 - buffer->size()));
    if (buffer->size() < 4)
        return;
    const quint32 length = qFromBigEndian<quint32>(buffer->constData());
    if (length > kLaunchMaxMessageBytes) {
        m_buffers.erase(buffer);
        socket->abort();
        return;
    }
    if (buffer->size() < 4 + qsizetype(length))
        return;
    const std::optional<LaunchRequest> request = decodeLaunchRequest(buffer->mid(4, length));
    m_buffers.erase(buffer);
    if (!request) {
        socket->abort();
        return;
    }
    emit requestArrived(*request);
    socket->write(QByteArray(1, kHandOverAck));
    socket->flush();
    socket->disconnectFromServer();
}
