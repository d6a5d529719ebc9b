#include "platform/desktop_launch_inbox.h"

#include "core/devices/share_in_store.h"
#include "core/files/external_file_rules.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

constexpr int kLaunchFirstRemindMs = 200;
constexpr int kLaunchLastRemindMs = 5000;

}  // namespace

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

void DesktopLaunchInbox::attach(PlatformChannels &channels, std::function<int()> stagingRoom)
{
    m_channels = &channels;
    m_stagingRoom = std::move(stagingRoom);
    const QPointer<DesktopLaunchInbox> self(this);
    channels.setPlatformHandler(ChannelNames::shareIn, [self](const QString &method, const QVariant &) {
        if (self && method == QLatin1String("takeIncoming"))
            return readyFuture(QVariant(self->takeFiles()));
        if (self && method == QLatin1String("takeRefused"))
            return readyFuture(QVariant(self->takeRefused()));
        return readyFuture(QVariant());
    });
    channels.setPlatformHandler(ChannelNames::shortcuts, [self](const QString &method, const QVariant &) {
        if (self && method == QLatin1String("takeShortcut") && !self->m_shortcut.isEmpty())
            return readyFuture(QVariant(std::exchange(self->m_shortcut, QString())));
        return readyFuture(QVariant());
    });
    if (anythingWaits()) {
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
    m_stagingRoom = {};
    m_remind.stop();
}

int DesktopLaunchInbox::receive(const QString &shortcut, const QStringList &files)
{
    int refused = 0;
    static const QMimeDatabase mimeTypes;
    for (const QString &path : files) {
        const ExternalPathVerdict verdict = screenExternalPath(path);
        if (verdict != ExternalPathVerdict::accepted || !hasRoom()) {
            const QString reason =
                verdict != ExternalPathVerdict::accepted ? externalPathVerdictText(verdict) : kShareInFullReason;
            m_refused.append({externalShownName(path), reason});
            ++refused;
            continue;
        }
        // The path as the system holds it, to read the file by; the name as it can be shown
        // and kept (a name that is not UTF-8 is read in its likely encoding).
        const QString name = externalFileName(path);
        QVariantMap entry;
        entry.insert(QStringLiteral("path"), path);
        entry.insert(QStringLiteral("name"), name);
        entry.insert(QStringLiteral("mime"), mimeTypes.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name());
        m_files.append(entry);
    }
    if (!files.isEmpty()) {
        tellIncoming();
        m_remindDelayMs = kLaunchFirstRemindMs;
        remindSoon();
    }
    if (shortcut == QLatin1String("quick_note") || shortcut == QLatin1String("quick_record")) {
        m_shortcut = shortcut;
        if (m_channels)
            m_channels->invokeApp(ChannelNames::shortcuts, QStringLiteral("onShortcut"));
    }
    return refused;
}

bool DesktopLaunchInbox::hasRoom() const
{
    const qsizetype room = m_stagingRoom ? std::min(m_stagingRoom(), kMaxWaitingFiles) : kMaxWaitingFiles;
    return m_files.size() < room;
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

QVariantList DesktopLaunchInbox::takeRefused()
{
    QVariantList taken;
    taken.reserve(m_refused.size());
    for (const ShareInRefusal &refusal : std::exchange(m_refused, {}))
        taken.append(shareInRefusalValue(refusal));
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
    if (!anythingWaits() || !m_channels) {
        m_remind.stop();
        return;
    }
    m_remind.start(m_remindDelayMs);
}
