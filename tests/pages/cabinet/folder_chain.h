#pragma once

#include "core/db/app_database.h"
#include "core/db/folder_tree.h"
#include "core/db/folders_table.h"
#include "core/db/typed_table.h"
#include "support/wait_for.h"

// A chain of `depth` folders d0 .. d(depth-1) named "层0", "层1", ..., each inside the one
// before, under the root, written in one transaction (so the folders' watch wakes once);
// gives the deepest one's id.
inline QString addFolderChain(AppDatabase &db, int depth)
{
    return waitFor(db.run([depth](SqlConnection &c) {
        QString parent = QString::fromLatin1(kCabinetRootId);
        c.transaction([&] {
            for (int i = 0; i < depth; ++i) {
                FoldersCompanion row =
                    FoldersCompanion::insert(QStringLiteral("d%1").arg(i), QStringLiteral("层%1").arg(i), i, i);
                row.parentId = parent;
                insertRow(c, row);
                parent = row.id.value();
            }
        });
        return parent;
    }));
}
