/*
 * Lists the deleted tasks with the days they have left, and restores or removes them through the
 * task DAO. attach() starts the purge of expired tasks, then follows the bin's stream and the
 * clock; either one runs rebuild(), which turns each task into a finished row. restore() and
 * removeForGood() do not touch the rows themselves: the list changes when the stream delivers, and
 * the outcome is reported as a toast.
 */
#include "pages/tasks/bin/recycle_bin_state.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/utils/date_utils.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QStringList>

namespace {

constexpr int kRetentionDays = 30;
// Compared with the days left, inclusive: 3 is urgent, 4 is not.
constexpr int kUrgentDays = 3;

}  // namespace

int recycleDaysLeft(const Task &task, const QDateTime &now)
{
    if (!task.deletedAt())
        return 0;
    // Both times are moved to the start of their day, so the hour of deletion does not matter.
    // Deleted on the 1st at 23:00 and seen on the 3rd at 01:00 makes 2 days, which leaves 28.
    const qint64 micros =
        (startOfDay(now).toMSecsSinceEpoch() - startOfDay(*task.deletedAt()).toMSecsSinceEpoch()) * 1000;
    const qint64 days = micros / 86'400'000'000LL;
    const qint64 left = kRetentionDays - days;
    // A task that has outlived its 30 days but is still listed gives 0, not a negative number.
    return left >= 0 ? int(left) : 0;
}

RecycleBinRow recycleBinRowOf(const Task &task, const QDateTime &now)
{
    QStringList parts{QStringLiteral("登记 ") + fmtMd(task.createdAt())};
    const QString category = task.category().trimmed();
    // A blank category and the general "任务" add no part to the line.
    if (!category.isEmpty() && category != QStringLiteral("任务"))
        parts << category;
    // Without a deletion time the last update stands in for the date. recycleDaysLeft() gives 0
    // for such a task, so its row reads "今日到期" and is urgent.
    parts << QStringLiteral("删除 ") + fmtMd(task.deletedAt().value_or(task.updatedAt()));
    const int left = recycleDaysLeft(task, now);
    parts << (left > 0 ? QStringLiteral("剩 %1 天").arg(left) : QStringLiteral("今日到期"));
    return {task.id(), task.name(), parts.join(QStringLiteral(" · ")), left <= kUrgentDays};
}

RecycleBinListModel::RecycleBinListModel(QObject *parent) : KeyedListModel(parent) {}

int RecycleBinListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant RecycleBinListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const RecycleBinRow &row = m_rows[index.row()];
    switch (role) {
    case TaskIdRole:
        // Sent as a double, which a QML number is; restore() and the other invokables take it back
        // as qint64.
        return double(row.id);
    case NameRole:
        return row.name;
    case DetailRole:
        return row.detail;
    case UrgentRole:
        return row.urgent;
    default:
        return {};
    }
}

QHash<int, QByteArray> RecycleBinListModel::roleNames() const
{
    // These names are what QML delegates bind to, so renaming one here breaks them.
    return {{TaskIdRole, "taskId"}, {NameRole, "name"}, {DetailRole, "detail"}, {UrgentRole, "urgent"}};
}

RecycleBinState::RecycleBinState(QObject *parent) : QObject(parent) {}

RecycleBinState::~RecycleBinState() = default;

void RecycleBinState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void RecycleBinState::attach(ProviderContainer &providers)
{
    // Guards against connecting the signals and starting the purge twice.
    if (m_providers)
        return;
    m_providers = &providers;
    // Needed before the rebuild below, which counts the days left from m_now.
    m_now = providers.foundation().nowProvider();
    // Purged rows leave the list when the bin's stream delivers the new list.
    providers.foundation().dbProvider().taskDao().purgeExpiredRecycleBin();
    StreamProvider<std::vector<Task>> &bin = providers.tasks().recycleBinProvider();
    connect(&bin, &ProviderNotifier::changed, this, &RecycleBinState::rebuild);
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, [this] {
        // The days left depend on the date, so the rows are made again even when the bin itself
        // has not changed.
        m_now = m_providers->foundation().nowProvider();
        rebuild();
    });
    rebuild();
}

void RecycleBinState::rebuild()
{
    if (!m_providers)
        return;
    const std::vector<Task> &tasks = m_providers->tasks().recycleBinProvider().valueOrEmpty();
    QList<RecycleBinRow> rows;
    rows.reserve(qsizetype(tasks.size()));
    // Keeps the provider's order; nothing here sorts, so "最新删除在前" in the header relies on the
    // stream.
    for (const Task &task : tasks)
        rows.append(recycleBinRowOf(task, m_now));
    const int before = count();
    m_rows.setRows(rows);
    // sectionTrailing shares this signal, which is enough because its text depends on the count
    // alone.
    if (count() != before)
        emit countChanged();
}

QString RecycleBinState::sectionTrailing() const
{
    return count() == 0 ? QStringLiteral("空") : QStringLiteral("%1 条 · 最新删除在前").arg(count());
}

QString RecycleBinState::nameOf(qint64 id) const
{
    for (const RecycleBinRow &row : m_rows.rows()) {
        if (row.id == id)
            return row.name;
    }
    // An id that is no longer listed gives an empty name, and the question and toast then show
    // empty brackets.
    return QString();
}

QString RecycleBinState::purgeQuestion(qint64 id) const
{
    return QStringLiteral("「") + nameOf(id) + QStringLiteral("」将被彻底删除，不可恢复。确定继续？");
}

void RecycleBinState::restore(qint64 id)
{
    if (!m_providers)
        return;
    // Taken before the restore starts, since the row may have left the list by the time the result
    // arrives.
    const QString name = nameOf(id);
    m_providers->foundation()
        .dbProvider()
        .taskDao()
        .restoreTask(id)
        .then(this,
              [this, name](bool restored) {
                  // A false result, meaning nothing was restored, shows no toast; only a failed
                  // future shows the error.
                  if (restored)
                      emit toastRequested(QStringLiteral("已恢复「") + name + QStringLiteral("」"),
                                          QStringLiteral("restore"));
              })
        .onFailed(this,
                  [this] { emit toastRequested(QStringLiteral("恢复失败，请重试"), QStringLiteral("error_outline")); });
}

void RecycleBinState::removeForGood(qint64 id)
{
    if (!m_providers)
        return;
    m_providers->foundation()
        .dbProvider()
        .taskDao()
        .deleteTask(id)
        .then(this, [this] { emit toastRequested(QStringLiteral("已彻底删除"), QStringLiteral("delete_forever")); })
        .onFailed(this, [this] {
            emit toastRequested(QStringLiteral("彻底删除失败，请重试"), QStringLiteral("error_outline"));
        });
}
