#include "pages/settings/data/pkg_space_state.h"

#include "core/platform/app_paths.h"
#include "core/update/package_info.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <QSet>
#include <QVariantMap>

PkgSpaceState::PkgSpaceState(QObject *parent) : QObject(parent) {}

PkgSpaceState::~PkgSpaceState() = default;

void PkgSpaceState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void PkgSpaceState::attach(ProviderContainer &providers, PkgSpaceService::FolderSource folder)
{
    m_providers = &providers;
    m_service = std::make_unique<PkgSpaceService>(folder ? std::move(folder)
                                                         : PkgSpaceService::FolderSource(&AppPaths::tempDir));
    scan();
}

QString PkgSpaceState::summaryValue() const
{
    if (m_scanning && !m_scan)
        return QStringLiteral("统计中…");
    if (empty())
        return QStringLiteral("无安装包缓存");
    return formatBytes(m_scan->totalBytes) + QStringLiteral(" · %1 个文件").arg(m_scan->packages.size());
}

QVariantList PkgSpaceState::packages() const
{
    QVariantList rows;
    if (!m_scan)
        return rows;
    for (const InstallerPkg &pkg : m_scan->packages) {
        rows.append(
            QVariantMap{{QStringLiteral("name"), pkg.name},
                        {QStringLiteral("path"), pkg.path},
                        {QStringLiteral("partial"), pkg.partial},
                        {QStringLiteral("detail"),
                         pkg.versionLabel() + QStringLiteral(" · ") + formatBytes(pkg.size) + QStringLiteral(" · ")
                             + pkg.modified.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))}});
    }
    return rows;
}

QString PkgSpaceState::versionValue() const
{
    const InstallerPkg *newest = nullptr;
    if (m_scan) {
        for (const InstallerPkg &pkg : m_scan->packages) {
            if (!pkg.partial) {
                newest = &pkg;
                break;
            }
        }
    }
    const QString running = m_providers ? m_providers->shell().packageInfoProvider().version : QString();
    if (!running.isEmpty())
        return QStringLiteral("v") + running
               + (newest ? QStringLiteral(" · 包源 ") + newest->versionLabel() : QString());
    return newest ? newest->versionLabel() : QStringLiteral("—");
}

QString PkgSpaceState::cleanTitle() const
{
    return m_busy ? QStringLiteral("清理中…") : QStringLiteral("清理全部安装包");
}

QString PkgSpaceState::cleanValue() const
{
    return empty() ? QStringLiteral("无可清理") : QStringLiteral("释放 ") + formatBytes(m_scan->totalBytes);
}

QString PkgSpaceState::cleanAllMessage() const
{
    if (empty())
        return {};
    return QStringLiteral(
               "将删除 %1 个安装包文件（共 %2）。\n\n仅删除下载的安装包缓存（需要时可重新下载），不影响任何任务数据。")
        .arg(m_scan->packages.size())
        .arg(formatBytes(m_scan->totalBytes));
}

void PkgSpaceState::scan()
{
    if (!m_service)
        return;
    const int generation = ++m_scanGeneration;
    onFutureResult(m_service->scan(), this, [this, generation](const PkgScanResult &result) {
        if (generation != m_scanGeneration)
            return;
        m_scan = result;
        m_scanning = false;
        emit changed();
    });
}

void PkgSpaceState::deletePackages(const QList<InstallerPkg> &packages, std::function<void(int, qint64)> report)
{
    m_busy = true;
    emit changed();
    QStringList paths;
    for (const InstallerPkg &pkg : packages)
        paths << pkg.path;
    settleFuture(
        m_service->deletePaths(paths), this,
        [this, packages, report](const QStringList &deleted) {
            // Only the packages really deleted count as freed, not the whole last scan.
            const QSet<QString> gone(deleted.begin(), deleted.end());
            qint64 freed = 0;
            for (const InstallerPkg &pkg : packages) {
                if (gone.contains(pkg.path))
                    freed += pkg.size;
            }
            m_busy = false;
            emit changed();
            report(int(deleted.size()), freed);
            scan();
        },
        [this](const QString &) {
            m_busy = false;
            emit changed();
            scan();
        });
}

void PkgSpaceState::deleteOne(const QString &path)
{
    if (m_busy || !m_scan || !m_service)
        return;
    for (const InstallerPkg &pkg : m_scan->packages) {
        if (pkg.path != path)
            continue;
        const QString name = pkg.name;
        deletePackages({pkg}, [this, name](int deleted, qint64) {
            if (deleted == 0)
                emit toast(QStringLiteral("删除失败（文件可能已被移除）"), QStringLiteral("error_outline"));
            else
                emit toast(QStringLiteral("已删除 ") + name, QStringLiteral("delete"));
        });
        return;
    }
}

void PkgSpaceState::deleteAll()
{
    if (m_busy || empty() || !m_service)
        return;
    deletePackages(m_scan->packages, [this](int deleted, qint64 freed) {
        emit toast(QStringLiteral("已清理 %1 个安装包，释放 %2").arg(deleted).arg(formatBytes(freed)),
                   QStringLiteral("cleaning_services"));
    });
}
