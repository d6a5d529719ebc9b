#include "pages/tasks/detail/cards/task_detail_partners_state.h"

#include "core/rules/notify_templates.h"
#include "core/stages/task_stage_rules.h"
#include "core/stages/task_stages_cache.h"
#include "core/utils/date_utils.h"
#include "providers/provider_container.h"
#include "providers/task_sheet_services.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <memory>

qint64 keyedListKey(const PartnerRowEntry &entry)
{
    return qint64(qHash(entry.name, 0x9a27));
}

TaskDetailPartnersModel::TaskDetailPartnersModel(QObject *parent) : KeyedListModel(parent), m_rows(this) {}

int TaskDetailPartnersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant TaskDetailPartnersModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const PartnerRowEntry &row = m_rows[index.row()];
    switch (role) {
    case NameRole:
        return row.name;
    case ContactRole:
        return row.contact;
    case ReceivedRole:
        return row.received;
    case HeadcountRole:
        return row.headcount;
    case NotifiedTextRole:
        return row.notifiedText;
    case ShowFeedbackRole:
        return row.showFeedback;
    case FeedbackTextRole:
        return row.feedbackText;
    case FeedbackIsPromptRole:
        return row.feedbackIsPrompt;
    case FeedbackRole:
        return row.feedback;
    default:
        return {};
    }
}

QHash<int, QByteArray> TaskDetailPartnersModel::roleNames() const
{
    return {{NameRole, "name"},
            {ContactRole, "contact"},
            {ReceivedRole, "received"},
            {HeadcountRole, "headcount"},
            {NotifiedTextRole, "notifiedText"},
            {ShowFeedbackRole, "showFeedback"},
            {FeedbackTextRole, "feedbackText"},
            {FeedbackIsPromptRole, "feedbackIsPrompt"},
            {FeedbackRole, "feedback"}};
}

namespace {

PartnerRowEntry rowOf(const PartnerUnit &unit)
{
    PartnerRowEntry row;
    row.name = unit.name();
    row.contact = unit.contact();
    row.received = unit.received();
    row.headcount = unit.headcount();
    row.notifiedText = unit.notifiedAt() && unit.notifiedAt()->isValid()
                           ? QStringLiteral("通知 ") + fmtMd(unit.notifiedAt()->at)
                           : QStringLiteral("选通知时间");
    row.feedback = unit.feedback();
    row.showFeedback = unit.received() || !unit.feedback().isEmpty();
    if (!unit.feedback().isEmpty()) {
        row.feedbackText = unit.feedback();
    } else if (unit.receivedAt() && unit.receivedAt()->isValid()) {
        row.feedbackText = QStringLiteral("已收到 · ") + fmtMd(unit.receivedAt()->at) + QLatin1Char(' ')
                           + unit.receivedAt()->at.toString(QStringLiteral("HH:mm")) + QStringLiteral(" · 补记反馈…");
        row.feedbackIsPrompt = true;
    } else {
        row.feedbackText = QStringLiteral("补记反馈…");
        row.feedbackIsPrompt = true;
    }
    return row;
}

}  // namespace

TaskDetailPartnersState::TaskDetailPartnersState(QObject *parent) : TaskDetailBase(parent) {}

void TaskDetailPartnersState::attached()
{
    connect(&providers()->tasks().taskStagesCacheProvider(), &TaskStagesCacheNotifier::stateChanged, this,
            &TaskDetailPartnersState::rebuild);
    connect(&providers()->reports().notifyTemplatesProvider(), &ProviderNotifier::changed, this,
            &TaskDetailPartnersState::templatesChanged);
}

void TaskDetailPartnersState::setStageId(const QString &stageId)
{
    if (stageId == m_stageId)
        return;
    m_stageId = stageId;
    emit stageIdChanged();
    rebuild();
}

void TaskDetailPartnersState::rebuild()
{
    const Task *row = task();
    if (!row || !providers()) {
        m_units.clear();
    } else {
        std::optional<TaskStageRecord> record;
        if (!m_stageId.isEmpty())
            record = providers()->tasks().taskStagesCacheProvider().record(QString::number(row->id()));
        m_units = effectiveStageNotices(record, *row, m_stageId.isEmpty() ? std::nullopt : std::optional(m_stageId));
    }
    QList<PartnerRowEntry> rows;
    rows.reserve(m_units.size());
    for (const PartnerUnit &unit : std::as_const(m_units))
        rows.append(rowOf(unit));
    m_model.setRows(rows);
    emit changed();
}

int TaskDetailPartnersState::receivedCount() const
{
    return int(std::count_if(m_units.begin(), m_units.end(), [](const PartnerUnit &u) { return u.received(); }));
}

QString TaskDetailPartnersState::subtitle() const
{
    return QStringLiteral("相关单位 ") + QString::number(receivedCount()) + QLatin1Char('/')
           + QString::number(unitCount());
}

QVariantList TaskDetailPartnersState::templates() const
{
    QVariantList list;
    if (!providers())
        return list;
    if (const auto *templates = providers()->reports().notifyTemplatesProvider().latest()) {
        for (const NotifyTemplate &t : *templates)
            list.append(QVariantMap{{QStringLiteral("id"), t.id},
                                    {QStringLiteral("name"), t.name},
                                    {QStringLiteral("count"), int(t.units.size())}});
    }
    return list;
}

QFuture<PartnersEditResult> TaskDetailPartnersState::edit(PartnersEdit change)
{
    ProviderContainer *container = providers();
    QPointer<TaskStagesCacheNotifier> cache(&container->tasks().taskStagesCacheProvider());
    const QString taskText = QString::number(taskId());
    // One chain: a future takes one continuation only. The stage cache follows the stored
    // record even when the card has gone by then.
    return editTaskPartners(container->foundation().dbProvider(), taskId(), m_stageId, std::move(change))
        .then(cache.data(),
              [cache, taskText](const PartnersEditResult &result) {
                  if (cache && result.stageWritten)
                      cache->setTask(taskText, result.record);
                  return result;
              })
        .onFailed(this, [this](const std::exception &e) {
            showToast(QString::fromUtf8(e.what()), kToastErrorIcon);
            return PartnersEditResult{};
        });
}

void TaskDetailPartnersState::addUnit(const QString &name, const QString &contact)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !providers())
        return;
    const QString contactText = contact.trimmed();
    const IsoTime now(providers()->foundation().clock().now());
    edit([trimmed, contactText, now](const QList<PartnerUnit> &units) {
        QList<PartnerUnit> out = units;
        const auto found =
            std::find_if(out.begin(), out.end(), [&](const PartnerUnit &u) { return u.name() == trimmed; });
        if (found != out.end())
            *found = found->copyWith({.contact = contactText});
        else
            out.append(PartnerUnit(trimmed, contactText, now, 1, false, std::nullopt, QString()));
        return std::optional<QList<PartnerUnit>>(out);
    });
}

void TaskDetailPartnersState::changeAt(int index, std::function<PartnerUnit(const PartnerUnit &)> change)
{
    if (index < 0 || index >= m_units.size() || !providers())
        return;
    const QString name = m_units[index].name();
    edit([index, name, change](const QList<PartnerUnit> &units) -> std::optional<QList<PartnerUnit>> {
        // The list may have changed since it was shown: only the same unit is changed.
        if (index >= units.size() || units[index].name() != name)
            return std::nullopt;
        QList<PartnerUnit> out = units;
        out[index] = change(units[index]);
        return out;
    });
}

void TaskDetailPartnersState::toggleReceived(int index)
{
    if (!providers())
        return;
    const IsoTime now(providers()->foundation().clock().now());
    changeAt(index, [now](const PartnerUnit &u) {
        return PartnerUnit(u.name(), u.contact(), u.notifiedAt(), u.headcount(), !u.received(),
                           u.received() ? std::nullopt : std::optional<IsoTime>(now), u.feedback());
    });
}

void TaskDetailPartnersState::stepHeadcount(int index, int step)
{
    changeAt(index, [step](const PartnerUnit &u) {
        return u.copyWith({.headcount = std::clamp<qint64>(u.headcount() + step, 1, 999)});
    });
}

void TaskDetailPartnersState::removeUnit(int index)
{
    if (index < 0 || index >= m_units.size() || !providers())
        return;
    const QString name = m_units[index].name();
    edit([index, name](const QList<PartnerUnit> &units) -> std::optional<QList<PartnerUnit>> {
        if (index >= units.size() || units[index].name() != name)
            return std::nullopt;
        QList<PartnerUnit> out = units;
        out.removeAt(index);
        return out;
    });
}

void TaskDetailPartnersState::markAllReceived()
{
    if (!providers())
        return;
    const IsoTime now(providers()->foundation().clock().now());
    edit([now](const QList<PartnerUnit> &units) -> std::optional<QList<PartnerUnit>> {
        QList<PartnerUnit> out;
        for (const PartnerUnit &u : units)
            out.append(u.received() ? u : u.copyWith({.received = true, .receivedAt = now}));
        return out;
    });
}

QDateTime TaskDetailPartnersState::notifiedPickerStart(int index) const
{
    if (index >= 0 && index < m_units.size() && m_units[index].notifiedAt())
        return m_units[index].notifiedAt()->at;
    return now();
}

QDateTime TaskDetailPartnersState::now() const
{
    return providers() ? providers()->foundation().clock().now() : QDateTime::currentDateTime();
}

void TaskDetailPartnersState::pickNotifiedDate(int index, const QDate &day)
{
    if (!day.isValid())
        return;
    changeAt(index, [day](const PartnerUnit &u) {
        const QTime time = u.notifiedAt() && u.notifiedAt()->isValid() ? u.notifiedAt()->at.time() : QTime(9, 0);
        return u.copyWith({.notifiedAt = IsoTime(QDateTime(day, QTime(time.hour(), time.minute())))});
    });
}

void TaskDetailPartnersState::saveFeedback(const QString &name, const QString &text)
{
    if (!providers())
        return;
    const QString trimmed = text.trimmed();
    edit([name, trimmed](const QList<PartnerUnit> &units) -> std::optional<QList<PartnerUnit>> {
        QList<PartnerUnit> out = units;
        const auto found = std::find_if(out.begin(), out.end(), [&](const PartnerUnit &u) { return u.name() == name; });
        if (found == out.end())
            return std::nullopt;
        *found = found->copyWith({.feedback = trimmed});
        return out;
    });
}

void TaskDetailPartnersState::applyTemplate(const QString &templateId)
{
    if (!providers())
        return;
    std::optional<NotifyTemplate> chosen;
    if (const auto *templates = providers()->reports().notifyTemplatesProvider().latest()) {
        for (const NotifyTemplate &t : *templates) {
            if (t.id == templateId)
                chosen = t;
        }
    }
    if (!chosen)
        return;
    auto counts = std::make_shared<ApplyTemplateResult>();
    auto ran = std::make_shared<bool>(false);
    edit([chosen = *chosen, counts, ran](const QList<PartnerUnit> &units) -> std::optional<QList<PartnerUnit>> {
        *ran = true;
        *counts = applyTemplateToPartners(units, chosen);
        if (counts->added == 0)
            return std::nullopt;
        return counts->partners;
    }).then(this, [this, counts, ran](const PartnersEditResult &result) {
        // A refused list has already said so.
        if (!*ran || result.outcome == ListEditOutcome::missingTask)
            return;
        if (counts->added == 0) {
            showToast(QStringLiteral("模板单位都已在本清单中"), kToastInfoIcon);
            return;
        }
        const QString added = QString::number(counts->added);
        showToast(counts->skipped == 0 ? QStringLiteral("已导入 ") + added + QStringLiteral(" 家单位")
                                       : QStringLiteral("已导入 ") + added + QStringLiteral(" 家 · 跳过同名 ")
                                             + QString::number(counts->skipped) + QStringLiteral(" 家"),
                  kToastSuccessIcon);
    });
}
