#include "pages/tasks/share/share_in_page_state.h"

#include "core/devices/external_attachment_importer.h"
#include "core/devices/external_dropped_file.h"
#include "core/devices/share_in_controller.h"
#include "core/devices/share_in_store.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <algorithm>

namespace {

constexpr int kMaxCandidates = 50;

}  // namespace

ShareInCandidateModel::ShareInCandidateModel(QObject *parent) : KeyedListModel(parent) {}

int ShareInCandidateModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant ShareInCandidateModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ShareInCandidate &row = m_rows[index.row()];
    switch (role) {
    case TaskIdRole:
        return double(row.id);
    case NameRole:
        return row.name;
    case CodeRole:
        return row.code;
    default:
        return {};
    }
}

QHash<int, QByteArray> ShareInCandidateModel::roleNames() const
{
    return {{TaskIdRole, "taskId"}, {NameRole, "name"}, {CodeRole, "code"}};
}

ShareInPageState::ShareInPageState(QObject *parent) : QObject(parent) {}

void ShareInPageState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void ShareInPageState::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    connect(&providers.devices().shareInProvider(), &ShareInController::itemsChanged, this,
            &ShareInPageState::reloadItems);
    connect(&providers.tasks().tasksProvider(), &ProviderNotifier::changed, this, &ShareInPageState::refilter);
    reloadItems();
    refilter();
}

void ShareInPageState::reloadItems()
{
    const int before = count();
    m_items.setItems(m_providers->devices().shareInProvider().items());
    if (count() != before)
        emit countChanged();
}

void ShareInPageState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    refilter();
}

void ShareInPageState::refilter()
{
    if (!m_providers)
        return;
    const QString needle = m_query.trimmed().toLower();
    std::vector<const Task *> kept;
    for (const Task &task : m_providers->tasks().tasksProvider().valueOrEmpty()) {
        if (task.deletedAt())
            continue;
        if (!needle.isEmpty() && !task.name().toLower().contains(needle))
            continue;
        kept.push_back(&task);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Task *a, const Task *b) { return a->assignDate() > b->assignDate(); });
    QList<ShareInCandidate> rows;
    for (const Task *task : kept) {
        if (rows.size() >= kMaxCandidates)
            break;
        rows.append({task->id(), task->name(), task->code()});
    }
    const int before = candidateCount();
    m_candidates.setCandidates(rows);
    if (candidateCount() != before)
        emit candidatesChanged();
}

std::optional<ShareInItem> ShareInPageState::itemOf(const QString &id) const
{
    for (const ShareInItem &item : m_providers->devices().shareInProvider().items()) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

void ShareInPageState::remove(const QString &itemId)
{
    if (!m_providers)
        return;
    const std::optional<ShareInItem> item = itemOf(itemId);
    if (!item)
        return;
    const QString name = item->name;
    m_providers->devices().shareInProvider().removeIds({itemId}).then(this, [this, name] {
        emit toastRequested(QStringLiteral("已移除「") + name + QStringLiteral("」"), QStringLiteral("delete_outline"));
    });
}

void ShareInPageState::attachTo(const QString &itemId, double taskIdValue)
{
    if (!m_providers)
        return;
    const qint64 taskId = qint64(taskIdValue);
    if (taskId <= 0)
        return;
    // A second pick while the first is on its way (a double click) finds the item claimed.
    // Every step holds the claim, down to the removal from the list or the failure.
    const ShareInClaim staged = m_providers->devices().shareInProvider().claim(itemId);
    if (!staged)
        return;
    QString taskName;
    for (const ShareInCandidate &candidate : m_candidates.candidates()) {
        if (candidate.id == taskId)
            taskName = candidate.name;
    }
    QPointer<ProviderContainer> providers = m_providers;
    readShareInBytes(staged->path)
        .then(this, [this, providers, staged, taskId, taskName](const std::optional<QByteArray> &bytes) {
            if (!providers)
                return;
            if (!bytes) {
                providers->devices().shareInProvider().removeIds({staged->id}).then(this, [this, staged] {
                    emit toastRequested(QStringLiteral("暂存文件已丢失，已移除记录"), QStringLiteral("warning_amber"));
                });
                return;
            }
            providers->devices()
                .externalAttachmentImporterProvider()
                .importFiles({ExternalDroppedFile(staged->name, *bytes)}, taskId)
                .then(this,
                      [this, providers, staged, taskName](const ExternalImportOutcome &outcome) {
                          if (outcome.taskMissing) {
                              emit toastRequested(QStringLiteral("挂载失败：任务不存在或已删除"),
                                                  QStringLiteral("warning_amber"));
                              return;
                          }
                          if (outcome.imported == 0) {
                              emit toastRequested(QStringLiteral("挂载失败（类型受限或超 20MB 上限）"),
                                                  QStringLiteral("warning_amber"));
                              return;
                          }
                          if (!providers)
                              return;
                          providers->devices()
                              .shareInProvider()
                              .removeIds({staged->id})
                              .then(this, [this, staged, taskName] {
                                  emit toastRequested(QStringLiteral("已挂到「") + taskName + QStringLiteral("」"),
                                                      QStringLiteral("check_circle_outline"));
                              });
                      })
                .onFailed(this, [this, staged] {
                    emit toastRequested(QStringLiteral("挂载失败（类型受限或超 20MB 上限）"),
                                        QStringLiteral("warning_amber"));
                });
        });
}
