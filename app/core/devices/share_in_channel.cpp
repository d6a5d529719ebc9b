/*
 * Asks over the share channel for waiting files and refusals, and turns the loosely typed answers
 * into checked values. Malformed elements are skipped one by one, so a bad entry does not cost the
 * others. A failed call becomes an empty list, which the caller cannot tell from nothing waiting.
 * Files are handled in two steps: takeShareInIncoming keeps the maps, and parseShareInPayload
 * checks their fields afterwards; refusals are parsed within the call's own continuation.
 */
#include "core/devices/share_in_channel.h"

#include "core/files/external_file_rules.h"
#include "core/platform/channel_values.h"
#include "core/platform/platform_channels.h"
#include "core/platform/ready_future.h"

#include <QVariantMap>

using namespace ChannelValues;

QFuture<QVariantList> takeShareInIncoming(PlatformChannels &channels)
{
    return channels.invokePlatform(ChannelNames::shareIn, QStringLiteral("takeIncoming"))
        .then([](const QVariant &answer) {
            QVariantList maps;
            if (!isList(answer))
                return maps;
            for (const QVariant &element : answer.toList()) {
                if (isMap(element))
                    maps.append(element);
            }
            return maps;
        })
        .onFailed([] { return QVariantList(); });
}

// The keys must stay those that parseShareInRefusals reads. A refusal with an empty reason can be
// written but is dropped on the way back.
QVariantMap shareInRefusalValue(const ShareInRefusal &refusal)
{
    return {{QStringLiteral("name"), refusal.name}, {QStringLiteral("reason"), refusal.reason}};
}

QList<ShareInRefusal> parseShareInRefusals(const QVariant &raw)
{
    QList<ShareInRefusal> refusals;
    if (!isList(raw))
        return refusals;
    for (const QVariant &element : raw.toList()) {
        if (!isMap(element))
            continue;
        const QVariantMap map = element.toMap();
        const QVariant name = map.value(QStringLiteral("name"));
        const QVariant reason = map.value(QStringLiteral("reason"));
        // The name may be empty, the reason may not: without it there would be nothing to show.
        if (isText(name) && isNonEmptyText(reason))
            refusals.append({name.toString(), reason.toString()});
    }
    return refusals;
}

QFuture<QList<ShareInRefusal>> takeShareInRefused(PlatformChannels &channels)
{
    return channels.invokePlatform(ChannelNames::shareIn, QStringLiteral("takeRefused"))
        .then([](const QVariant &answer) { return parseShareInRefusals(answer); })
        .onFailed([] { return QList<ShareInRefusal>(); });
}

void setShareInIncomingCallback(PlatformChannels &channels, std::function<void()> callback)
{
    channels.setAppHandler(ChannelNames::shareIn,
                           [callback = std::move(callback)](const QString &method, const QVariant &) {
                               // An empty std::function throws when called, hence the test. The
                               // answer does not wait for work the callback starts, and other
                               // methods get the same empty answer.
                               if (method == QLatin1String("onIncoming") && callback)
                                   callback();
                               return readyFuture(QVariant());
                           });
}

QList<ShareInIncoming> parseShareInPayload(const QVariant &raw, const Clock &clock)
{
    QList<ShareInIncoming> accepted;
    if (!isList(raw))
        return accepted;
    for (const QVariant &element : raw.toList()) {
        if (!isMap(element))
            continue;
        const QVariantMap map = element.toMap();
        const QVariant path = map.value(QStringLiteral("path"));
        if (!isNonEmptyText(path))
            continue;
        // A given name of blanks alone is no name: the path's own is taken then.
        const QVariant givenName = map.value(QStringLiteral("name"));
        QString name = isText(givenName) && !givenName.toString().trimmed().isEmpty()
                           ? externalFileName(givenName.toString())
                           : QString();
        // Reached without a usable given name, and also when externalFileName left nothing of the
        // given one.
        if (name.isEmpty())
            name = externalFileName(path.toString());
        if (name.isEmpty())
            continue;
        const QVariant givenId = map.value(QStringLiteral("id"));
        // Several entries may be parsed within the same microsecond, so the count keeps the
        // generated ids of one payload apart: two entries without an id at microsecond 1700 become
        // "in1700_0" and "in1700_1". Skipped elements do not advance the count, and given ids are
        // not compared with each other here.
        const QString id = isNonEmptyText(givenId)
                               ? givenId.toString()
                               : QStringLiteral("in%1_%2").arg(clock.nowMicros()).arg(accepted.size());
        const QVariant mime = map.value(QStringLiteral("mime"));
        accepted.append({id, path.toString(), name, isText(mime) ? mime.toString() : QString()});
    }
    return accepted;
}
