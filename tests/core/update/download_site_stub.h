#pragma once

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QList>
#include <QUrl>

#include <stdexcept>

// A download site on loopback: answers /downloads/manifest.json with the body and status
// set by the test and notes every request it gets.
class DownloadSiteStub
{
public:
    struct Seen
    {
        QUrl url;
        bool hadAuthorization = false;
    };

    DownloadSiteStub()
    {
        m_server.setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            m_seen.append({request.url(), !request.value("Authorization").isEmpty()});
            if (request.url().path() != QLatin1String("/downloads/manifest.json")) {
                responder.write(QHttpServerResponder::StatusCode::NotFound);
                return;
            }
            responder.write(manifest, "application/json", static_cast<QHttpServerResponder::StatusCode>(status));
        });
        m_port = m_server.listen(QHostAddress::LocalHost, 0);
        if (m_port == 0)
            throw std::runtime_error("the download site stub could not listen");
    }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    const QList<Seen> &seen() const { return m_seen; }

    QByteArray manifest;
    int status = 200;

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QList<Seen> m_seen;
};

// A manifest the site might publish, with the given build and Windows link.
inline QByteArray manifestText(int build, const char *win = nullptr)
{
    QByteArray text = "{\"version\":\"2.2." + QByteArray::number(build) + "\",\"build\":" + QByteArray::number(build)
                      + ",\"publishedAt\":\"2024-03-05\",\"apk\":\"/downloads/a.apk\",\"mac\":\"/downloads/m.zip\"";
    if (win)
        text += ",\"win\":\"" + QByteArray(win) + "\"";
    return text + ",\"notes\":[\"修复若干问题\"]}";
}
