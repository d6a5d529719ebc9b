#include "support/unruly_http_server.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// The server's side on its own thread.
class UnrulyHttpWorker : public QObject
{
public:
    UnrulyHttpWorker(UnrulyHttpServer::Answer answer, std::atomic<int> &requests, std::atomic<qint64> &bytesSent)
        : m_answer(std::move(answer)), m_requests(requests), m_bytesSent(bytesSent)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    quint16 listen() { return m_server.listen(QHostAddress::LocalHost, 0) ? m_server.serverPort() : 0; }

private:
    using Pace = UnrulyHttpServer::Pace;
    using Framing = UnrulyHttpServer::Framing;

    void serve(QTcpSocket *socket)
    {
        auto *request = new QByteArray;
        connect(socket, &QObject::destroyed, [request] { delete request; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::bytesWritten, socket, [this](qint64 written) { m_bytesSent += written; });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            const qsizetype headersEnd = request->indexOf("\r\n\r\n");
            if (headersEnd < 0)
                return;
            const QByteArray lengthHeader = "content-length:";
            const QByteArray headers = request->left(headersEnd).toLower();
            const qsizetype at = headers.indexOf(lengthHeader);
            const qsizetype announced =
                at < 0 ? 0 : headers.mid(at + lengthHeader.size()).split('\r').first().trimmed().toLongLong();
            if (request->size() - headersEnd - 4 < announced)
                return;
            disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
            ++m_requests;
            answer(socket);
        });
    }

    void answer(QTcpSocket *socket)
    {
        const Framing framing = m_answer.framing;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_answer.status)
                          + " Unruly\r\nContent-Type: " + m_answer.contentType + "\r\n";
        if (framing == Framing::declared)
            head += "Content-Length: " + QByteArray::number(m_answer.declaredLength.value_or(m_answer.body.size()))
                    + "\r\n";
        else if (framing == Framing::chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else
            head += "Connection: close\r\n";
        socket->write(head + "\r\n");
        // A piece of the body as it goes over the wire.
        const auto framed = [framing](const QByteArray &piece) {
            if (framing != Framing::chunked)
                return piece;
            return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        };
        switch (m_answer.pace) {
        case Pace::atOnce:
            socket->write(framed(m_answer.body));
            if (framing == Framing::chunked)
                socket->write("0\r\n\r\n");
            if (framing == Framing::untilClose)
                socket->disconnectFromHost();
            break;
        case Pace::trickle: {
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket,
                    [socket, framed, body = m_answer.body, sent = qsizetype(0)]() mutable {
                        if (sent < body.size())
                            socket->write(framed(body.mid(sent++, 1)));
                    });
            timer->start(20);
            break;
        }
        case Pace::endless: {
            const QByteArray piece = framed(m_answer.body);
            const auto more = [socket, piece] {
                while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < piece.size())
                    socket->write(piece);
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            break;
        }
        }
    }

    UnrulyHttpServer::Answer m_answer;
    std::atomic<int> &m_requests;
    std::atomic<qint64> &m_bytesSent;
    QTcpServer m_server{this};
};

UnrulyHttpServer::UnrulyHttpServer(Answer answer) : m_answer(std::move(answer))
{
    m_thread.setObjectName(QStringLiteral("unruly-http"));
}

UnrulyHttpServer::~UnrulyHttpServer()
{
    m_thread.quit();
    m_thread.wait();
}

bool UnrulyHttpServer::start()
{
    m_worker = new UnrulyHttpWorker(m_answer, m_requests, m_bytesSent);
    m_worker->moveToThread(&m_thread);
    // The worker and its sockets go when the thread ends.
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
    return m_port != 0;
}

QString UnrulyHttpServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}
