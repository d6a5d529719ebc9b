#include "pages/reports/knowledge/knowledge_view_state.h"

#include "core/db/attachments_table.h"
#include "core/db/module_items_table.h"
#include "core/db/tasks_table.h"
#include "core/models/enums.h"
#include "core/records/module_schema.h"
#include "core/tasks/task_search.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QHash>
#include <QSet>
#include <QVariantMap>
#include <utility>

namespace {

const QString kTaskFilter = QStringLiteral("__task");
const QString kModuleFilter = QStringLiteral("__module");

QVariantMap chip(const QString &key, const QString &label, bool selected)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("label"), label}, {QStringLiteral("selected"), selected}};
}

QString knowledgeTaskSource(const Task *task)
{
    return task ? QStringLiteral("来自任务 · ") + task->name() : QStringLiteral("来自任务");
}

// The lines of the files and records; a task file's source stays unnamed, and its row and
// task id go to taskRows.
std::vector<KnowledgeLine> knowledgeFileLines(const std::vector<Attachment> &attachments,
                                              const std::vector<ModuleItem> &records,
                                              std::vector<std::pair<size_t, qint64>> &taskRows)
{
    QHash<qint64, const ModuleItem *> recordById;
    recordById.reserve(qsizetype(records.size()));
    for (const ModuleItem &record : records)
        recordById.insert(record.id(), &record);

    std::vector<KnowledgeLine> lines;
    lines.reserve(attachments.size());
    for (const Attachment &file : attachments) {
        // Most files carry no tag: skip the JSON reader for them.
        const QString trimmedTags = file.tags().trimmed();
        QStringList tags = trimmedTags.isEmpty() || trimmedTags == QLatin1String("[]")
                               ? QStringList()
                               : parseAttachmentTags(file.tags());
        const bool isModule = file.moduleItemId().has_value();
        const bool isTask = file.taskId().has_value();
        if (!isModule && !isTask && !tags.contains(kBasisTag))
            continue;
        KnowledgeLine line;
        line.id = file.id();
        line.name = file.name();
        const qsizetype dot = file.name().lastIndexOf(QLatin1Char('.'));
        line.extension =
            dot >= 0 && file.name().indexOf(QLatin1Char('/'), dot) < 0 ? file.name().mid(dot + 1).toLower() : QString();
        line.typeText = line.extension.isEmpty() ? QStringLiteral("FILE") : line.extension.left(4).toUpper();
        line.isTask = isTask;
        line.isModule = isModule;
        line.uploaded = file.remoteUrl().has_value() && !file.remoteUrl()->isEmpty();
        if (isModule) {
            const ModuleItem *record = recordById.value(*file.moduleItemId());
            line.source = record ? QStringLiteral("来自") + kModuleSchemas[record->module()].moduleTitle
                                       + QStringLiteral(" · ") + record->title()
                                 : QStringLiteral("来自模块");
        } else if (isTask) {
            taskRows.emplace_back(lines.size(), *file.taskId());
        } else {
            line.source = QStringLiteral("文件柜 · 依据");
        }
        line.tags = std::move(tags);
        lines.push_back(std::move(line));
    }
    return lines;
}

// Names the source of each task file after its task, looking up only the tasks that have files;
// true when a source changed.
bool nameKnowledgeTaskSources(std::vector<KnowledgeLine> &lines, const std::vector<std::pair<size_t, qint64>> &taskRows,
                              const std::vector<Task> &tasks)
{
    if (taskRows.empty())
        return false;
    QHash<qint64, const Task *> taskById;
    taskById.reserve(qsizetype(taskRows.size()));
    for (const auto &[row, taskId] : taskRows)
        taskById.insert(taskId, nullptr);
    for (const Task &task : tasks) {
        const auto found = taskById.find(task.id());
        if (found != taskById.end())
            *found = &task;
    }
    bool changed = false;
    for (const auto &[row, taskId] : taskRows) {
        QString source = knowledgeTaskSource(taskById.value(taskId));
        if (lines[row].source != source) {
            lines[row].source = std::move(source);
            changed = true;
        }
    }
    return changed;
}

}  // namespace

std::vector<KnowledgeLine> knowledgeLines(const std::vector<Attachment> &attachments, const std::vector<Task> &tasks,
                                          const std::vector<ModuleItem> &records)
{
    std::vector<std::pair<size_t, qint64>> taskRows;
    std::vector<KnowledgeLine> lines = knowledgeFileLines(attachments, records, taskRows);
    nameKnowledgeTaskSources(lines, taskRows, tasks);
    return lines;
}

KnowledgeBaseCache::KnowledgeBaseCache(ProviderContainer &providers) : QObject(&providers), m_providers(providers) {}

KnowledgeBaseCache &KnowledgeBaseCache::of(ProviderContainer &providers)
{
    return providers.pageStates().knowledgeBase.orMake([&] { return new KnowledgeBaseCache(providers); });
}

std::shared_ptr<const std::vector<KnowledgeLine>> KnowledgeBaseCache::lines()
{
    auto &attachments = m_providers.tasks().allAttachmentsProvider();
    auto &records = m_providers.reports().allModuleItemsProvider();
    auto &tasks = m_providers.tasks().tasksProvider();
    const std::pair<quint64, quint64> filesInputs{attachments.revision(), records.revision()};
    const bool filesChanged = m_filesInputs != filesInputs;
    bool changed = false;
    if (filesChanged) {
        m_taskRows.clear();
        m_lines = knowledgeFileLines(attachments.valueOrEmpty(), records.valueOrEmpty(), m_taskRows);
        m_filesInputs = filesInputs;
        changed = true;
    }
    if (filesChanged || m_tasksRevision != tasks.revision()) {
        changed = nameKnowledgeTaskSources(m_lines, m_taskRows, tasks.valueOrEmpty()) || changed;
        m_tasksRevision = tasks.revision();
    }
    // Most writes (a task's status or deadline, a task or a file that is not in the knowledge
    // base) leave every line as it was: the lines handed out before stay the lines, so that a
    // view that holds them has nothing to list again.
    if (!m_shared || (changed && *m_shared != m_lines))
        m_shared = std::make_shared<const std::vector<KnowledgeLine>>(m_lines);
    return m_shared;
}

bool knowledgeFilterKeeps(const KnowledgeLine &line, const QString &filter)
{
    if (filter.isEmpty())
        return true;
    if (filter == kTaskFilter)
        return line.isTask;
    if (filter == kModuleFilter)
        return line.isModule;
    return line.tags.contains(filter);
}

bool knowledgeSearchKeeps(const KnowledgeLine &line, const QString &query)
{
    if (query.isEmpty())
        return true;
    if (line.name.toLower().contains(query))
        return true;
    for (const QString &tag : line.tags) {
        if (tag.toLower().contains(query))
            return true;
    }
    return false;
}

QVariant KnowledgeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const KnowledgeLine &line = m_rows[index.row()];
    switch (role) {
    case IdRole:
        return line.id;
    case NameRole:
        return line.name;
    case ExtensionRole:
        return line.extension;
    case TypeTextRole:
        return line.typeText;
    case SourceRole:
        return line.source;
    case TagsRole:
        return line.tags;
    case UploadedRole:
        return line.uploaded;
    default:
        return {};
    }
}

QHash<int, QByteArray> KnowledgeListModel::roleNames() const
{
    return {{IdRole, "fileId"},     {NameRole, "name"}, {ExtensionRole, "extension"}, {TypeTextRole, "typeText"},
            {SourceRole, "source"}, {TagsRole, "tags"}, {UploadedRole, "uploaded"}};
}

KnowledgeViewState::KnowledgeViewState(QObject *parent) : QObject(parent) {}

void KnowledgeViewState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void KnowledgeViewState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    const auto update = [this] { rebuild(); };
    connect(&providers.tasks().allAttachmentsProvider(), &ProviderNotifier::changed, this, update);
    connect(&providers.tasks().tasksProvider(), &ProviderNotifier::changed, this, update);
    connect(&providers.reports().allModuleItemsProvider(), &ProviderNotifier::changed, this, update);
    rebuild();
}

void KnowledgeViewState::rest()
{
    m_resting = true;
}

void KnowledgeViewState::reopen()
{
    // Nothing to do again when the lines stayed as they were and nothing was chosen.
    const bool chosen = !m_search.isEmpty() || !m_filter.isEmpty();
    const bool missedChange = m_missedChange;
    m_resting = false;
    m_missedChange = false;
    m_search.clear();
    m_filter.clear();
    if (m_tab != 0) {
        m_tab = 0;
        emit tabChanged();
    }
    const bool newBase = missedChange && takeBase();
    if (newBase || chosen)
        apply();
}

void KnowledgeViewState::setTab(int tab)
{
    if (m_tab == tab || tab < 0 || tab > 1)
        return;
    m_tab = tab;
    emit tabChanged();
}

void KnowledgeViewState::setSearch(const QString &search)
{
    if (m_search == search)
        return;
    m_search = search;
    apply();
}

void KnowledgeViewState::setFilter(const QString &filter)
{
    m_filter = filter;
    apply();
}

QString KnowledgeViewState::countText() const
{
    return QStringLiteral("按时间倒序 · %1 份").arg(m_files.rowCount());
}

void KnowledgeViewState::rebuild()
{
    if (!m_providers)
        return;
    if (m_resting) {
        m_missedChange = true;
        return;
    }
    if (takeBase())
        apply();
}

bool KnowledgeViewState::takeBase()
{
    if (!m_providers)
        return false;
    const bool loading = m_providers->tasks().allAttachmentsProvider().isLoading();
    auto base = KnowledgeBaseCache::of(*m_providers).lines();
    if (base == m_base && loading == m_loading)
        return false;
    m_loading = loading;
    m_base = std::move(base);
    return true;
}

void KnowledgeViewState::apply()
{
    const QString query = m_search.trimmed().toLower();
    QList<KnowledgeLine> shown;
    QStringList tags;
    QSet<QString> seenTags;
    static const std::vector<KnowledgeLine> none;
    for (const KnowledgeLine &line : m_base ? *m_base : none) {
        if (!knowledgeFilterKeeps(line, m_filter))
            continue;
        for (const QString &tag : line.tags) {
            if (!seenTags.contains(tag)) {
                seenTags.insert(tag);
                tags.append(tag);
            }
        }
        if (knowledgeSearchKeeps(line, query))
            shown.append(line);
    }
    m_chips = {chip(QString(), QStringLiteral("全部"), m_filter.isEmpty()),
               chip(kTaskFilter, QStringLiteral("任务附件"), m_filter == kTaskFilter),
               chip(kModuleFilter, QStringLiteral("模块附件"), m_filter == kModuleFilter)};
    for (const QString &tag : std::as_const(tags))
        m_chips.append(chip(tag, tag, m_filter == tag));
    m_files.replace(shown);
    emit listChanged();
}
