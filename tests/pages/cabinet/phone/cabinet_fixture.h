#pragma once

#include "core/db/attachments_table.h"
#include "core/db/folders_table.h"
#include "providers/container_fixture.h"
#include "support/task_rows.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <optional>

// A container on the Wednesday-morning clock with helpers that file cabinet files.
class CabinetTest : public ContainerTest
{
protected:
    // A file of no task, created `minutesAgo` before now, with the tags.
    qint64 addFile(const QString &name, int minutesAgo = 0, const QStringList &tags = {},
                   const std::optional<QString> &folderId = std::nullopt)
    {
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, QStringLiteral("/nowhere/") + name);
        row.createdAt = kNow.addSecs(-60 * minutesAgo);
        row.tags = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(tags)).toJson(QJsonDocument::Compact));
        if (folderId)
            row.folderId = *folderId;
        return waitFor(db.taskDao().insertAttachment(row));
    }

    qint64 addTaskFile(const QString &name, qint64 taskId)
    {
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, QStringLiteral("/nowhere/") + name);
        row.taskId = taskId;
        row.createdAt = kNow;
        return waitFor(db.taskDao().insertAttachment(row));
    }
};
