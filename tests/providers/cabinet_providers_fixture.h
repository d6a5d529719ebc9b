#pragma once

#include "container_fixture.h"

#include "core/db/folder_tree.h"

#include <optional>
#include <vector>

// A provider container over the fakes, with cabinet files added one by one at kNow; for the
// tests of the cabinet providers and of the screen states over them.
class CabinetProvidersTest : public ContainerTest
{
protected:
    static inline const QString kRoot = QString::fromLatin1(kCabinetRootId);

    qint64 addFile(const QString &name, const std::optional<QString> &folderId,
                   const std::optional<QDateTime> &due = std::nullopt)
    {
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, QStringLiteral("/nowhere/") + name);
        row.folderId = ColumnValue<QString>(folderId);
        row.dueDate = ColumnValue<QDateTime>(due);
        // All in one second, whatever the wall clock does between two inserts.
        row.createdAt = kNow;
        return waitFor(db.taskDao().insertAttachment(row));
    }

    static std::vector<qint64> idsOf(const std::vector<Attachment> &files)
    {
        std::vector<qint64> ids;
        for (const Attachment &file : files)
            ids.push_back(file.id());
        return ids;
    }
};
