#include "pages/settings/data/data_cleanup_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "pages/settings/backup/backup_import_state.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <QVariantMap>

namespace {

const char *const kScopeLabels[] = {"全部时间", "一年前及更早", "一月前及更早", "一周前及更早"};

}  // namespace

std::optional<QDateTime> cleanupCutoffFrom(CleanupTimeScope scope, const QDateTime &now)
{
    switch (scope) {
    case CleanupTimeScope::all:
        return std::nullopt;
    case CleanupTimeScope::overYear:
        return now.addSecs(-365LL * 86400);
    case CleanupTimeScope::overMonth:
        return now.addSecs(-30LL * 86400);
    case CleanupTimeScope::overWeek:
        break;
    }
    return now.addSecs(-7LL * 86400);
}

DataCleanupState::DataCleanupState(QObject *parent) : QObject(parent) {}

void DataCleanupState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void DataCleanupState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    // Every category offered when the dialog opens starts selected; later ones do not.
    m_options = providers.tasks().categoryOptionsProvider().value();
    for (const QString &name : m_options)
        m_selected.insert(name);
    connect(&providers.tasks().categoryOptionsProvider(), &ProviderNotifier::changed, this, [this] {
        if (!m_providers)
            return;
        m_options = m_providers->tasks().categoryOptionsProvider().value();
        recount();
    });
    connect(&providers.tasks().tasksProvider(), &ProviderNotifier::changed, this, &DataCleanupState::recount);
    recount();
}

QVariantList DataCleanupState::categories() const
{
    QVariantList list;
    for (const QString &name : m_options)
        list.append(
            QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("selected"), m_selected.contains(name)}});
    return list;
}

QVariantList DataCleanupState::scopes() const
{
    QVariantList list;
    for (int i = 0; i < 4; ++i) {
        list.append(QVariantMap{{QStringLiteral("label"), QString::fromUtf8(kScopeLabels[i])},
                                {QStringLiteral("selected"), i == int(m_scope)}});
    }
    return list;
}

QStringList DataCleanupState::selectedCategories() const
{
    QStringList names;
    for (const QString &name : m_options) {
        if (m_selected.contains(name))
            names << name;
    }
    return names;
}

QString DataCleanupState::countText() const
{
    if (m_count <= 0)
        return QStringLiteral("当前范围内没有可清空的任务");
    return QStringLiteral("将清空 %1 项任务（软删进回收站，30 天内可恢复）").arg(m_count);
}

QString DataCleanupState::confirmMessage() const
{
    return QStringLiteral(
               "将把 %1 项任务移入回收站（不物理删除，30 天内可恢复）。\n此为破坏性批量操作，请输入「清空」以确认执行。")
        .arg(m_count);
}

void DataCleanupState::toggleCategory(const QString &name)
{
    if (m_busy || !m_options.contains(name))
        return;
    if (!m_selected.remove(name))
        m_selected.insert(name);
    recount();
}

void DataCleanupState::chooseScope(int scope)
{
    if (m_busy || scope < 0 || scope > 3)
        return;
    m_scope = CleanupTimeScope(scope);
    recount();
}

void DataCleanupState::setConfirmText(const QString &text)
{
    if (m_confirm == text)
        return;
    m_confirm = text;
    emit changed();
}

void DataCleanupState::next()
{
    recount();
    if (m_count <= 0 || m_confirmStep)
        return;
    m_confirmStep = true;
    emit changed();
}

void DataCleanupState::back()
{
    if (m_busy || !m_confirmStep)
        return;
    m_confirmStep = false;
    recount();
}

void DataCleanupState::execute()
{
    if (!executeEnabled() || !m_confirmStep || !m_providers)
        return;
    recount();
    m_busy = true;
    emit changed();
    settleFuture(
        m_providers->foundation().dbProvider().taskDao().softDeleteRange(selectedCategories(), m_cutoff), this,
        [this](int changedRows) {
            m_busy = false;
            emit changed();
            emit toast(QStringLiteral("已将 %1 项任务移入回收站，30 天内可在回收站恢复").arg(changedRows),
                       QStringLiteral("delete_sweep"));
            emit closeRequested();
        },
        [this](const QString &error) {
            m_busy = false;
            emit changed();
            emit toast(QStringLiteral("清空失败：") + BackupImportState::shortError(error),
                       QStringLiteral("error_outline"));
        });
}

void DataCleanupState::recount()
{
    int count = 0;
    if (m_providers) {
        m_cutoff = cleanupCutoffFrom(m_scope, m_providers->foundation().clock().now());
        if (const std::vector<Task> *tasks = m_providers->tasks().tasksProvider().latest()) {
            for (const Task &task : *tasks) {
                if (m_selected.contains(task.category()) && (!m_cutoff || task.deadline() <= *m_cutoff))
                    ++count;
            }
        }
    }
    m_count = count;
    emit changed();
}
