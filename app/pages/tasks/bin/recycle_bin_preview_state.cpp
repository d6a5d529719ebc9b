/*
 * Turns one task, its attachments, checklist and partner units into display strings and lists for
 * QML. Work starts once both a provider container and a positive task id are present, in either
 * order; subscribe() then takes the two streams. Each change of the row, the attachments or the
 * clock runs rebuild(), which refills the fields through showTask() and emits one changed() for
 * all of them.
 */
#include "pages/tasks/bin/recycle_bin_preview_state.h"

#include "core/db/tasks_table.h"
#include "core/models/checklist_item.h"
#include "core/models/partner_unit.h"
#include "core/utils/date_utils.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QStringList>
#include <QVariantMap>

RecycleBinPreviewState::RecycleBinPreviewState(QObject *parent) : QObject(parent) {}

void RecycleBinPreviewState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void RecycleBinPreviewState::attach(ProviderContainer &providers)
{
    // Only the first container counts; a second attach would connect the clock handler twice.
    if (m_providers)
        return;
    m_providers = &providers;
    // Set before subscribe(), because its first rebuild already counts the days to the deadline
    // from m_now.
    m_now = providers.foundation().nowProvider();
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, [this] {
        m_now = m_providers->foundation().nowProvider();
        // Before the subscription there is no task to show, so a clock change only refreshes
        // m_now.
        if (m_subscribed)
            rebuild();
    });
    subscribe();
}

void RecycleBinPreviewState::setTaskId(double id)
{
    const qint64 value = qint64(id);
    // The id is fixed once the streams are taken; a later value is ignored without a signal.
    if (value == m_taskId || m_subscribed)
        return;
    m_taskId = value;
    emit taskIdChanged();
    // Does nothing until attach() has run, which then calls subscribe() itself.
    subscribe();
}

void RecycleBinPreviewState::subscribe()
{
    if (!m_providers || m_taskId <= 0 || m_subscribed)
        return;
    m_subscribed = true;
    // Both leases are taken before either signal is connected, so rebuild() never finds a task row
    // without its attachments lease.
    m_taskRow = m_providers->tasks().taskByIdProvider(m_taskId);
    m_taskFiles = m_providers->tasks().taskAttachmentsProvider(m_taskId);
    connect(m_taskRow.get(), &ProviderNotifier::changed, this, &RecycleBinPreviewState::rebuild);
    connect(m_taskFiles.get(), &ProviderNotifier::changed, this, &RecycleBinPreviewState::rebuild);
    // Shows what the streams already hold, without waiting for their next change.
    rebuild();
}

void RecycleBinPreviewState::rebuild()
{
    const std::optional<Task> *task = m_taskRow ? m_taskRow->latest() : nullptr;
    // No value yet and an empty row both count as not existing. The text fields then keep their
    // last contents, so a view has to look at exists first.
    m_exists = task && task->has_value();
    if (m_exists)
        showTask(**task);
    emit changed();
}

void RecycleBinPreviewState::showTask(const Task &task)
{
    m_title = task.name();
    m_category = task.category();
    m_department = task.department().value_or(QString()).trimmed();

    m_timeHead = QStringLiteral("登记 ") + fmtMd(task.createdAt()) + QStringLiteral(" · ");
    if (task.status() == TaskStatus::done) {
        // A done task without a completion time shows a dash for the date.
        m_timeTail = QStringLiteral("办结 ") + (task.completedAt() ? fmtMd(*task.completedAt()) : QStringLiteral("—"));
        m_timeTone = QStringLiteral("success");
    } else {
        // Negative when the deadline has passed: -2 gives "逾 2 天" in danger, 0 gives "今天" in
        // primary, 5 gives "剩 5 天" in success.
        const int ahead = daysUntil(task.deadline(), m_now);
        m_timeTail = QStringLiteral("截止 ") + fmtMd(task.deadline());
        if (ahead < 0) {
            m_timeTail += QStringLiteral(" · 逾 %1 天").arg(-ahead);
            m_timeTone = QStringLiteral("danger");
        } else if (ahead == 0) {
            m_timeTail += QStringLiteral(" · 今天");
            m_timeTone = QStringLiteral("primary");
        } else {
            m_timeTail += QStringLiteral(" · 剩 %1 天").arg(ahead);
            m_timeTone = QStringLiteral("success");
        }
    }

    m_remark = task.remark().isEmpty() ? QStringLiteral("（无备注）") : task.remark();
    m_summary = task.workSummary().isEmpty() ? QStringLiteral("（未记录）") : task.workSummary();

    const QList<ChecklistItem> items = ChecklistItem::listFromJson(task.checklist());
    const ChecklistSummary summary = ChecklistItem::summary(items).value_or(ChecklistSummary{});
    m_checklistSpan = QStringLiteral("%1/%2").arg(summary.done).arg(summary.total);
    // This list and the two below are refilled from empty on each rebuild, otherwise entries would
    // pile up.
    m_checklist.clear();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The key is built from the item's id, so it stays the same when the item moves; the
        // ordinal follows the position and starts at 1.
        m_checklist.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("recycle-preview-ck-") + items[i].id()},
                                       {QStringLiteral("ordinal"), QStringLiteral("%1. ").arg(i + 1)},
                                       {QStringLiteral("text"), items[i].text()},
                                       {QStringLiteral("done"), items[i].done()}});
    }

    const std::vector<Attachment> &files = m_taskFiles->valueOrEmpty();
    m_attachmentSpan = QStringLiteral("%1 份").arg(files.size());
    m_attachments.clear();
    for (const Attachment &file : files)
        m_attachments.append(
            QVariantMap{{QStringLiteral("name"), file.name()}, {QStringLiteral("isImage"), file.isImage()}});

    const QList<PartnerUnit> units = PartnerUnit::listFromJson(task.partners());
    m_partnerSpan = QStringLiteral("相关单位 %1").arg(units.size());
    m_partners.clear();
    for (const PartnerUnit &unit : units) {
        QStringList parts{unit.name()};
        if (!unit.contact().isEmpty())
            parts << unit.contact();
        // A unit "A" without a contact that has not been received reads "A · 待反馈"; the contact is
        // left out rather than leaving an empty part between the dots.
        parts << (unit.received() ? QStringLiteral("已收到") : QStringLiteral("待反馈"));
        m_partners.append(QVariantMap{{QStringLiteral("text"), parts.join(QStringLiteral(" · "))},
                                      {QStringLiteral("received"), unit.received()}});
    }
}
