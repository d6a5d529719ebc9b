#pragma once

#include "core/utils/ordered_text_map.h"
#include "core/models/partner_unit.h"
#include "core/platform/ordered_json.h"

#include <QList>
#include <QString>

#include <optional>

// The stages of multi-stage tasks: one synchronised document in the app_settings row below,
// {"v":1,"tasks":{task id: record}}, holding for each multi-stage task its ordered stages and
// the per-stage summary (with the time it was last written), notice units, attachment
// bindings and remark. A task without a record is single-stage. Everything here is pure; the
// decoder never throws.

inline constexpr char kTaskStagesSettingKey[] = "sync_kv_task_stages";

// One named stage of a task.
class TaskStage
{
public:
    TaskStage(QString id, QString name) : m_id(std::move(id)), m_name(std::move(name)) {}

    const QString &id() const { return m_id; }
    const QString &name() const { return m_name; }

    // An object whose "id" and "name", each in its text form and trimmed, are both non-empty;
    // nothing otherwise.
    static std::optional<TaskStage> tryFrom(const OrderedJson &value);
    // {"id","name"}.
    OrderedJson toJson() const;

    friend bool operator==(const TaskStage &, const TaskStage &) = default;

private:
    QString m_id;
    QString m_name;
};

size_t qHash(const TaskStage &stage, size_t seed = 0) noexcept;

// Stage id -> text (work summaries, remarks), or attachment id text -> stage id.
using StageTextMap = OrderedTextMap<QString>;
// Stage id -> the notice units of that stage.
using StageNoticesMap = OrderedTextMap<QList<PartnerUnit>>;

// The stage data of one multi-stage task. Immutable: changes build a new record through
// copyWith.
class TaskStageRecord
{
public:
    struct Changes
    {
        std::optional<QList<TaskStage>> list = std::nullopt;
        std::optional<StageTextMap> sum = std::nullopt;
        std::optional<StageNoticesMap> notices = std::nullopt;
        std::optional<StageTextMap> att = std::nullopt;
        std::optional<StageTextMap> remark = std::nullopt;
        std::optional<StageTextMap> sumAt = std::nullopt;
    };

    // A record of the stages with empty maps.
    explicit TaskStageRecord(QList<TaskStage> list, StageTextMap sum = {}, StageNoticesMap notices = {},
                             StageTextMap att = {}, StageTextMap remark = {}, StageTextMap sumAt = {});

    // The stages in display order; the first is the first stage.
    const QList<TaskStage> &list() const { return m_list; }
    // Stage id -> work summary of the stage.
    const StageTextMap &sum() const { return m_sum; }
    // Stage id -> notice units of the stage.
    const StageNoticesMap &notices() const { return m_notices; }
    // Attachment id as decimal text -> id of the stage it is assigned to.
    const StageTextMap &att() const { return m_att; }
    // Stage id -> remark of the stage.
    const StageTextMap &remark() const { return m_remark; }
    // Stage id -> when the stage's work summary was last written, as ISO-8601 local time
    // without offset; a summary written before the record kept these times has none.
    const StageTextMap &sumAt() const { return m_sumAt; }

    // The first stage's id; empty when there are no stages.
    QString firstStageId() const;
    bool containsStage(const std::optional<QString> &stageId) const;

    TaskStageRecord copyWith(const Changes &changes) const;

    OrderedJson toJson() const;

    friend bool operator==(const TaskStageRecord &, const TaskStageRecord &) = default;

private:
    QList<TaskStage> m_list;
    StageTextMap m_sum;
    StageNoticesMap m_notices;
    StageTextMap m_att;
    StageTextMap m_remark;
    StageTextMap m_sumAt;
};

// Task id as decimal text -> record, in document order.
using TaskStagesMap = OrderedTextMap<TaskStageRecord>;

// "st" and the microseconds since the Unix epoch in lower-case base 36.
QString newStageId(qint64 nowMicros);
// A stage id built from the time that no stage of the record holds yet: the given
// microsecond, or the next free one after it.
QString freshStageId(const std::optional<TaskStageRecord> &record, qint64 nowMicros);
// "阶段" followed by count + 1, for a task that has count stages so far.
QString defaultStageName(int count);

// Never fails: blank or unreadable text, or a document whose "tasks" is not an object, gives
// the empty map; unusable stages, blank keys and values and unreadable units are dropped one
// by one, and a record without a usable stage is dropped.
TaskStagesMap decodeTaskStagesKv(const QString &text);
// The same, but nothing for a text that is not a stages document at all (blank, not JSON, or
// without a "tasks" object), where decodeTaskStagesKv gives the empty map. Unusable entries
// inside a document are still dropped one by one.
std::optional<TaskStagesMap> tryDecodeTaskStagesKv(const QString &text);
// Compact {"v":1,"tasks":{...}} with the maps in their order.
QString encodeTaskStagesKv(const TaskStagesMap &records);
