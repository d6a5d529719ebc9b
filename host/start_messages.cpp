/*
 * Builds the Chinese sentences shown when a start opens no window, fails to hand its request over
 * or succeeds in doing so. The refusals to open a window share one helper, which fills in the
 * folder and appends a note on files left behind. A failed hand-over instead splits the request by
 * how many files were answered, and takes its reason as a ready phrase such as the one made from a
 * socket error. Nothing here keeps state.
 */
#include "start_messages.h"

#include <QDir>

namespace {

// What a start that opens no window says of the files it was given.
QString filesLeftText(const LaunchRequest &request)
{
    if (request.files.isEmpty())
        return {};
    return QStringLiteral("这次要打开的 %1 个文件没有交出，请稍后重新打开。").arg(request.files.size());
}

// `what` has to carry one %1 for the folder; the file note is added after that substitution.
QString notOpened(const QString &what, const QString &home, const LaunchRequest &request)
{
    return what.arg(QDir::toNativeSeparators(home)) + filesLeftText(request);
}

}  // namespace

QString holderUnreachableText(const QString &home, const LaunchRequest &request)
{
    return notOpened(
        QStringLiteral("数据文件夹 %1 已在另一个窗口中打开，但联系不上那个窗口。为免两个窗口同时改动同一份数据，"
                       "这次不再打开窗口：请切换到那个窗口，或把它关闭后重试。"),
        home, request);
}

QString otherUsersWindowText(const QString &home, const LaunchRequest &request)
{
    return notOpened(QStringLiteral("数据文件夹 %1 已在另一个用户的窗口中打开，这次不再打开窗口。"), home, request);
}

QString lockRefusedText(const QString &home, const QString &cause, const LaunchRequest &request)
{
    return notOpened(QStringLiteral("无法在数据文件夹 %1 中建立锁文件（") + cause
                         + QStringLiteral("）。为免两个窗口同时改动同一份数据，这次不再打开窗口。"),
                     home, request);
}

QString connectionTrouble(QLocalSocket::LocalSocketError error)
{
    switch (error) {
    case QLocalSocket::PeerClosedError:
        return QStringLiteral("它关闭了连接，可能正忙");
    case QLocalSocket::SocketTimeoutError:
        return QStringLiteral("它没有回应");
    case QLocalSocket::ServerNotFoundError:
    case QLocalSocket::ConnectionRefusedError:
        return QStringLiteral("它已不在");
    default:
        return QStringLiteral("与它的连接中断了");
    }
}

QString notHandedOverText(const LaunchRequest &request, qsizetype sent, const QString &trouble, bool mayArrive)
{
    // `sent` is expected to lie between 0 and the number of files: with 5 files and 2 answered,
    // the head names 2 and the rest is 3.
    const qsizetype rest = request.files.size() - sent;
    const QString head = sent > 0 ? QStringLiteral("已交出 %1 个文件；").arg(sent) : QString();
    // A request without files ends here too, as there is nothing to count.
    if (rest == 0)
        return QStringLiteral("没能交给正在运行的窗口：%1。请稍后再试。").arg(trouble);
    const QString files =
        sent > 0 ? QStringLiteral("其余 %1 个文件").arg(rest) : QStringLiteral("这次的 %1 个文件").arg(rest);
    // Both texts go into one arg call, so a placeholder inside the trouble text is not filled in.
    if (mayArrive)
        return head
               + QStringLiteral(
                     "%1已发给正在运行的窗口，但%2，不一定收到了。请在那个窗口中查看，没有收到的请重新打开。")
                     .arg(files, trouble);
    return head + QStringLiteral("%1没有交给正在运行的窗口：%2。请稍后重新打开。").arg(files, trouble);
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
