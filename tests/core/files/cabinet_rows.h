/*
 * Builds attachment and folder rows with fixed defaults, so that a cabinet test states just the
 * fields it is about.
 */
#pragma once

#include "core/db/folders_table.h"
#include "support/task_rows.h"

#include <QString>

#include <optional>

// Cabinet rows for the pure cabinet tests.

inline Attachment cabinetFileRow(qint64 id, const QString &name, const AttachmentsCompanion &more = {})
{
    // The caller's fields are copied first, and then the id and name arguments replace whatever
    // was set there.
    AttachmentsCompanion fields = more;
    fields.id = id;
    fields.name = name;
    // A fixed creation time is filled in when the caller set none, so sorting by date gives the
    // same result on each run.
    if (!fields.createdAt.present())
        fields.createdAt = localAt("2026-01-01 09:00");
    return attachmentRow(fields);
}

inline Folder folderRow(const QString &id, const std::optional<QString> &parent, const QString &name, bool red = false,
                        qint64 sortOrder = 0)
{
    const FoldersCompanion row{.id = id,
                               .parentId = ColumnValue<QString>(parent),
                               .name = name,
                               .sortOrder = sortOrder,
                               .redFlag = red,
                               .createdAt = qint64(0),
                               .updatedAt = qint64(0)};
    return FoldersTable::fromRow(row.toColumns());
}
