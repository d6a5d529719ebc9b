#include "pages/tasks/search/task_search_state.h"

#include "core/models/checklist_item.h"
#include "core/tasks/task_search.h"
#include "core/utils/shared_release.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <algorithm>

namespace {

QString statusPill(TaskStatus status)
{
    switch (status) {
    case TaskStatus::done:
        return QStringLiteral("已办结");
    case TaskStatus::overdue:
        return QStringLiteral("已超期");
    default:
        return QStringLiteral("进行中");
    }
}

// The fields that the search looks in, lower-cased, joined by a line break (no query holds
// one: see holdsQuery).
QString foldedFields(const QStringList &fields)
{
    QString folded;
    for (const QString &field : fields) {
        if (!folded.isEmpty())
            folded += QLatin1Char('\n');
        folded += field.toLower();
    }
    return folded;
}

// Whether one of the joined fields holds the query. A query with a line break of its own is
// compared field by field, so that it never matches across two fields.
bool holdsQuery(const QString &folded, const QString &needle)
{
    if (!needle.contains(QLatin1Char('\n')))
        return folded.contains(needle);
    const QStringList fields = folded.split(QLatin1Char('\n'));
    return std::any_of(fields.begin(), fields.end(), [&](const QString &field) { return field.contains(needle); });
}

}  // namespace

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SearchResultLine &line = *m_rows[index.row()].line;
    switch (role) {
    case IsTaskRole:
        return line.isTask;
    case IdRole:
        return line.id;
    case NameRole:
        return line.name;
    case SubtitleRole:
        return line.subtitle;
    case StatusRole:
        return line.status;
    case StatusLabelRole:
        return line.statusLabel;
    case IsImageRole:
        return line.isImage;
    default:
        return {};
    }
}

QList<SearchResultLine> SearchResultsModel::lines() const
{
    QList<SearchResultLine> lines;
    lines.reserve(m_rows.size());
    for (const SearchResultRow &row : m_rows.entries())
        lines.append(*row.line);
    return lines;
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    return {{IsTaskRole, "isTask"},     {IdRole, "resultId"},   {NameRole, "name"},
            {SubtitleRole, "subtitle"}, {StatusRole, "status"}, {StatusLabelRole, "statusLabel"},
            {IsImageRole, "isImage"}};
}

TaskSearchState::TaskSearchState(QObject *parent)
    : QObject(parent), m_now(QDateTime::currentDateTime()), m_results(this)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(kTypingPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &TaskSearchState::applyQuery);
}

void TaskSearchState::attach(ProviderContainer &providers)
{
    m_now = providers.foundation().nowProvider();
    // The rows' texts are measured against the container's time.
    m_taskCache.clear();
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, [this, &providers] {
        m_now = providers.foundation().nowProvider();
        // Every row's day text moves with the day.
        m_taskCache.clear();
        releaseOffThisThread(m_preparedTasks);
        m_preparedTasks = providers.tasks().tasksProvider().shared();
        prepareTasks(providers.tasks().tasksProvider().valueOrEmpty());
        refresh();
    });
    auto &tasks = providers.tasks().tasksProvider();
    auto &files = providers.tasks().allAttachmentsProvider();
    connect(&tasks, &ProviderNotifier::changed, this, [this, &tasks] {
        // Where the stream told which tasks the new list changed, only those are prepared.
        const std::optional<QSet<qint64>> told = tasks.changedIdsSince(m_preparedTasks);
        releaseOffThisThread(m_preparedTasks);
        m_preparedTasks = tasks.shared();
        if (!told || !m_preparedTasks || !prepareChangedTasks(*m_preparedTasks, *told))
            prepareTasks(tasks.valueOrEmpty());
        refresh();
    });
    m_preparedTasks = tasks.shared();
    connect(&files, &ProviderNotifier::changed, this, [this, &files] {
        prepareFiles(files.valueOrEmpty());
        refresh();
    });
    prepareTasks(tasks.valueOrEmpty());
    prepareFiles(files.valueOrEmpty());
    refresh();
}

void TaskSearchState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void TaskSearchState::setTasks(const std::vector<Task> &tasks)
{
    prepareTasks(tasks);
    refresh();
}

void TaskSearchState::setAttachments(const std::vector<Attachment> &attachments)
{
    prepareFiles(attachments);
    refresh();
}

void TaskSearchState::setTasks(const std::vector<Task> &tasks, const QSet<qint64> &changedIds)
{
    if (!prepareChangedTasks(tasks, changedIds))
        prepareTasks(tasks);
    refresh();
}

namespace {

// The order of the search's task rows: by deadline, equal deadlines by id.
bool searchListsBefore(const QDateTime &deadline, qint64 id, const QDateTime &otherDeadline, qint64 otherId)
{
    if (deadline != otherDeadline)
        return deadline < otherDeadline;
    return id < otherId;
}

qint64 taskIdOfSearchRow(const SearchResultRow &row)
{
    return row.key / 2;
}

}  // namespace

TaskSearchState::Prepared TaskSearchState::preparedTask(const Task &task) const
{
    QStringList fields{task.name(), task.remark(), task.code(), task.category()};
    for (const ChecklistItem &item : ChecklistItem::listFromJson(task.checklist()))
        fields.append(item.text());
    return {foldedFields(fields),
            SearchResultRow::of({true, task.id(), task.name(), searchTaskSubtitle(task, m_now), nameOf(task.status()),
                                 statusPill(task.status()), false}),
            task.deadline()};
}

bool TaskSearchState::prepareChangedTasks(const std::vector<Task> &tasks, const QSet<qint64> &changed)
{
    if (m_tasks.size() != size_t(m_taskCache.size()))
        return false;
    // The changed tasks as they are now, in the rows' order.
    std::vector<const Task *> fresh;
    fresh.reserve(size_t(changed.size()));
    for (const Task &task : tasks) {
        if (changed.contains(task.id()))
            fresh.push_back(&task);
    }
    std::sort(fresh.begin(), fresh.end(), [](const Task *a, const Task *b) {
        return searchListsBefore(a->deadline(), a->id(), b->deadline(), b->id());
    });
    // The changed tasks leave the kept rows, and come back as they are now.
    for (qint64 id : changed)
        m_taskCache.remove(id);
    // The rows of the other tasks stay (moved, not copied); the changed ones go in between.
    std::vector<Prepared> rows;
    rows.reserve(tasks.size());
    auto next = fresh.cbegin();
    const auto addFresh = [this, &rows](const Task &task) {
        Prepared prepared = preparedTask(task);
        m_taskCache.insert(task.id(), {task, prepared});
        rows.push_back(std::move(prepared));
    };
    for (Prepared &row : m_tasks) {
        const qint64 id = taskIdOfSearchRow(row.line);
        if (changed.contains(id))
            continue;
        while (next != fresh.cend() && searchListsBefore((*next)->deadline(), (*next)->id(), row.deadline, id))
            addFresh(**next++);
        rows.push_back(std::move(row));
    }
    while (next != fresh.cend())
        addFresh(**next++);
    m_tasks = std::move(rows);
    m_recent.clear();
    m_allTasks.reset();
    // The rows before did not hold every unchanged task once: prepare them all.
    if (m_tasks.size() != tasks.size() || m_tasks.size() != size_t(m_taskCache.size())) {
        m_taskCache.clear();
        return false;
    }
    return true;
}

void TaskSearchState::prepareTasks(const std::vector<Task> &tasks)
{
    std::vector<const Task *> byDeadline;
    byDeadline.reserve(tasks.size());
    for (const Task &task : tasks)
        byDeadline.push_back(&task);
    std::sort(byDeadline.begin(), byDeadline.end(), [](const Task *a, const Task *b) {
        return searchListsBefore(a->deadline(), a->id(), b->deadline(), b->id());
    });
    QHash<qint64, PreparedRow<Task>> cache;
    cache.reserve(qsizetype(tasks.size()));
    m_tasks.clear();
    m_tasks.reserve(tasks.size());
    for (const Task *task : byDeadline) {
        const auto kept = m_taskCache.constFind(task->id());
        if (kept != m_taskCache.cend() && kept->row == *task) {
            m_tasks.push_back(kept->prepared);
            cache.insert(task->id(), *kept);
            continue;
        }
        Prepared prepared = preparedTask(*task);
        m_tasks.push_back(prepared);
        cache.insert(task->id(), {*task, prepared});
    }
    m_taskCache = std::move(cache);
    m_recent.clear();
    m_allTasks.reset();
}

void TaskSearchState::prepareFiles(const std::vector<Attachment> &attachments)
{
    QHash<qint64, PreparedRow<Attachment>> cache;
    m_files.clear();
    for (const Attachment &file : attachments) {
        if (file.taskId())
            continue;
        const auto kept = m_fileCache.constFind(file.id());
        if (kept != m_fileCache.cend() && kept->row == file) {
            m_files.push_back(kept->prepared);
            cache.insert(file.id(), *kept);
            continue;
        }
        const QStringList tags = parseAttachmentTags(file.tags());
        Prepared prepared{foldedFields(QStringList{file.name()} + tags),
                          SearchResultRow::of({false, file.id(), file.name(), searchFileSubtitle(file), QString(),
                                               QString(), file.isImage()}),
                          {}};
        m_files.push_back(prepared);
        cache.insert(file.id(), {file, prepared});
    }
    m_fileCache = std::move(cache);
    m_recent.clear();
}

void TaskSearchState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    m_pause.start();
}

void TaskSearchState::applyQuery()
{
    m_pause.stop();
    if (m_applied == m_query)
        return;
    m_applied = m_query;
    refresh();
}

QString TaskSearchState::emptyText() const
{
    return queryBlank() ? QStringLiteral("还没有任务，去任务页新建一个吧")
                        : QStringLiteral("没有匹配「") + m_applied.trimmed() + QStringLiteral("」的内容");
}

const TaskSearchState::Found &TaskSearchState::find(const QString &needle)
{
    return m_recent.find(needle, [this, &needle](const Found *narrower) {
        Found found{needle, {}, {}, {}};
        const auto collect = [&needle](const std::vector<Prepared> &rows, const std::vector<int> *among,
                                       std::vector<int> &at) {
            if (among) {
                for (int row : *among) {
                    if (holdsQuery(rows[size_t(row)].folded, needle))
                        at.push_back(row);
                }
                return;
            }
            for (size_t row = 0; row < rows.size(); ++row) {
                if (holdsQuery(rows[row].folded, needle))
                    at.push_back(int(row));
            }
        };
        collect(m_tasks, narrower ? &narrower->taskAt : nullptr, found.taskAt);
        collect(m_files, narrower ? &narrower->fileAt : nullptr, found.fileAt);
        found.lines.reserve(qsizetype(found.taskAt.size() + found.fileAt.size()));
        for (int row : found.taskAt)
            found.lines.append(m_tasks[size_t(row)].line);
        for (int row : found.fileAt)
            found.lines.append(m_files[size_t(row)].line);
        return found;
    });
}

void TaskSearchState::refresh()
{
    const QString needle = m_applied.trimmed().toLower();
    if (needle.isEmpty()) {
        if (!m_allTasks) {
            QList<SearchResultRow> lines;
            lines.reserve(qsizetype(m_tasks.size()));
            for (const Prepared &task : m_tasks)
                lines.append(task.line);
            m_allTasks = std::move(lines);
        }
        m_taskCount = int(m_allTasks->size());
        m_results.replace(*m_allTasks);
    } else {
        const Found &found = find(needle);
        m_taskCount = int(found.taskAt.size());
        m_results.replace(found.lines);
    }
    emit resultsChanged();
}
