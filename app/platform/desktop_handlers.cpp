#include "platform/desktop_handlers.h"

#include "core/platform/ready_future.h"
#include "core/platform/worker.h"
#include "platform/desktop_applications.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QPromise>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <functional>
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
template<class T>
class OnceResult
{
public:
    OnceResult() : m_promise(std::make_shared<QPromise<T>>()), m_done(std::make_shared<bool>(false))
    {
        m_promise->start();
    }

    QFuture<T> future() const { return m_promise->future(); }

    void operator()(T value) const
    {
        if (*m_done)
            return;
        *m_done = true;
        m_promise->addResult(std::move(value));
        m_promise->finish();
    }

private:
    std::shared_ptr<QPromise<T>> m_promise;
    std::shared_ptr<bool> m_done;
};

using DesktopHandlerResult = OnceResult<bool>;

// How a program run to its end ended: its exit code, or -1 when it did not start or crashed;
// the first line of its standard output when asked for.
using ProgramEnd = std::function<void(int code, const QString &firstLine)>;

// Runs the program (a path) with the arguments and tells `done` how it ended, however long that
// takes; never through a shell, its standard input empty.
void runToEnd(const QString &program, const QStringList &arguments, bool readOutput, ProgramEnd done)
{
    // Owned by itself: it goes when the program ends.
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    if (!readOutput)
        process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto told = std::make_shared<bool>(false);
    const auto tell = [done, told](int code, const QString &line) {
        if (*told)
            return;
        *told = true;
        done(code, line);
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        tell(-1, QString());
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, tell, readOutput](int code, QProcess::ExitStatus status) {
                         const QString line = readOutput ? QString::fromLocal8Bit(process->readAllStandardOutput())
                                                               .section(QLatin1Char('\n'), 0, 0)
                                                               .trimmed()
                                                         : QString();
                         tell(status == QProcess::NormalExit ? code : -1, line);
                         process->deleteLater();
                     });
    process->start();
}

// xdg-open's answer: 0 a program took the file; 3 no program opens the type (nor xdg-open
// itself, as a missing opener); any other end, the program meant for it failed.
FileOpening openingByXdgOpen(int code)
{
    if (code == 0)
        return FileOpening::opened;
    if (code == 3)
        return FileOpening::noProgram;
    return FileOpening::programFailed;
}

void openWithXdgOpen(const QString &file, const OnceResult<FileOpening> &result)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        result(FileOpening::noProgram);
        return;
    }
    runToEnd(opener, {file}, false, [result](int code, const QString &) { result(openingByXdgOpen(code)); });
}

// The file with the first other program of its type, or onlyThisProgram where there is none.
void openWithAnotherProgram(const QString &file, const QString &type, const QString &ownId,
                            const OnceResult<FileOpening> &result)
{
    // The desktop's files are read on a worker; the program starts from this thread.
    runOnWorker([file, type, ownId] {
        for (const DesktopApplications::Entry &entry : DesktopApplications::forType(type, {ownId})) {
            if (std::optional<QStringList> command = DesktopApplications::commandFor(entry, file))
                return *command;
        }
        return QStringList();
    }).then(QCoreApplication::instance(), [result](const QStringList &command) {
        if (command.isEmpty()) {
            result(FileOpening::onlyThisProgram);
            return;
        }
        runToEnd(command.first(), command.mid(1), false, [result](int code, const QString &) {
            result(code == 0 ? FileOpening::opened : FileOpening::programFailed);
        });
    });
}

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

XdgDesktopHandlers::XdgDesktopHandlers(QDBusConnection bus, std::chrono::milliseconds settle, QString ownDesktopId)
    : m_bus(std::move(bus)), m_settle(settle), m_ownDesktopId(std::move(ownDesktopId))
{
}

QFuture<bool> XdgDesktopHandlers::runProgram(const QString &name, const QStringList &arguments) const
{
    return runOnPath(name, arguments, m_settle);
}

QString XdgDesktopHandlers::ownEntryId()
{
    const QString name = QGuiApplication::desktopFileName();
    if (name.isEmpty())
        return QString();
    return name.endsWith(QLatin1String(".desktop")) ? name : name + QStringLiteral(".desktop");
}

QFuture<FileOpening> XdgDesktopHandlers::openFile(const QString &path) const
{
    const QString file = QFileInfo(path).absoluteFilePath();
    OnceResult<FileOpening> result;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (m_ownDesktopId.isEmpty() || xdgMime.isEmpty()) {
        openWithXdgOpen(file, result);
        return result.future();
    }
    // The type and its default program as xdg-open finds them.
    const QString own = m_ownDesktopId;
    runToEnd(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), file}, true,
             [xdgMime, file, own, result](int code, const QString &line) {
                 const QString type = line.section(QLatin1Char(';'), 0, 0).trimmed();
                 if (code != 0 || type.isEmpty()) {
                     openWithXdgOpen(file, result);
                     return;
                 }
                 runToEnd(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type}, true,
                          [file, type, own, result](int, const QString &program) {
                              if (program == own)
                                  openWithAnotherProgram(file, type, own, result);
                              else
                                  openWithXdgOpen(file, result);
                          });
             });
    return result.future();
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
