#pragma once

#include "core/db/cabinet_dao.h"
#include "core/db/task_dao.h"
#include "pages/cabinet/desktop/fm_view_state.h"
#include "support/container_home.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>
#include <optional>

// A provider container over a fresh cabinet (only the root "文件柜") at a fixed "now":
// Saturday 14 March 2026, 10:00.
class FmFixture : public ContainerHome
{
public:
    static inline const QDateTime kNow{QDate(2026, 3, 14), QTime(10, 0)};
    static inline const QString kRoot = QStringLiteral("cabinet-root");

    FmFixture() : ContainerHome(kNow) { makeContainer(); }

    CabinetDao &cabinet() { return db.cabinetDao(); }

    QString addFolder(const QString &name, const QString &parent)
    {
        return waitFor(cabinet().createFolder(name, parent));
    }

    // A cabinet file; with `onDisk` a real local copy in the documents folder.
    qint64 addFile(const QString &name, const std::optional<QString> &folder, const AttachmentsCompanion &more = {},
                   bool onDisk = false)
    {
        QString path = QStringLiteral("/nowhere/") + name;
        if (onDisk) {
            QDir().mkpath(home.filePath(QStringLiteral("documents")));
            path = home.filePath(QStringLiteral("documents/") + name);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("0123456789");
        }
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, path);
        row = row.copyWith(more);
        row.folderId = ColumnValue<QString>(folder);
        return waitFor(db.taskDao().insertAttachment(row));
    }

    // Waits until the cabinet's folders and files have arrived.
    bool settle()
    {
        container->cabinet().foldersProvider();
        container->cabinet().cabinetFilesProvider();
        const StreamLease<std::vector<Attachment>> folder =
            container->cabinet().folderFilesProvider(FmViewState::of(*container).fmSelectedFolderProvider().value());
        return spinUntil([this, &folder] {
            return container->cabinet().foldersProvider().hasValue()
                   && container->cabinet().cabinetFilesProvider().hasValue() && folder->hasValue();
        });
    }
};
