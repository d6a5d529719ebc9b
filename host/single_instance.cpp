#include "single_instance.h"

#include "start_messages.h"

#include "core/platform/app_paths.h"
#include "core/platform/data_folder.h"
#include "core/platform/private_folder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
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
// A later start that finds the data folder held tries this long to reach its window (the
// holder may be a start that has not begun to listen yet), every so often, giving each
// attempt to connect this long.
constexpr int kReachHolderMs = 3000;
constexpr int kReachRetryMs = 100;
constexpr int kConnectMs = 1000;
// The file beside the lock that names the running window's socket, and its longest content.
const QString kAddressFileName = QStringLiteral("window.address");
constexpr qint64 kMaxAddressBytes = 4096;

// Whether the other end of a connected local socket runs as this user. Where the system
// cannot tell, the socket's own access rights are all there is.
bool peerIsSameUser(const QLocalSocket &socket)
{
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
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

SingleInstance::SingleInstance(const QString &home, const QString &supportFolder, QObject *parent)
    : QObject(parent), m_home(home), m_supportFolder(supportFolder), m_serverName(serverNameFor(home))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    if (m_dataLock) {
        if (recordedAddress() == m_serverName)
            QFile::remove(m_supportFolder + QLatin1Char('/') + kAddressFileName);
        m_dataLock->unlock();
    }
}

QString SingleInstance::programHome()
{
    return AppPaths::dataHome();
}

QString SingleInstance::programSupportFolder()
{
    return AppPaths::supportDir();
}

QString SingleInstance::lockPathIn(const QString &supportFolder)
{
    return supportFolder + QStringLiteral("/window.lock");
}

QString SingleInstance::serverNameFor(const QString &home)
{
    // The same folder reached by another spelling (a trailing slash, a symbolic link) is
    // the same folder.
    PrivateFolder::makePath(home);
    QString folder = QFileInfo(home).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QFileInfo(home).absoluteFilePath());
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    const QString name = QStringLiteral("ombrel-%1-%2").arg(userTag(), QString::fromLatin1(digest));
    const QString place = PrivateFolder::socketFolder();
    if (!place.isEmpty())
        return place + QLatin1Char('/') + name;
    return name;
}

SingleInstance::Role SingleInstance::start(const LaunchRequest &request, int timeoutMs)
{
    PrivateFolder::makePath(m_supportFolder);
    const QDeadlineTimer patience(kReachHolderMs);
    for (;;) {
        auto lock = std::make_unique<QLockFile>(lockPathIn(m_supportFolder));
        // Held for as long as the window runs: only the lock of a process that has ended is
        // stale, however old it is.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0))
            return holdAndListen(std::move(lock), request, timeoutMs);
        if (lock->error() != QLockFile::LockFailedError) {
            // The folder says why when it can; the lock's own account is all there is else.
            QString cause = DataFolder::problemOf(m_supportFolder);
            if (cause.isEmpty())
                cause = lock->error() == QLockFile::PermissionError ? QStringLiteral("没有写入权限")
                                                                    : QStringLiteral("锁文件无法写入");
            m_error = lockRefusedText(m_home, cause, request);
            return Role::failed;
        }
        if (const std::optional<Role> role = reachHolder(request, timeoutMs))
            return *role;
        if (patience.hasExpired()) {
            m_error = holderUnreachableText(m_home, request);
            return Role::failed;
        }
        QThread::msleep(kReachRetryMs);
    }
}

SingleInstance::Role SingleInstance::holdAndListen(std::unique_ptr<QLockFile> lock, const LaunchRequest &request,
                                                   int timeoutMs)
{
    // A window of an earlier version holds no lock, yet may listen on this folder's socket.
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (socket.waitForConnected(kConnectMs)) {
        if (!peerIsSameUser(socket)) {
            m_error = otherUsersWindowText(m_home, request);
            return Role::failed;
        }
        return handOver(socket, request, timeoutMs) ? Role::handedOver : Role::failed;
    }
    if (!listen())
        return Role::failed;
    // The lock file names this process and machine: its user's alone, like the rest of the
    // support folder.
    PrivateFolder::narrowToOwner(lockPathIn(m_supportFolder));
    m_dataLock = std::move(lock);
    recordAddress();
    return Role::primary;
}

std::optional<SingleInstance::Role> SingleInstance::reachHolder(const LaunchRequest &request, int timeoutMs)
{
    // Where the holder wrote that it listens; then where this start's own environment puts
    // the socket (a holder that has not written yet, or of an earlier version).
    QStringList addresses{recordedAddress()};
    if (!addresses.contains(m_serverName))
        addresses << m_serverName;
    for (const QString &address : std::as_const(addresses)) {
        if (address.isEmpty())
            continue;
        QLocalSocket socket;
        socket.connectToServer(address);
        if (!socket.waitForConnected(kConnectMs))
            continue;
        if (!peerIsSameUser(socket)) {
            m_error = otherUsersWindowText(m_home, request);
            return Role::failed;
        }
        m_serverName = address;
        return handOver(socket, request, timeoutMs) ? Role::handedOver : Role::failed;
    }
    return std::nullopt;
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
        bool mayArrive = false;
        if (!reached)
            m_trouble = connectionTrouble(next.error());
        if (!reached || !sendMessage(socket, messages[i], timeoutMs, &answer, &mayArrive)) {
            m_error = notHandedOverText(request, sent, m_trouble, mayArrive);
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
                                 std::optional<LaunchReceipt> *answer, bool *mayArrive)
{
    const QDeadlineTimer deadline(timeoutMs);
    socket.write(framed(message));
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            m_trouble = connectionTrouble(deadline.hasExpired() ? QLocalSocket::SocketTimeoutError : socket.error());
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
        if (socket.state() == QLocalSocket::UnconnectedState) {
            if (!bytes.isEmpty())
                return true;
            // Closed without a word: the window dropped the message unread.
            m_trouble = connectionTrouble(QLocalSocket::PeerClosedError);
            return false;
        }
        if (deadline.hasExpired()) {
            if (!bytes.isEmpty())
                return true;
            // The message lies with the window, which may still read it once it is free.
            m_trouble = connectionTrouble(QLocalSocket::SocketTimeoutError);
            *mayArrive = true;
            return false;
        }
        socket.waitForReadyRead(int(deadline.remainingTime()));
    }
    m_trouble = QStringLiteral("它的回应无法识别");
    *mayArrive = true;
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
            m_error = QStringLiteral("无法建立本地连接 %1，这次不再打开窗口（%2）。")
                          .arg(m_serverName, m_server->errorString());
            m_server.reset();
            return false;
        }
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::recordAddress()
{
    QSaveFile file(m_supportFolder + QLatin1Char('/') + kAddressFileName);
    if (!file.open(QIODevice::WriteOnly) || !PrivateFolder::restrictToOwner(file)
        || file.write(m_serverName.toUtf8() + '\n') < 0 || !file.commit()) {
        qWarning("%s",
                 qPrintable(QStringLiteral(
                                "无法在 %1 中记下本窗口的本地连接：在别的环境中启动的程序只能在它自己的位置找这个窗口")
                                .arg(QDir::toNativeSeparators(m_supportFolder))));
    }
}

QString SingleInstance::recordedAddress() const
{
    QFile file(m_supportFolder + QLatin1Char('/') + kAddressFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString address = QString::fromUtf8(file.read(kMaxAddressBytes)).trimmed();
    if (address.contains(QLatin1Char('\n')) || address.contains(QChar(0)))
        return {};
    return address;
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
