#pragma once

#include "core/db/app_database.h"
#include "core/db/cabinet_dao.h"
#include "core/db/task_dao.h"
#include "core/platform/clock.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>
#include <optional>

// A provider container over a fresh cabinet (only the root "文件柜") at a fixed "now":
// Saturday 14 March 2026, 10:00.
class FmFixture
{
public:
    static inline const QDateTime kNow{QDate(2026, 3, 14), QTime(10, 0)};
    static inline const QString kRoot = QStringLiteral("cabinet-root");

    FmFixture()
    {
        ProviderServices services;
        services.clock = &clock;
        services.timers = &timers;
        services.credentials = &credentials;
        services.service = ServiceConfig{};
        services.downloadSite = QString();
        container = std::make_unique<ProviderContainer>(&db, &prefs, services);
    }

    CabinetDao &cabinet() { return db.cabinetDao(); }

    QString addFolder(const QString &name, const QString &parent) { return waitFor(cabinet().createFolder(name, parent)); }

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
            container->cabinet().folderFilesProvider(container->cabinetView().fmSelectedFolderProvider().value());
        return spinUntil([this, &folder] {
            return container->cabinet().foldersProvider().hasValue() && container->cabinet().cabinetFilesProvider().hasValue()
                && folder->hasValue();
        });
    }

    TempHome home;
    FixedClock clock{kNow};
    ManualTimerSource timers;
    InMemoryCredentialStore credentials;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock};
    std::unique_ptr<ProviderContainer> container;
};
