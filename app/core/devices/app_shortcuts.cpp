#include "core/devices/app_shortcuts.h"

#include "core/platform/channel_values.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"

ShortcutLanding landingOf(ShortcutTarget target)
{
    switch (target) {
    case ShortcutTarget::quickNote:
        return ShortcutLanding::minimalDrawer;
    case ShortcutTarget::quickRecord:
        return ShortcutLanding::recordPanel;
    }
    return ShortcutLanding::minimalDrawer;
}

QFuture<std::optional<ShortcutTarget>> AppShortcuts::takeTarget(PlatformChannels &channels)
{
    using Result = std::optional<ShortcutTarget>;
    return channels.invokePlatform(ChannelNames::shortcuts, QStringLiteral("takeShortcut"))
        .then([](const QVariant &answer) -> Result {
            if (!ChannelValues::isText(answer))
                return std::nullopt;
            if (answer.toString() == QLatin1String("quick_note"))
                return ShortcutTarget::quickNote;
            if (answer.toString() == QLatin1String("quick_record"))
                return ShortcutTarget::quickRecord;
            return std::nullopt;
        })
        .onFailed([](const MissingChannelHandler &) { return Result(); })
        .onFailed([](const ChannelError &) { return Result(); });
}

void AppShortcuts::setOnShortcut(PlatformChannels &channels, std::function<void()> callback)
{
    channels.setAppHandler(ChannelNames::shortcuts,
                           [callback = std::move(callback)](const QString &method, const QVariant &) {
                               if (method == QLatin1String("onShortcut") && callback)
                                   callback();
                               return readyFuture(QVariant());
                           });
}
