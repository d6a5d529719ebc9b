/*
 * Keeps settings and attachment rows in memory and answers each store call through a future that a
 * zero-length timer finishes. The overrides hand their work to later(), so the containers are read
 * or changed when the timer fires, not at the call. Tests may fill the containers directly and
 * look at them through row(). The waiting work holds a pointer to the store, so the store must
 * outlive it, and an event loop must run for it to finish.
 */
#pragma once

#include "core/db/attachments_table.h"
#include "core/sync/attachment_upload_store.h"

#include <QDateTime>
#include <QMap>
#include <QPromise>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

// The database steps of the upload queue over plain containers. Like the real database every
// step finishes later, on a following turn of the event loop, so attempts interleave.
class FakeUploadStore final : public AttachmentUploadStore
{
public:
    QMap<QString, QString> settings;
    QList<Attachment> rows;
    // The ids of every getAttachments call, in order.
    QList<QList<qint64>> askedFor;

    QFuture<std::optional<QString>> readSetting(const QString &key) override
    {
        return later<std::optional<QString>>([this, key]() -> std::optional<QString> {
            // A missing key gives nullopt, which keeps it apart from a key stored with an empty
            // string.
            if (!settings.contains(key))
                return std::nullopt;
            return settings.value(key);
        });
    }

    QFuture<void> writeSetting(const QString &key, const QString &value) override
    {
        return later<void>([this, key, value] { settings.insert(key, value); });
    }

    QFuture<void> updateAttachmentRemoteUrl(qint64 id, const QString &url) override
    {
        // Id and url are captured by copy, since the caller's string may be gone when the timer
        // fires. An id without a row changes nothing and the future still finishes normally.
        return later<void>([this, id, url] {
            for (Attachment &row : rows) {
                if (row.id() == id) {
                    AttachmentsCompanion change;
                    change.remoteUrl = url;
                    row = row.copyWith(change);
                }
            }
        });
    }

    QFuture<QList<Attachment>> getAttachments(const QList<qint64> &ids) override
    {
        // Noted at the call itself, so the list shows the order of asking even while earlier
        // answers are pending.
        askedFor.append(ids);
        return later<QList<Attachment>>([this, ids] {
            QList<Attachment> found;
            for (const Attachment &r : rows) {
                if (ids.contains(r.id()))
                    found.append(r);
            }
            // The answer is ordered by id, not by the request: asking for 3, 1 gives 1, 3. Unknown
            // ids are left out, and an id asked for twice does not repeat its row.
            std::sort(found.begin(), found.end(),
                      [](const Attachment &a, const Attachment &b) { return a.id() < b.id(); });
            return found;
        });
    }

    // The stored row with this id.
    std::optional<Attachment> row(qint64 id) const
    {
        for (const Attachment &r : rows) {
            if (r.id() == id)
                return r;
        }
        return std::nullopt;
    }

    // A complete attachment row, as the table would give it back.
    static Attachment makeRow(qint64 id, const QString &name, const QString &path,
                              std::optional<QString> remoteUrl = std::nullopt)
    {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'709'602'200);
        AttachmentsCompanion c = AttachmentsCompanion::insert(name, path);
        c.id = id;
        c.taskId = qint64(1);
        c.tags = QStringLiteral("[]");
        c.isImage = false;
        c.createdAt = at;
        c.remoteUrl = remoteUrl;
        c.updatedAt = at;
        c.moduleItemId = ColumnValue<qint64>::null();
        c.folderId = ColumnValue<QString>::null();
        c.dueDate = ColumnValue<QDateTime>::null();
        c.starFlag = false;
        c.redFlag = false;
        c.opens = qint64(0);
        c.lastOpenAt = ColumnValue<QDateTime>::null();
        c.doneFlag = false;
        c.ignoreFlag = false;
        c.dueSource = QString();
        return AttachmentsTable::fromRow(c.toColumns());
    }

private:
    template<class T>
    static QFuture<T> later(std::function<T()> work)
    {
        // Shared with the timer's lambda, which keeps the promise alive after this function
        // returns; a promise destroyed unfinished would cancel its future.
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        QTimer::singleShot(0, [promise, work = std::move(work)] {
            // Work without a value only needs finish(); otherwise the result must be added first,
            // because a finished promise takes no more.
            if constexpr (std::is_void_v<T>)
                work();
            else
                promise->addResult(work());
            promise->finish();
        });
        return promise->future();
    }
};
