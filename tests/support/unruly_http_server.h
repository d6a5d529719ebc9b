#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>
#include <optional>

class UnrulyHttpWorker;

// A loopback HTTP server that answers every request in one way that a sound server never
// does: a body that trickles in a byte at a time, an answer that never ends, a body far
// larger than its client accepts (announced or not), or a length announced far beyond what
// follows. It serves from a thread of its own, so that it writes as fast as the client takes
// the bytes whatever the test's event loop is doing. Answers once the whole request (headers
// and the body they announce) has arrived.
class UnrulyHttpServer
{
public:
    // How the body goes out.
    enum class Pace {
        // All at once; with `untilClose`, the connection is closed after it.
        atOnce,
        // One byte every 20 ms.
        trickle,
        // The body repeated for ever, a piece whenever the last one is nearly through.
        endless,
    };
    // How the end of the body is told.
    enum class Framing { declared, chunked, untilClose };

    struct Answer
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        Pace pace = Pace::atOnce;
        Framing framing = Framing::declared;
        // For `declared`: the length announced; the body's size when not given.
        std::optional<qint64> declaredLength = std::nullopt;
    };

    // More than the loopback connection's buffers on both sides hold (at most 32 MiB to
    // receive and 4 MiB to send on these machines): a client that stops taking an answer
    // has been sent at most its own share and this.
    static constexpr qint64 kConnectionBuffers = 40LL * 1024 * 1024;

    explicit UnrulyHttpServer(Answer answer);
    ~UnrulyHttpServer();

    // Listens on 127.0.0.1 at a free port.
    bool start();
    // "http://127.0.0.1:<port>".
    QString origin() const;
    // The requests answered so far.
    int requestCount() const { return m_requests; }
    // The bytes of answers handed to the connections so far (the kernel's buffers take part
    // of them before the client reads any).
    qint64 bytesSent() const { return m_bytesSent; }

private:
    Answer m_answer;
    QThread m_thread;
    UnrulyHttpWorker *m_worker = nullptr;
    quint16 m_port = 0;
    std::atomic<int> m_requests = 0;
    std::atomic<qint64> m_bytesSent = 0;
};
