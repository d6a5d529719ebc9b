#include "platform/desktop_handlers.h"

#include "core/platform/ready_future.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
// How long the file manager may take to answer, started by the bus when it is not running.
constexpr int kShowItemsTimeoutMs = 10000;

// A mailto: address with the subject and body, every reserved character percent-encoded and
// line breaks as CR LF, as mail addresses carry them.
QString mailtoAddress(const QString &subject, const QString &body)
{
    QString lines = body;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return QStringLiteral("mailto:?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject))
           + QStringLiteral("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(lines));
}

// A future that finishes once, with the first value given.
class DesktopHandlerResult
{
public:
    DesktopHandlerResult() : m_promise(std::make_shared<QPromise<bool>>()), m_done(std::make_shared<bool>(false))
    {
        m_promise->start();
    }

    QFuture<bool> future() const { return m_promise->future(); }

    void operator()(bool value) const
    {
        if (*m_done)
            return;
        *m_done = true;
        m_promise->addResult(value);
        m_promise->finish();
    }

private:
    std::shared_ptr<QPromise<bool>> m_promise;
    std::shared_ptr<bool> m_done;
};

QFuture<bool> runOnPath(const QString &name, const QStringList &arguments, std::chrono::milliseconds settle)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return readyFuture(false);
    DesktopHandlerResult result;
    // Owned by itself: it goes when the program ends, also after the result was given.
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process, [process, result](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        result(false);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process, [process, result](int code, QProcess::ExitStatus status) {
        result(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QTimer::singleShot(settle, process, [result] { result(true); });
    process->start();
    return result.future();
}

// xdg-open on each folder that holds one of the files; true when every one opened.
QFuture<bool> openFoldersOf(const QStringList &paths, std::chrono::milliseconds settle)
{
    QStringList folders;
    for (const QString &path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    QList<QFuture<bool>> opened;
    for (const QString &folder : folders)
        opened.append(runOnPath(QStringLiteral("xdg-open"), {QDir::toNativeSeparators(folder)}, settle));
    return QtFuture::whenAll(opened.begin(), opened.end()).then([](const QList<QFuture<bool>> &done) {
        for (const QFuture<bool> &one : done) {
            if (!one.result())
                return false;
        }
        return !done.isEmpty();
    });
}

}  // namespace

XdgDesktopHandlers::XdgDesktopHandlers() = default;

XdgDesktopHandlers::XdgDesktopHandlers(QDBusConnection bus, std::chrono::milliseconds settle)
    : m_bus(std::move(bus)), m_settle(settle)
{
}

QFuture<bool> XdgDesktopHandlers::runProgram(const QString &name, const QStringList &arguments) const
{
    return runOnPath(name, arguments, m_settle);
}

QFuture<bool> XdgDesktopHandlers::openFile(const QString &path) const
{
    return runProgram(QStringLiteral("xdg-open"), {QFileInfo(path).absoluteFilePath()});
}

QFuture<bool> XdgDesktopHandlers::composeMail(const QString &subject, const QString &body,
                                              const QStringList &attachments)
{
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty()) {
        QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                              body};
        for (const QString &path : attachments)
            arguments << QStringLiteral("--attach") << QFileInfo(path).absoluteFilePath();
        return runProgram(QStringLiteral("xdg-email"), arguments);
    }
    // A mailto: address cannot carry files.
    if (!attachments.isEmpty())
        return readyFuture(false);
    return runProgram(QStringLiteral("xdg-open"), {mailtoAddress(subject, body)});
}

QFuture<bool> XdgDesktopHandlers::revealFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return readyFuture(false);
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    if (!m_bus->isConnected())
        return openFoldersOf(paths, m_settle);
    QStringList addresses;
    for (const QString &path : paths)
        addresses << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath, kFileManagerService,
                                                       QStringLiteral("ShowItems"));
    call << addresses << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call, kShowItemsTimeoutMs));
    DesktopHandlerResult result;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, result, paths, settle = m_settle] {
        watcher->deleteLater();
        if (!watcher->isError()) {
            result(true);
            return;
        }
        // No file manager on the bus: its folders through the desktop's handler instead.
        openFoldersOf(paths, settle).then([result](bool opened) { result(opened); });
    });
    return result.future();
}
