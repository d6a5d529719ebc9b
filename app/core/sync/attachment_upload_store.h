#pragma once

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

class Attachment;

// The database steps of the upload queue, so that it needs neither the database object nor
// the task data-access object directly. Every future runs its step on the database worker;
// a database failure fails it.
class AttachmentUploadStore
{
public:
    virtual ~AttachmentUploadStore() = default;

    // The value of the app_settings row with this key; nothing when there is none.
    virtual QFuture<std::optional<QString>> readSetting(const QString &key) = 0;
    // Inserts the app_settings row, or replaces its value when the key exists.
    virtual QFuture<void> writeSetting(const QString &key, const QString &value) = 0;
    // Stores the service's address of the file in the attachment row, its update time
    // unchanged (an upload is no edit); an id without a row changes nothing.
    virtual QFuture<void> updateAttachmentRemoteUrl(qint64 id, const QString &url) = 0;
    // The attachment rows of these ids that exist, by id ascending.
    virtual QFuture<QList<Attachment>> getAttachments(const QList<qint64> &ids) = 0;
};
