#include "pages/settings/backup/backup_section_state.h"

#include "core/backup/backup_service.h"
#include "pages/settings/backup/backup_import_state.h"
#include "pages/settings/backup/backup_screen_services.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

BackupSectionState::BackupSectionState(QObject *parent) : QObject(parent) {}

void BackupSectionState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void BackupSectionState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    connect(&providers.backups().backupServiceProvider(), &BackupService::progress, this,
            [this](qint64 done, qint64 total) {
                if (!m_busy || total <= 0)
                    return;
                m_progress = double(done) / double(total);
                emit changed();
            });
}

void BackupSectionState::setServices(BackupScreenServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit changed();
}

QString BackupSectionState::exportValue() const
{
    if (!m_busy)
        return QStringLiteral("全量备份 · 单文件");
    if (m_progress <= 0)
        return QStringLiteral("正在导出…");
    return QStringLiteral("正在导出… %1%").arg(int(m_progress * 100));
}

void BackupSectionState::exportData()
{
    if (m_busy || !m_providers || !m_services)
        return;
    m_busy = true;
    m_progress = 0;
    emit changed();
    BackupService &service = m_providers->backups().backupServiceProvider();
    QPointer<BackupScreenServices> services = m_services;
    QFuture<std::optional<QString>> saved =
        service.exportAll()
            .then(this,
                  [&service, services](const ExportOutcome &outcome) {
                      if (!services)
                          throw std::runtime_error("no save dialog");
                      return service.saveBackupFile(outcome, services->saveDialog());
                  })
            .unwrap();
    settleFuture(
        saved, this,
        [this](const std::optional<QString> &path) {
            if (path)
                emit toast(QStringLiteral("已导出：") + *path, QStringLiteral("check_circle"));
            else
                emit toast(QStringLiteral("已取消导出"), QStringLiteral("info_outline"));
            finish();
        },
        [this](const QString &error) {
            emit toast(QStringLiteral("导出失败：") + BackupImportState::shortError(error),
                       QStringLiteral("error_outline"));
            finish();
        });
}

void BackupSectionState::finish()
{
    m_busy = false;
    m_progress = 0;
    emit changed();
}
