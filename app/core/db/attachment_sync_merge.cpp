#include "core/db/attachment_sync_merge.h"

#include <algorithm>
#include <type_traits>

namespace {

bool hasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

// A column the record may leave out: the record's value when it carries the column (null
// included), else the local row's, else `fallback`.
template<class T, class Local>
ColumnValue<T> carriedOrLocal(const ColumnValue<T> &incoming, const std::optional<Attachment> &local, Local localValue,
                              std::type_identity_t<std::optional<T>> fallback)
{
    if (incoming.present())
        return incoming;
    if (local)
        return ColumnValue<T>(std::optional<T>(((*local).*localValue)()));
    return ColumnValue<T>(std::move(fallback));
}

std::optional<QDateTime> laterOf(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return std::max(*a, *b);
}

}  // namespace

AttachmentsCompanion mergeSyncedAttachment(const AttachmentsCompanion &incoming, qint64 id,
                                           const std::optional<Attachment> &local)
{
    AttachmentsCompanion merged = incoming;
    merged.id = id;

    if (local && (!local->path().isEmpty() || !incoming.path.present()))
        merged.path = local->path();
    if (local && hasText(local->remoteUrl()) && !hasText(incoming.remoteUrl.optional()))
        merged.remoteUrl = local->remoteUrl();
    if (local && local->moduleItemId() && !incoming.moduleItemId.optional())
        merged.moduleItemId = local->moduleItemId();

    merged.folderId = carriedOrLocal(incoming.folderId, local, &Attachment::folderId, std::nullopt);
    merged.dueDate = carriedOrLocal(incoming.dueDate, local, &Attachment::dueDate, std::nullopt);
    merged.starFlag = carriedOrLocal(incoming.starFlag, local, &Attachment::starFlag, false);
    merged.redFlag = carriedOrLocal(incoming.redFlag, local, &Attachment::redFlag, false);
    merged.doneFlag = carriedOrLocal(incoming.doneFlag, local, &Attachment::doneFlag, false);
    merged.ignoreFlag = carriedOrLocal(incoming.ignoreFlag, local, &Attachment::ignoreFlag, false);

    const qint64 localOpens = local ? local->opens() : 0;
    merged.opens = incoming.opens.present() ? std::max(incoming.opens.optional().value_or(0), localOpens) : localOpens;

    const std::optional<QDateTime> localLastOpen = local ? local->lastOpenAt() : std::nullopt;
    merged.lastOpenAt =
        incoming.lastOpenAt.present() ? laterOf(incoming.lastOpenAt.optional(), localLastOpen) : localLastOpen;
    return merged;
}

std::optional<AttachmentsCompanion> carriedIntoLocal(const AttachmentsCompanion &incoming, const Attachment &local)
{
    AttachmentsCompanion carried;
    bool any = false;
    const std::optional<QString> address = incoming.remoteUrl.optional();
    if (hasText(address) && !hasText(local.remoteUrl())) {
        carried.remoteUrl = *address;
        any = true;
    }
    const qint64 opens = incoming.opens.optional().value_or(0);
    if (opens > local.opens()) {
        carried.opens = opens;
        any = true;
    }
    const std::optional<QDateTime> lastOpen = incoming.lastOpenAt.optional();
    // In whole seconds, as stored: a fraction the row cannot hold is no later time.
    if (lastOpen && (!local.lastOpenAt() || toUnixSeconds(*lastOpen) > toUnixSeconds(*local.lastOpenAt()))) {
        carried.lastOpenAt = *lastOpen;
        any = true;
    }
    return any ? std::optional<AttachmentsCompanion>(carried) : std::nullopt;
}
