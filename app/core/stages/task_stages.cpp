#include "core/stages/task_stages.h"

#include "core/models/json_fields.h"
#include "core/platform/json_text.h"

#include <QHashFunctions>

namespace {

QString keyText(const std::string &key)
{
    return QString::fromStdString(key);
}

// A member that is an object of texts: keys and values in their text form and trimmed,
// pairs with a blank side dropped. Anything but an object gives the empty map.
StageTextMap decodeTextMap(const OrderedJson *value)
{
    StageTextMap map;
    if (value == nullptr || !value->is_object())
        return map;
    for (const auto &[key, element] : value->items()) {
        const QString k = keyText(key).trimmed();
        const QString v = JsonText::textForm(element).trimmed();
        if (!k.isEmpty() && !v.isEmpty())
            map.set(k, v);
    }
    return map;
}

// The units of one stage: objects that read as a unit with a non-blank name.
QList<PartnerUnit> decodeUnits(const OrderedJson &array)
{
    QList<PartnerUnit> units;
    for (const OrderedJson &element : array) {
        if (!element.is_object())
            continue;
        std::optional<PartnerUnit> unit = PartnerUnit::fromJson(element);
        if (unit && !unit->name().trimmed().isEmpty())
            units.append(std::move(*unit));
    }
    return units;
}

StageNoticesMap decodeNotices(const OrderedJson *value)
{
    StageNoticesMap map;
    if (value == nullptr || !value->is_object())
        return map;
    for (const auto &[key, element] : value->items()) {
        if (!element.is_array())
            continue;
        const QString k = keyText(key).trimmed();
        QList<PartnerUnit> units = decodeUnits(element);
        if (!k.isEmpty() && !units.isEmpty())
            map.set(k, std::move(units));
    }
    return map;
}

std::optional<TaskStageRecord> decodeRecord(const OrderedJson &value)
{
    const OrderedJson *list = JsonText::member(value, "list");
    if (list == nullptr || !list->is_array())
        return std::nullopt;
    QList<TaskStage> stages;
    for (const OrderedJson &element : *list) {
        if (std::optional<TaskStage> stage = TaskStage::tryFrom(element))
            stages.append(std::move(*stage));
    }
    if (stages.isEmpty())
        return std::nullopt;
    return TaskStageRecord(
        std::move(stages), decodeTextMap(JsonText::member(value, "sum")),
        decodeNotices(JsonText::member(value, "notices")), decodeTextMap(JsonText::member(value, "att")),
        decodeTextMap(JsonText::member(value, "remark")), decodeTextMap(JsonText::member(value, "sumAt")));
}

OrderedJson textMapJson(const StageTextMap &map)
{
    OrderedJson json = OrderedJson::object();
    for (const auto &[key, value] : map)
        json[key.toStdString()] = JsonText::string(value);
    return json;
}

}  // namespace

std::optional<TaskStage> TaskStage::tryFrom(const OrderedJson &value)
{
    if (!value.is_object())
        return std::nullopt;
    QString id = JsonFields::asText(JsonText::member(value, "id")).trimmed();
    QString name = JsonFields::asText(JsonText::member(value, "name")).trimmed();
    if (id.isEmpty() || name.isEmpty())
        return std::nullopt;
    return TaskStage(std::move(id), std::move(name));
}

OrderedJson TaskStage::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["id"] = JsonText::string(m_id);
    json["name"] = JsonText::string(m_name);
    return json;
}

size_t qHash(const TaskStage &stage, size_t seed) noexcept
{
    return qHashMulti(seed, stage.id(), stage.name());
}

TaskStageRecord::TaskStageRecord(QList<TaskStage> list, StageTextMap sum, StageNoticesMap notices, StageTextMap att,
                                 StageTextMap remark, StageTextMap sumAt)
    : m_list(std::move(list)), m_sum(std::move(sum)), m_notices(std::move(notices)), m_att(std::move(att)),
      m_remark(std::move(remark)), m_sumAt(std::move(sumAt))
{
}

QString TaskStageRecord::firstStageId() const
{
    return m_list.isEmpty() ? QString() : m_list.first().id();
}

bool TaskStageRecord::containsStage(const std::optional<QString> &stageId) const
{
    if (!stageId)
        return false;
    return std::any_of(m_list.cbegin(), m_list.cend(), [&](const TaskStage &stage) { return stage.id() == *stageId; });
}

TaskStageRecord TaskStageRecord::copyWith(const Changes &changes) const
{
    return TaskStageRecord(changes.list.value_or(m_list), changes.sum.value_or(m_sum),
                           changes.notices.value_or(m_notices), changes.att.value_or(m_att),
                           changes.remark.value_or(m_remark), changes.sumAt.value_or(m_sumAt));
}

OrderedJson TaskStageRecord::toJson() const
{
    OrderedJson json = OrderedJson::object();
    OrderedJson list = OrderedJson::array();
    for (const TaskStage &stage : m_list)
        list.push_back(stage.toJson());
    json["list"] = std::move(list);
    json["sum"] = textMapJson(m_sum);
    OrderedJson notices = OrderedJson::object();
    for (const auto &[stageId, units] : m_notices) {
        OrderedJson array = OrderedJson::array();
        for (const PartnerUnit &unit : units)
            array.push_back(unit.toJson());
        notices[stageId.toStdString()] = std::move(array);
    }
    json["notices"] = std::move(notices);
    json["att"] = textMapJson(m_att);
    json["remark"] = textMapJson(m_remark);
    // Only where a summary has its time, so that records without any read as they always did.
    if (!m_sumAt.isEmpty())
        json["sumAt"] = textMapJson(m_sumAt);
    return json;
}

QString newStageId(qint64 nowMicros)
{
    return QStringLiteral("st") + QString::number(nowMicros, 36);
}

QString freshStageId(const std::optional<TaskStageRecord> &record, qint64 nowMicros)
{
    QString id = newStageId(nowMicros);
    while (record && record->containsStage(id))
        id = newStageId(++nowMicros);
    return id;
}

QString defaultStageName(int count)
{
    return QStringLiteral("阶段") + QString::number(count + 1);
}

std::optional<TaskStagesMap> tryDecodeTaskStagesKv(const QString &text)
{
    try {
        const std::optional<OrderedJson> tasks = JsonText::objectMemberOf(text, "tasks");
        if (!tasks)
            return std::nullopt;
        TaskStagesMap records;
        for (const auto &[taskId, value] : tasks->items()) {
            if (std::optional<TaskStageRecord> record = decodeRecord(value))
                records.set(keyText(taskId), std::move(*record));
        }
        return records;
    } catch (...) {
        return std::nullopt;
    }
}

TaskStagesMap decodeTaskStagesKv(const QString &text)
{
    return tryDecodeTaskStagesKv(text).value_or(TaskStagesMap());
}

QString encodeTaskStagesKv(const TaskStagesMap &records)
{
    OrderedJson tasks = OrderedJson::object();
    for (const auto &[taskId, record] : records)
        tasks[taskId.toStdString()] = record.toJson();
    return JsonText::dumpMapDocument(1, "tasks", std::move(tasks));
}
