#include "single_instance.h"

#include "core/platform/private_folder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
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

// A connection that has not sent its whole message by then is dropped.
constexpr int kSingleInstanceReadMs = 5000;
// At most this many later starts are read at the same time.
constexpr int kSingleInstanceMaxConnections = 8;
// The running window's answer: this byte, then (from this version on) the framed receipt.
constexpr char kHandOverAck = 'k';
constexpr quint32 kLaunchMaxReceiptBytes = 4096;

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

qsizetype filesIn(const QByteArray &message)
{
    const std::optional<LaunchRequest> request = decodeLaunchRequest(message);
    return request ? request->files.size() : 0;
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
    const QString place = PrivateFolder::socketFolder();
    if (!place.isEmpty())
        return place + QLatin1Char('/') + name;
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
            m_error = QStringLiteral("本地连接 %1 属于另一个用户").arg(m_serverName);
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
        m_error = QStringLiteral("无法连接正在运行的窗口：%1").arg(socket.errorString());
        return Role::failed;
    }
    return listen() ? Role::primary : Role::failed;
}

bool SingleInstance::handOver(QLocalSocket &first, const LaunchRequest &request, int timeoutMs)
{
    // Each message on a connection of its own: a running window of an earlier version reads
    // one message per connection.
    const QList<QByteArray> messages = encodeLaunchMessages(request);
    std::optional<LaunchReceipt> total = LaunchReceipt{};
    qsizetype sent = 0;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        QLocalSocket next;
        QLocalSocket &socket = i == 0 ? first : next;
        bool reached = true;
        if (i > 0) {
            next.connectToServer(m_serverName);
            reached = next.waitForConnected(timeoutMs) && peerIsSameUser(next);
        }
        std::optional<LaunchReceipt> answer;
        if (!reached || !sendMessage(socket, messages[i], timeoutMs, &answer)) {
            const QString why = reached ? m_error : QStringLiteral("正在运行的窗口已不在");
            if (sent > 0) {
                m_error = QStringLiteral("已交出 %1 个文件，其余 %2 个没能交给正在运行的窗口（%3）")
                              .arg(sent)
                              .arg(request.files.size() - sent)
                              .arg(why);
            } else {
                m_error = why;
            }
            return false;
        }
        sent += filesIn(messages[i]);
        if (total && answer) {
            total->taken += answer->taken;
            total->refused += answer->refused;
        } else {
            total.reset();
        }
    }
    m_receipt = total;
    return true;
}

bool SingleInstance::sendMessage(QLocalSocket &socket, const QByteArray &message, int timeoutMs,
                                 std::optional<LaunchReceipt> *answer)
{
    const QDeadlineTimer deadline(timeoutMs);
    socket.write(framed(message));
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            m_error = QStringLiteral("无法交给正在运行的窗口：%1").arg(socket.errorString());
            return false;
        }
    }
    // The acknowledgement, then the receipt; an earlier version closes after the first byte.
    QByteArray bytes;
    for (;;) {
        bytes += socket.readAll();
        if (!bytes.isEmpty() && bytes.front() != kHandOverAck)
            break;
        if (bytes.size() >= 5) {
            const quint32 length = qFromBigEndian<quint32>(bytes.constData() + 1);
            if (length > kLaunchMaxReceiptBytes)
                break;
            if (bytes.size() >= 5 + qsizetype(length)) {
                *answer = decodeLaunchReceipt(bytes.mid(5, length));
                return true;
            }
        }
        if (socket.state() == QLocalSocket::UnconnectedState || deadline.hasExpired()) {
            if (!bytes.isEmpty())
                return true;
            break;
        }
        socket.waitForReadyRead(int(deadline.remainingTime()));
    }
    m_error = QStringLiteral("正在运行的窗口没有回应");
    return false;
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
            m_error = QStringLiteral("无法在 %1 上等候后来的启动：%2").arg(m_serverName, m_server->errorString());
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
    const LaunchReceipt receipt = m_handler ? m_handler(*request) : LaunchReceipt{int(request->files.size()), 0};
    emit requestArrived(*request);
    socket->write(QByteArray(1, kHandOverAck) + framed(encodeLaunchReceipt(receipt)));
    socket->flush();
    socket->disconnectFromServer();
}

QString handOverSummary(const LaunchRequest &request, const std::optional<LaunchReceipt> &receipt)
{
    if (!receipt)
        return QStringLiteral("已交给正在运行的窗口");
    if (request.files.isEmpty())
        return QStringLiteral("已切换到正在运行的窗口");
    const int files = int(request.files.size());
    if (receipt->refused == 0)
        return QStringLiteral("已把 %1 个文件交给正在运行的窗口").arg(files);
    return QStringLiteral("已把 %1 个文件交给正在运行的窗口，其中 %2 个未接收，窗口中列出了每个文件和原因")
        .arg(files)
        .arg(receipt->refused);
}
