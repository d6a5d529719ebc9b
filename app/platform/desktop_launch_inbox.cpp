#include "platform/desktop_launch_inbox.h"

#include "core/devices/share_in_store.h"
#include "core/files/external_file_rules.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"
#include "design_system/app_toast.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <utility>

namespace {

constexpr int kLaunchFirstRemindMs = 200;
constexpr int kLaunchLastRemindMs = 5000;
constexpr int kLaunchNoticeNames = 3;

QString launchVerdictText(LaunchFileVerdict verdict)
{
    switch (verdict) {
    case LaunchFileVerdict::accepted:
        break;
    case LaunchFileVerdict::vanished:
        return QStringLiteral("已不存在");
    case LaunchFileVerdict::folder:
        return QStringLiteral("是文件夹，只能接收文件");
    case LaunchFileVerdict::special:
        return QStringLiteral("不是普通文件");
    case LaunchFileVerdict::unreadable:
        return QStringLiteral("无法读取（没有权限）");
    case LaunchFileVerdict::empty:
        return QStringLiteral("是空文件");
    case LaunchFileVerdict::oversized:
        return QStringLiteral("超过 20MB 上限");
    case LaunchFileVerdict::refusedType:
        return QStringLiteral("类型受限");
    }
    return {};
}

QString launchShownName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

}  // namespace

LaunchFileVerdict screenLaunchFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return LaunchFileVerdict::vanished;
    if (info.isDir())
        return LaunchFileVerdict::folder;
    if (!info.isFile())
        return LaunchFileVerdict::special;
    if (!externalFileAllowed(externalFileName(path)))
        return LaunchFileVerdict::refusedType;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LaunchFileVerdict::unreadable;
    if (file.size() == 0)
        return LaunchFileVerdict::empty;
    if (file.size() > kExternalFileMaxBytes)
        return LaunchFileVerdict::oversized;
    return LaunchFileVerdict::accepted;
}

QString launchRefusalNotice(const QList<QPair<QString, LaunchFileVerdict>> &refused)
{
    if (refused.isEmpty())
        return {};
    if (refused.size() == 1) {
        return QStringLiteral("未接收「%1」：%2")
            .arg(launchShownName(refused[0].first), launchVerdictText(refused[0].second));
    }
    QStringList parts;
    for (qsizetype i = 0; i < refused.size() && i < kLaunchNoticeNames; ++i) {
        parts << QStringLiteral("「%1」%2")
                     .arg(launchShownName(refused[i].first), launchVerdictText(refused[i].second));
    }
    return QStringLiteral("%1 个文件未接收：%2%3")
        .arg(refused.size())
        .arg(parts.join(QStringLiteral("；")), refused.size() > kLaunchNoticeNames ? QStringLiteral("……") : QString());
}

DesktopLaunchInbox::DesktopLaunchInbox(QObject *parent) : QObject(parent)
{
    m_remind.setSingleShot(true);
    connect(&m_remind, &QTimer::timeout, this, [this] {
        tellIncoming();
        m_remindDelayMs = std::min(m_remindDelayMs * 2, kLaunchLastRemindMs);
        remindSoon();
    });
}

DesktopLaunchInbox::~DesktopLaunchInbox() = default;

DesktopLaunchInbox &DesktopLaunchInbox::program()
{
    static QPointer<DesktopLaunchInbox> inbox;
    if (!inbox)
        inbox = new DesktopLaunchInbox(QCoreApplication::instance());
    return *inbox;
}

void DesktopLaunchInbox::attach(PlatformChannels &channels)
{
    m_channels = &channels;
    const QPointer<DesktopLaunchInbox> self(this);
    channels.setPlatformHandler(ChannelNames::shareIn, [self](const QString &method, const QVariant &) {
        if (self && method == QLatin1String("takeIncoming"))
            return readyFuture(QVariant(self->takeFiles()));
        return readyFuture(QVariant());
    });
    channels.setPlatformHandler(ChannelNames::shortcuts, [self](const QString &method, const QVariant &) {
        if (self && method == QLatin1String("takeShortcut") && !self->m_shortcut.isEmpty())
            return readyFuture(QVariant(std::exchange(self->m_shortcut, QString())));
        return readyFuture(QVariant());
    });
    if (!m_files.isEmpty()) {
        tellIncoming();
        m_remindDelayMs = kLaunchFirstRemindMs;
        remindSoon();
    }
    if (!m_shortcut.isEmpty())
        channels.invokeApp(ChannelNames::shortcuts, QStringLiteral("onShortcut"));
}

void DesktopLaunchInbox::detach()
{
    m_channels = nullptr;
    m_remind.stop();
}

void DesktopLaunchInbox::setToast(AppToast *toast)
{
    if (m_toast)
        disconnect(m_toast, nullptr, this, nullptr);
    m_toast = toast;
    if (toast)
        connect(toast, &AppToast::hostWidthChanged, this, &DesktopLaunchInbox::flushNotices);
    flushNotices();
}

void DesktopLaunchInbox::receive(const QString &shortcut, const QStringList &files)
{
    QList<QPair<QString, LaunchFileVerdict>> refused;
    bool added = false;
    static const QMimeDatabase mimeTypes;
    for (const QString &path : files) {
        const LaunchFileVerdict verdict = screenLaunchFile(path);
        if (verdict != LaunchFileVerdict::accepted) {
            refused.append({path, verdict});
            continue;
        }
        if (m_files.size() >= kMaxWaitingFiles)
            continue;
        QVariantMap entry;
        entry.insert(QStringLiteral("path"), path);
        entry.insert(QStringLiteral("name"), QFileInfo(path).fileName());
        entry.insert(QStringLiteral("mime"), mimeTypes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).name());
        m_files.append(entry);
        added = true;
    }
    const QString notice = launchRefusalNotice(refused);
    if (!notice.isEmpty()) {
        m_notices.append(notice);
        emit filesRefused(notice);
        flushNotices();
    }
    if (added) {
        tellIncoming();
        m_remindDelayMs = kLaunchFirstRemindMs;
        remindSoon();
    }
    if (shortcut == QLatin1String("quick_note") || shortcut == QLatin1String("quick_record")) {
        m_shortcut = shortcut;
        if (m_channels)
            m_channels->invokeApp(ChannelNames::shortcuts, QStringLiteral("onShortcut"));
    }
}

QVariantList DesktopLaunchInbox::takeFiles()
{
    QVariantList taken;
    while (!m_files.isEmpty() && taken.size() < kShareInMaxPerDelivery)
        taken.append(m_files.takeFirst());
    m_remindDelayMs = kLaunchFirstRemindMs;
    remindSoon();
    return taken;
}

void DesktopLaunchInbox::tellIncoming()
{
    if (m_channels)
        m_channels->invokeApp(ChannelNames::shareIn, QStringLiteral("onIncoming"));
}

void DesktopLaunchInbox::remindSoon()
{
    if (m_files.isEmpty() || !m_channels) {
        m_remind.stop();
        return;
    }
    m_remind.start(m_remindDelayMs);
}

void DesktopLaunchInbox::flushNotices()
{
    if (!m_toast || m_toast->hostWidth() < 0)
        return;
    for (const QString &notice : std::exchange(m_notices, {}))
        m_toast->show(notice, AppToast::Options{kToastErrorIcon, {}, {}});
}
