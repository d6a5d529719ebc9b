#include "core/backup/backup_service.h"
#include "core/platform/private_folder.h"

#include "core/attachments/attachment_store.h"
#include "core/backup/backup_files.h"
#include "core/calendar/duty_roster_store.h"
#include "core/db/attachment_file.h"
#include "core/db/attachments_table.h"
#include "core/files/file_io.h"
#include "core/platform/app_paths.h"
#include "core/platform/device_error.h"
#include "core/platform/file_save_dialog.h"
#include "core/platform/preference_store.h"
#include "core/platform/worker.h"

#include <QDir>
#include <QUuid>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStorageInfo>

#include <algorithm>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// The attachment files worth packing: rows with a local path to a readable, non-empty file.
std::vector<BackupFileSource> fileSources(const std::vector<Attachment> &attachments)
{
    std::vector<BackupFileSource> files;
    for (const Attachment &attachment : attachments) {
        if (attachment.path().isEmpty())
            continue;
        const QFileInfo info(attachment.path());
        if (!info.isFile() || !info.isReadable() || info.size() < 1)
            continue;
        files.push_back({QString::number(attachment.id()), attachment.path(), info.size()});
    }
    return files;
}

// Hands the service's progress on at most once a hundredth of the work (and always at the
// end): each report crosses to the screen's thread, and a backup of many small files would
// otherwise send one for every file.
BackupProgress reportTo(QPointer<BackupService> self)
{
    auto shown = std::make_shared<qint64>(-1);
    return [self, shown](qint64 done, qint64 total) {
        const qint64 step = std::max<qint64>(total / 100, 1);
        if (!self || (done < total && *shown >= 0 && done / step == *shown / step))
            return;
        *shown = done;
        emit self->progress(done, total);
    };
}

}  // namespace

BackupService::BackupService(AppDatabase &db, PreferenceStore &prefs, AccountFunction account,
                             DirectoryResolver attachmentsDir, VersionFunction appVersion, QObject *parent)
    : QObject(parent), m_db(db), m_prefs(prefs), m_account(std::move(account)),
      m_attachmentsDir(std::move(attachmentsDir)), m_appVersion(std::move(appVersion))
{
}

QString BackupService::fallbackAppVersion()
{
    return QStringLiteral("1.5.1+22");
}

std::optional<QString> BackupService::resolveDefaultDir()
{
    return resolveBackupAttachmentsDir();
}

QString BackupService::journalFolder()
{
    return AppPaths::supportDir();
}

qint64 BackupService::freeRoom() const
{
    qint64 room = std::numeric_limits<qint64>::max();
    QStringList folders{AppPaths::supportDir()};
    if (const std::optional<QString> directory = m_attachmentsDir ? m_attachmentsDir() : std::nullopt)
        folders << *directory;
    for (const QString &folder : folders) {
        const QStorageInfo storage(folder);
        // A volume that cannot be measured does not hold the import back.
        if (storage.isValid() && storage.bytesAvailable() >= 0)
            room = std::min(room, storage.bytesAvailable());
    }
    return room;
}

BackupLimits BackupService::limitsNow() const
{
    BackupLimits limits = m_limits;
    limits.room = m_room ? m_room() : freeRoom();
    return limits;
}

QFuture<ExportOutcome> BackupService::exportAll()
{
    return exportAll(m_account ? m_account() : BackupAccountInfo());
}

QFuture<ExportOutcome> BackupService::exportAll(const BackupAccountInfo &account)
{
    QString version = m_appVersion ? m_appVersion() : QString();
    if (version.isEmpty())
        version = fallbackAppVersion();
    const QDateTime now = m_db.clock().now();
    QPointer<BackupService> self(this);
    AppDatabase *db = &m_db;
    const std::optional<DutyRosterData> roster = m_roster ? std::optional(m_roster->value()) : std::nullopt;

    return m_db.run([](SqlConnection &c) { return selectRows<AttachmentsTable>(c); })
        .then(this,
              [db, account, version, roster](const std::vector<Attachment> &attachments) {
                  auto files = std::make_shared<std::vector<BackupFileSource>>(fileSources(attachments));
                  return buildBackup(account, version, qint64(files->size()), *db, roster)
                      .then([files](const BackupDocument &doc) { return std::make_pair(doc.json, files); });
              })
        .unwrap()
        .then(this,
              [self, now](const std::pair<QByteArray, std::shared_ptr<std::vector<BackupFileSource>>> &built) {
                  const QString fileName = suggestedBackupFileName(now);
                  return runOnWorker([self, built, fileName] {
                      QDir().mkpath(AppPaths::tempDir());
                      // The name is the suggested one only to the clerk: two exports within one
                      // second (a set-aside beside an export waiting to be saved) keep apart.
                      const QString path = QDir(AppPaths::tempDir())
                                               .absoluteFilePath(QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                                 + QLatin1Char('-') + fileName);
                      // The archive goes to a side file first and takes its name only when whole.
                      // (The ZIP writer closes its device, which a QSaveFile does not allow.)
                      const QString partial = path + QStringLiteral(".part");
                      QFile out(partial);
                      if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                          throw DeviceError(fileWriteFailureText(partial, &out));
                      try {
                          packBackupZip(built.first, *built.second, out, reportTo(self));
                      } catch (...) {
                          out.close();
                          QFile::remove(partial);
                          throw;
                      }
                      out.close();
                      QFile::remove(path);
                      if (!QFile::rename(partial, path))
                          throw std::runtime_error("the archive cannot be written");
                      return ExportOutcome{path, fileName};
                  });
              })
        .unwrap()
        .then(this, [this](const ExportOutcome &outcome) {
            m_prefs.setInt(QString::fromLatin1(kLastExportKey), m_db.clock().nowMillis());
            return outcome;
        });
}

QFuture<QString> BackupService::exportInto(const QString &folder, const BackupAccountInfo &account)
{
    return exportAll(account).then(this, [folder](const ExportOutcome &outcome) {
        if (!PrivateFolder::makePath(folder))
            throw DeviceError(QStringLiteral("无法创建文件夹 %1").arg(folder));
        // An earlier archive of the folder is never replaced: "name (2).ombak" and so on.
        QString destination = QDir(folder).absoluteFilePath(outcome.fileName);
        const QFileInfo named(destination);
        for (int n = 2; QFileInfo::exists(destination); ++n)
            destination = QDir(folder).absoluteFilePath(
                QStringLiteral("%1 (%2).%3").arg(named.completeBaseName()).arg(n).arg(named.suffix()));
        try {
            saveArchiveTo(outcome.archivePath, destination, FileAccess::ownerOnly);
        } catch (...) {
            QFile::remove(outcome.archivePath);
            throw;
        }
        QFile::remove(outcome.archivePath);
        return destination;
    });
}

QString BackupService::saveArchiveTo(const QString &archivePath, const QString &destination, FileAccess access)
{
    QFile source(archivePath);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error("the exported archive cannot be read: " + source.errorString().toStdString());
    copyToFileReplacing(destination, source, access);
    return destination;
}

QFuture<std::optional<QString>> BackupService::saveBackupFile(const ExportOutcome &outcome, FileSaveDialog &dialog)
{
    const QString archive = outcome.archivePath;
    return dialog.chooseSavePath(QStringLiteral("导出数据备份"), outcome.fileName)
        .then(this,
              [archive](const std::optional<QString> &chosen) {
                  return runOnWorker([archive, chosen]() -> std::optional<QString> {
                      struct RemoveTemporary
                      {
                          QString path;
                          ~RemoveTemporary() { QFile::remove(path); }
                      } cleanup{archive};
                      if (!chosen || chosen->isEmpty())
                          return std::nullopt;
                      return saveArchiveTo(archive, *chosen);
                  });
              })
        .unwrap();
}

QFuture<ImportPreview> BackupService::analyze(const QString &archivePath)
{
    const BackupAccountInfo current = m_account ? m_account() : BackupAccountInfo();
    AppDatabase *db = &m_db;
    const BackupLimits limits = limitsNow();
    const QDateTime now = m_db.clock().now();
    const int rosterMembers = m_roster ? int(m_roster->value().config.members.size()) : 0;
    return runOnWorker(
               [archivePath, limits] { return std::make_shared<BackupBundle>(parseBackup(archivePath, limits)); })
        .then(this,
              [db, current, now, rosterMembers](const std::shared_ptr<BackupBundle> &bundle) {
                  return db->run([bundle, current, now, rosterMembers](SqlConnection &c) {
                      return analyzeBackup(c, *bundle, current, now, rosterMembers);
                  });
              })
        .unwrap();
}

QFuture<ImportResult> BackupService::apply(const QString &archivePath, ImportStrategy strategy)
{
    if (strategy != ImportStrategy::overwrite || !m_beforeOverwrite)
        return applyNow(archivePath, strategy);
    // Whether or not the changes went up, the import goes on: what stays unsent is the clerk's
    // choice to replace.
    return m_beforeOverwrite()
        .onFailed([] {})
        .then(this, [this, archivePath, strategy] { return applyNow(archivePath, strategy); })
        .unwrap();
}

QFuture<ImportResult> BackupService::applyNow(const QString &archivePath, ImportStrategy strategy)
{
    const std::optional<QString> directory = m_attachmentsDir ? m_attachmentsDir() : std::nullopt;
    QPointer<BackupService> self(this);
    AppDatabase *db = &m_db;
    const Clock *clock = &m_db.clock();
    const BackupLimits limits = limitsNow();
    const BackupAccountInfo current = m_account ? m_account() : BackupAccountInfo();
    return runOnWorker(
               [archivePath, limits] { return std::make_shared<BackupBundle>(parseBackup(archivePath, limits)); })
        .then(this,
              [db, strategy, directory, self, clock, current](const std::shared_ptr<BackupBundle> &bundle) {
                  // The database job starts the files' restore on a worker and applies the strategy
                  // meanwhile: it waits for them only at the first attachment record (the tasks
                  // before it are most of the work), and a failure of either rolls the transaction
                  // back and removes the restored files.
                  auto journal = std::make_shared<RestoreJournal>(journalFolder());
                  const auto restore = [bundle, directory, self, clock, journal] {
                      // A file the attachment folder cannot take goes to the attachment store.
                      const BackupFileFallback store = [clock](const QByteArray &bytes, const QString &name) {
                          return storeAttachmentBytes(bytes, name, *clock);
                      };
                      try {
                          return restoreBackupFiles(*bundle, directory, reportTo(self), store, journal.get());
                      } catch (...) {
                          // The restore removed what it had created.
                          journal->discard();
                          throw;
                      }
                  };
                  const QDateTime now = db->clock().now();
                  const BackupOrigin origin = backupOriginOf(current, bundle->manifest.account);
                  const bool ownArchive = !accountsMismatch(current, bundle->manifest.account);
                  return db->run([bundle, restore, journal, strategy, now, origin, ownArchive](SqlConnection &c) {
                      const AwaitedHere<RestoredFiles> restoring = runOnWorkerAwaitedHere(restore);
                      std::optional<RestoredFiles> files;
                      const RestoredPaths paths = [&]() -> const QHash<qint64, QString> & {
                          if (!files)
                              files = restoring.result();
                          return files->paths;
                      };
                      ImportResult result;
                      try {
                          // The restore's end is awaited inside the transaction (the strategy's own
                          // one nests in it), so a restore that fails after the last attachment
                          // record, or in an archive without any, still rolls every record back.
                          c.transaction([&] {
                              result = applyBackupStrategy(c, *bundle, strategy, paths, now, origin, ownArchive);
                              paths();
                          });
                      } catch (...) {
                          // The transaction rolled back; the files restored for it go too, once the
                          // restore has ended (one that failed removed its own).
                          try {
                              paths();
                              removeRestoredFiles(*files);
                          } catch (...) {
                          }
                          journal->discard();
                          throw;
                      }
                      deleteAttachmentFiles(result.removedFiles);
                      // Committed. The files were written before the strategy decided which
                      // records to take: those that no row came to point at go now. Should that
                      // fail, the journal stays, and the next start removes them.
                      result.skippedFiles = files->skipped;
                      try {
                          result.filesRestored = keepClaimedRestoredFiles(c, *files);
                      } catch (...) {
                          result.filesRestored = int(files->paths.size());
                          return result;
                      }
                      journal->discard();
                      return result;
                  });
              })
        .unwrap()
        .then(this, [this, strategy](ImportResult result) {
            restoreDutyRoster(result, strategy);
            m_prefs.setInt(QString::fromLatin1(kLastImportKey), m_db.clock().nowMillis());
            return result;
        });
}

void BackupService::restoreDutyRoster(ImportResult &result, ImportStrategy strategy)
{
    if (!result.dutyRosterData)
        return;
    const DutyRosterData roster = *std::exchange(result.dutyRosterData, std::nullopt);
    if (!m_roster || (strategy != ImportStrategy::overwrite && !m_roster->value().isEmpty())) {
        result.dutyRoster = DutyRosterRestore::keptLocal;
        return;
    }
    if (const std::optional<QString> failure = m_roster->replace(roster)) {
        result.dutyRoster = DutyRosterRestore::failed;
        result.dutyRosterError = *failure;
    }
}
