#pragma once

#include "core/platform/channel_error.h"

#include <QFuture>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// The names of the channels between the application and the native side of the platform.
namespace ChannelNames {
inline const QString shareIn = QStringLiteral("ledra/share_in");
inline const QString externalInput = QStringLiteral("ledra/external_input");
inline const QString record = QStringLiteral("ledra/record");
inline const QString audio = QStringLiteral("ledra/audio");
inline const QString audioPosition = QStringLiteral("ledra/audio/pos");
inline const QString shortcuts = QStringLiteral("ledra/shortcuts");
}  // namespace ChannelNames

class PlatformChannels;

// One listener of an event channel; destroying the subscription (or calling cancel) stops
// the events. It may outlive the channels it listens to.
class ChannelSubscription
{
public:
    ChannelSubscription() = default;
    ChannelSubscription(ChannelSubscription &&other) noexcept;
    ChannelSubscription &operator=(ChannelSubscription &&other) noexcept;
    ChannelSubscription(const ChannelSubscription &) = delete;
    ChannelSubscription &operator=(const ChannelSubscription &) = delete;
    ~ChannelSubscription();

    void cancel();
    bool active() const;

private:
    friend class PlatformChannels;
    struct Registry;
    ChannelSubscription(std::weak_ptr<Registry> registry, QString channel, quint64 id);

    std::weak_ptr<Registry> m_registry;
    QString m_channel;
    quint64 m_id = 0;
};

// The named channels between the application and the native side of the platform (drops
// and shared-in files, the recorder, the audio player, launcher shortcuts). Each channel
// has at most one handler on each side; a call travels as a method name and an argument
// value (see ChannelValues) and is answered with a value, an error (ChannelError), or
// MissingChannelHandler when the other side has no handler. Event channels carry a stream
// of values from the native side to every listener.
//
// On the desktop the application's own platform classes answer the recorder, the audio
// player, shared-in files and launcher shortcuts; a channel nobody answers reports its
// feature unavailable. Tests register fake native handlers. Everything runs on the UI
// thread: handlers are called, and events delivered, on the caller's thread.
class PlatformChannels
{
public:
    using MethodHandler = std::function<QFuture<QVariant>(const QString &method, const QVariant &arguments)>;
    using EventListener = std::function<void(const QVariant &event)>;
    using ErrorListener = std::function<void(const ChannelError &error)>;
    using EndListener = std::function<void()>;

    PlatformChannels();
    PlatformChannels(const PlatformChannels &) = delete;
    PlatformChannels &operator=(const PlatformChannels &) = delete;
    ~PlatformChannels();

    // The native side's handler of the application's calls; an empty handler removes it.
    void setPlatformHandler(const QString &channel, MethodHandler handler);
    // The application's handler of the native side's calls; an empty handler removes it.
    void setAppHandler(const QString &channel, MethodHandler handler);
    bool hasAppHandler(const QString &channel) const;

    // A call from the application to the native side. Fails with MissingChannelHandler
    // when the native side has no handler on the channel; a handler that throws fails the
    // future with what it threw.
    QFuture<QVariant> invokePlatform(const QString &channel, const QString &method,
                                     const QVariant &arguments = {}) const;
    // A call from the native side to the application; answered with null when the
    // application has no handler on the channel.
    QFuture<QVariant> invokeApp(const QString &channel, const QString &method, const QVariant &arguments = {}) const;

    // Listens to an event channel: each event and each error the native side sends from now
    // on reaches the listeners, in the order they subscribed; onEnd when the native side ends
    // the stream, after which the subscription is over.
    [[nodiscard]] ChannelSubscription listen(const QString &channel, EventListener onEvent, ErrorListener onError,
                                             EndListener onEnd = {});
    int listenerCount(const QString &channel) const;
    // The native side's events.
    void sendEvent(const QString &channel, const QVariant &event) const;
    void sendEventError(const QString &channel, const ChannelError &error) const;
    // The native side ends the stream: every listener hears of it once and is removed.
    void sendEventEnd(const QString &channel) const;

private:
    using Registry = ChannelSubscription::Registry;
    std::shared_ptr<Registry> m_registry;
};
