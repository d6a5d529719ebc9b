#include "pages/records/list/records_category_sheet_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/rules/work_categories.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

#include <QVariantMap>

namespace {

const QString kPushKey = QStringLiteral("work_categories");

}  // namespace

RecordsCategorySheetState::RecordsCategorySheetState(QObject *parent) : QObject(parent) {}

void RecordsCategorySheetState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void RecordsCategorySheetState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    connect(&providers.tasks().categoryOptionsProvider(), &ProviderNotifier::changed, this, [this] {
        // Once the writes are done, the stored list is the one shown again.
        if (m_pendingWrites == 0)
            m_pending.reset();
        emit rowsChanged();
    });
    connect(&providers.records().categoryTaskCountsProvider(), &ProviderNotifier::changed, this,
            &RecordsCategorySheetState::rowsChanged);
    emit rowsChanged();
}

QStringList RecordsCategorySheetState::names() const
{
    if (m_pending)
        return *m_pending;
    return m_providers ? m_providers->tasks().categoryOptionsProvider().value() : QStringList();
}

int RecordsCategorySheetState::countOf(const QString &name) const
{
    return m_providers ? m_providers->records().categoryTaskCountsProvider().value().value(name.trimmed()) : 0;
}

QVariantList RecordsCategorySheetState::rows() const
{
    QVariantList rows;
    for (const QString &name : names()) {
        const int count = countOf(name);
        rows.append(QVariantMap{{QStringLiteral("name"), name},
                                {QStringLiteral("count"), count},
                                {QStringLiteral("countText"), QStringLiteral("%1 条").arg(count)},
                                {QStringLiteral("hasTasks"), count > 0},
                                {QStringLiteral("deletable"), !deleteRefusal(name)}});
    }
    return rows;
}

std::optional<QString> RecordsCategorySheetState::deleteRefusal(const QString &name) const
{
    if (const int count = countOf(name); count > 0)
        return QStringLiteral("「%1」下有 %2 条任务，暂不可删除").arg(name).arg(count);
    if (!isCategoryRemovable(name))
        return QStringLiteral("「%1」为默认类目，不可删除").arg(name);
    return std::nullopt;
}

void RecordsCategorySheetState::tapDelete(const QString &name)
{
    if (!m_providers || m_busy)
        return;
    // The count is taken again from the tasks as they are now.
    if (const std::optional<QString> refusal = deleteRefusal(name)) {
        emit toastRequested(*refusal, kToastErrorIcon);
        return;
    }
    emit removalQuestion(name, QStringLiteral("删除类目"), QStringLiteral("确定删除类目「%1」？").arg(name));
}

void RecordsCategorySheetState::remove(const QString &name)
{
    if (!m_providers || m_busy || !names().contains(name))
        return;
    // Tasks may have come while the question was open.
    if (const std::optional<QString> refusal = deleteRefusal(name)) {
        emit toastRequested(*refusal, kToastErrorIcon);
        return;
    }
    write(removedCustomList(names(), name), name, defaultCategory(), QStringLiteral("已删除「%1」").arg(name), true);
}

bool RecordsCategorySheetState::rename(const QString &oldName, const QString &text)
{
    if (!m_providers || m_busy)
        return false;
    if (const std::optional<QString> refusal = validateRenameCategory(oldName, text, names())) {
        emit toastRequested(*refusal, kToastErrorIcon);
        return false;
    }
    const QString name = text.trimmed();
    write(renamedCustomList(names(), oldName, name), oldName, name,
          QStringLiteral("「%1」已改为「%2」").arg(oldName, name), false);
    return true;
}

bool RecordsCategorySheetState::add(const QString &text)
{
    if (!m_providers)
        return false;
    if (const std::optional<QString> refusal = validateNewCategory(text, names())) {
        emit toastRequested(*refusal, kToastErrorIcon);
        return false;
    }
    const QString name = text.trimmed();
    write(names() + QStringList{name}, std::nullopt, QString(),
          QStringLiteral("已新增「%1」，已进记录页类目").arg(name), false);
    return true;
}

void RecordsCategorySheetState::write(const QStringList &list, const std::optional<QString> &from, const QString &to,
                                      const QString &done, bool removal)
{
    // The database runs its jobs one after another in the order given, and each carries the
    // whole list as the changes before it left it, so quick successive changes all stand.
    m_pending = list;
    ++m_pendingWrites;
    emit rowsChanged();
    if (removal)
        setBusy(true);
    TaskDao &dao = m_providers->foundation().dbProvider().taskDao();
    QFuture<void> written =
        from ? dao.saveCategoriesMovingTasks(list, *from, to).then([](int) {}) : dao.saveCustomCategories(list);
    ProviderContainer *providers = m_providers;
    // The push goes out once the write has committed, also when the sheet has closed by then.
    onFutureResult(written, providers, [providers] { providers->sync().requestKvPush(kPushKey); });
    settleFuture(
        written, this,
        [this, providers, done, removal] {
            // The pending list stays shown until the stored list arrives through the watch.
            if (--m_pendingWrites == 0 && m_pending == providers->tasks().categoryOptionsProvider().value())
                m_pending.reset();
            if (removal)
                setBusy(false);
            emit toastRequested(done, kToastSuccessIcon);
        },
        [this, removal](const QString &) {
            // Nothing of this change was written (the list and the tasks change together or
            // not at all): show the stored list again.
            if (--m_pendingWrites == 0) {
                m_pending.reset();
                emit rowsChanged();
            }
            if (removal)
                setBusy(false);
            emit toastRequested(QStringLiteral("类目保存失败，请重试"), kToastErrorIcon);
        });
}

void RecordsCategorySheetState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}
