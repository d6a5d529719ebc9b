/*
 * Builds a constant table of form schemas on first access and answers lookups against it. Small
 * builder functions take a field definition by value, set one aspect of it and hand it back, and
 * makeSchemas nests them into the field lists of seven schemas. Each schema also gets search keys
 * and a summary function, and two get a check across fields. Summaries read values by string key
 * and pass optional parts to joinNonEmpty. Keys are plain strings, so one used in a search list,
 * show-if rule, summary or check has to match a field key of the same schema exactly; the compiler
 * cannot notice a mismatch.
 */
#include "core/records/module_schema.h"

#include <algorithm>

namespace {

using Type = ModuleFieldType;

// A field with the common defaults; the helpers below set the rest.
ModuleFieldDef field(const char *key, const QString &label, Type type)
{
    ModuleFieldDef def;
    def.key = QString::fromLatin1(key);
    def.label = label;
    def.fieldType = type;
    return def;
}

// Works on its own copy and returns it, so the wrappers nest in any order:
// hinted(required(field(...)), hint) sets both properties on one definition.
ModuleFieldDef required(ModuleFieldDef def)
{
    def.required = true;
    return def;
}

ModuleFieldDef hinted(ModuleFieldDef def, const QString &hint)
{
    def.hint = hint;
    return def;
}

ModuleFieldDef dateColumn(ModuleFieldDef def)
{
    def.isDateColumn = true;
    return def;
}

// The default is not checked against the options, so it has to be spelt exactly like one of them.
// Without a default, as for "secret", a new record starts with nothing chosen.
ModuleFieldDef select(const char *key, const QString &label, const QStringList &options,
                      std::optional<QString> defaultValue = std::nullopt)
{
    ModuleFieldDef def = field(key, label, Type::select);
    def.options = options;
    def.defaultValue = std::move(defaultValue);
    return def;
}

// Only stores the rule; ModuleFieldDef::shownFor evaluates it. The key names another field of the
// same schema, and the value is compared as exact text.
ModuleFieldDef shownIf(ModuleFieldDef def, const char *key, const QString &value)
{
    def.showIfKey = QString::fromLatin1(key);
    def.showIfValue = value;
    return def;
}

ModuleFieldDef wideField(const char *key, const QString &label)
{
    ModuleFieldDef def = field(key, label, Type::multiline);
    def.wide = true;
    return def;
}

ModuleFieldDef remark()
{
    return wideField("remark", QStringLiteral("备注"));
}

// QHash::value gives an empty string for an unknown key and inserts nothing, so a missing value
// and an empty one look the same to the callers.
QString valueOf(const ModuleValues &values, const char *key)
{
    return values.value(QString::fromLatin1(key));
}

// The result holds a string even when the key is missing; it is then an empty one, which
// joinNonEmpty drops. The optional type only lets it stand in one list beside std::nullopt, so
// has_value() does not tell whether the field was filled in.
std::optional<QString> present(const ModuleValues &values, const char *key)
{
    return valueOf(values, key);
}

// The end of a time span must come after its start; both are zero-padded "HH:mm", so text
// order is time order.
std::optional<QString> startBeforeEnd(const ModuleValues &values)
{
    // The check applies only when both times are given, so either may be left blank. Equal times
    // are refused: "09:00" to "09:00" gives the message, "09:00" to "09:30" passes. No date is
    // involved, so "22:00" to "06:00" is refused too.
    const QString start = valueOf(values, "start");
    const QString end = valueOf(values, "end");
    if (!start.isEmpty() && !end.isEmpty() && !(end > start))
        return QStringLiteral("结束时间需晚于开始时间");
    return std::nullopt;
}

// The order of the append calls is the order in which all() lists the modules, and the order
// within each field list is the form order. append copies the schema, so each property, crossCheck
// included, has to be set before it.
QList<ModuleSchema> makeSchemas()
{
    QList<ModuleSchema> schemas;

    ModuleSchema meeting;
    meeting.workModule = WorkModule::meeting;
    meeting.moduleTitle = QStringLiteral("会议");
    meeting.icon = QStringLiteral("desktop_windows");
    meeting.color = 0xFF0A84FF;
    // Two fields hold a date and time, but only "meetingAt" is marked as the date column.
    // "notifyAt" is an ordinary detail value, and dateField() passes over it.
    meeting.fields = {
        hinted(required(field("title", QStringLiteral("主题"), Type::text)), QStringLiteral("如：主任办公会")),
        field("sendTo", QStringLiteral("发送对象"), Type::text),
        field("receiver", QStringLiteral("接收方（参会人）"), Type::text),
        field("notifyAt", QStringLiteral("通知时间"), Type::datetime),
        dateColumn(field("meetingAt", QStringLiteral("会议时间"), Type::datetime)),
        hinted(field("place", QStringLiteral("地点"), Type::text), QStringLiteral("如：三楼会议室")),
        remark(),
    };
    // Here and in the schemas below, "title" and "remark" are not among the search keys.
    meeting.searchKeys = {QStringLiteral("sendTo"), QStringLiteral("receiver"), QStringLiteral("place")};
    // With no receiver and the place "三楼会议室" the summary is just the place, without a separator.
    meeting.summaryOf = [](const ModuleValues &d) {
        return joinNonEmpty({present(d, "receiver"), present(d, "place")});
    };
    schemas.append(meeting);

    ModuleSchema schedule;
    schedule.workModule = WorkModule::schedule;
    schedule.moduleTitle = QStringLiteral("日程");
    schedule.icon = QStringLiteral("event");
    schedule.color = 0xFF5856D6;
    schedule.fields = {
        hinted(required(field("title", QStringLiteral("事项标题"), Type::text)), QStringLiteral("如：列席党办例会")),
        dateColumn(field("date", QStringLiteral("日期"), Type::date)),
        field("person", QStringLiteral("人员"), Type::text),
        field("start", QStringLiteral("开始时间"), Type::time),
        field("end", QStringLiteral("结束时间"), Type::time),
        field("place", QStringLiteral("地点"), Type::text),
        remark(),
    };
    schedule.searchKeys = {QStringLiteral("person"), QStringLiteral("place")};
    schedule.summaryOf = [](const ModuleValues &d) {
        // The start has to be tested before the suffix is added: an empty start plus " 开始" would
        // no longer be empty, and joinNonEmpty would keep it. "09:00" becomes "09:00 开始".
        const QString start = valueOf(d, "start");
        return joinNonEmpty(
            {start.isEmpty() ? std::nullopt : std::optional(start + QStringLiteral(" 开始")), present(d, "place")});
    };
    // startBeforeEnd needs the keys "start" and "end", which only this schema and duty define. The
    // other schemas leave crossCheck empty, and calling an empty std::function throws, so test it
    // before the call.
    schedule.crossCheck = startBeforeEnd;
    schemas.append(schedule);

    ModuleSchema document;
    document.workModule = WorkModule::document;
    document.moduleTitle = QStringLiteral("文件收发");
    document.icon = QStringLiteral("description");
    document.color = 0xFF0A84FF;
    // "sendScope" and "receipt" exclude each other, as both depend on "direction". A new record
    // starts with "收文", so "receipt" exists and "sendScope" does not. The rules compare with the
    // option texts, so renaming an option of "direction" means changing the rules and the default
    // with it.
    document.fields = {
        hinted(required(field("title", QStringLiteral("标题"), Type::text)), QStringLiteral("如：转发省市督查通报")),
        hinted(field("no", QStringLiteral("编号"), Type::text), QStringLiteral("如：明电〔2026〕45号")),
        select("direction", QStringLiteral("收发类型"), {QStringLiteral("发文"), QStringLiteral("收文")},
               QStringLiteral("收文")),
        dateColumn(field("date", QStringLiteral("日期"), Type::date)),
        select("secret", QStringLiteral("密级"),
               {QStringLiteral("公开"), QStringLiteral("内部"), QStringLiteral("秘密"), QStringLiteral("机密"),
                QStringLiteral("绝密")}),
        field("sourceUnit", QStringLiteral("来源单位"), Type::text),
        select("docKind", QStringLiteral("文种"),
               {QStringLiteral("请示"), QStringLiteral("报告"), QStringLiteral("通知"), QStringLiteral("函"),
                QStringLiteral("批复"), QStringLiteral("纪要"), QStringLiteral("通报"), QStringLiteral("决定"),
                QStringLiteral("其他")}),
        hinted(field("category", QStringLiteral("一级类目"), Type::category), QStringLiteral("与任务类目一致")),
        field("handler", QStringLiteral("经办人"), Type::text),
        shownIf(field("sendScope", QStringLiteral("发送范围"), Type::text), "direction", QStringLiteral("发文")),
        shownIf(select("receipt", QStringLiteral("回执状态"),
                       {QStringLiteral("待回执"), QStringLiteral("已回执"), QStringLiteral("已办结")}),
                "direction", QStringLiteral("收文")),
        remark(),
    };
    document.searchKeys = {QStringLiteral("no"), QStringLiteral("sourceUnit"), QStringLiteral("handler"),
                           QStringLiteral("category")};
    // A filled record reads, for example, "明电〔2026〕45号 · 收文 · 内部".
    document.summaryOf = [](const ModuleValues &d) {
        return joinNonEmpty({present(d, "no"), present(d, "direction"), present(d, "secret")});
    };
    schemas.append(document);

    ModuleSchema trip;
    trip.workModule = WorkModule::trip;
    trip.moduleTitle = QStringLiteral("外出");
    trip.icon = QStringLiteral("place");
    trip.color = 0xFF30B15C;
    // Here and in seal the date column comes first and the title later, so the position of a field
    // does not tell which one is the title; look it up by key.
    trip.fields = {
        dateColumn(field("time", QStringLiteral("时间"), Type::datetime)),
        select("type", QStringLiteral("类型"),
               {QStringLiteral("外出调研"), QStringLiteral("考察学习"), QStringLiteral("公务差旅"),
                QStringLiteral("其他")},
               QStringLiteral("外出调研")),
        hinted(required(field("title", QStringLiteral("主题"), Type::text)), QStringLiteral("如：社工站建设调研")),
        field("place", QStringLiteral("地点"), Type::text),
        field("members", QStringLiteral("参与人员"), Type::text),
        wideField("summary", QStringLiteral("摘要")),
        select("useCar", QStringLiteral("用车"), {QStringLiteral("是"), QStringLiteral("否")}, QStringLiteral("否")),
        remark(),
    };
    trip.searchKeys = {QStringLiteral("place"), QStringLiteral("members")};
    trip.summaryOf = [](const ModuleValues &d) {
        // The stored "是" would mean nothing in a summary line, so it is turned into the word "用车".
        // "否" and a missing value add nothing.
        const bool car = valueOf(d, "useCar") == QStringLiteral("是");
        return joinNonEmpty(
            {present(d, "place"), present(d, "members"), car ? std::optional(QStringLiteral("用车")) : std::nullopt});
    };
    schemas.append(trip);

    ModuleSchema seal;
    seal.workModule = WorkModule::seal;
    seal.moduleTitle = QStringLiteral("用章");
    seal.icon = QStringLiteral("approval");
    seal.color = 0xFFFF453A;
    seal.fields = {
        dateColumn(field("time", QStringLiteral("时间"), Type::datetime)),
        required(field("user", QStringLiteral("用章人"), Type::text)),
        hinted(required(field("title", QStringLiteral("文件名称"), Type::text)), QStringLiteral("如：党建材料用章")),
        required(field("approver", QStringLiteral("审批人"), Type::text)),
        remark(),
    };
    seal.searchKeys = {QStringLiteral("user"), QStringLiteral("approver")};
    seal.summaryOf = [](const ModuleValues &d) {
        // As with the start time in schedule, the emptiness test comes before the prefix;
        // otherwise a record without an approver would show a bare "审批".
        const QString approver = valueOf(d, "approver");
        return joinNonEmpty({present(d, "user"),
                             approver.isEmpty() ? std::nullopt : std::optional(QStringLiteral("审批 ") + approver)});
    };
    schemas.append(seal);

    ModuleSchema supply;
    supply.workModule = WorkModule::supply;
    supply.moduleTitle = QStringLiteral("物资");
    supply.icon = QStringLiteral("inventory_2");
    supply.color = 0xFFFF9F0A;
    supply.fields = {
        hinted(required(field("title", QStringLiteral("名称"), Type::text)), QStringLiteral("如：口罩")),
        hinted(field("spec", QStringLiteral("规格"), Type::text), QStringLiteral("如：N95")),
        required(field("qty", QStringLiteral("数量"), Type::positiveInt)),
        select("kind", QStringLiteral("类型"), {QStringLiteral("入库"), QStringLiteral("领用")},
               QStringLiteral("入库")),
        dateColumn(field("time", QStringLiteral("经手时间"), Type::datetime)),
        field("handler", QStringLiteral("经手人"), Type::text),
        field("sourceUnit", QStringLiteral("来源单位"), Type::text),
        remark(),
    };
    supply.searchKeys = {QStringLiteral("spec"), QStringLiteral("handler"), QStringLiteral("sourceUnit")};
    supply.summaryOf = [](const ModuleValues &d) {
        const QString kind = valueOf(d, "kind");
        const QString qty = valueOf(d, "qty");
        // The part is left out only when both kind and quantity are empty. That has to be decided
        // here, because the joined text contains the "×" and joinNonEmpty would never find it
        // empty. "入库" and "20" give "入库 × 20".
        const std::optional<QString> quantity =
            kind.isEmpty() && qty.isEmpty() ? std::nullopt : std::optional(kind + QStringLiteral(" × ") + qty);
        return joinNonEmpty({present(d, "spec"), quantity, present(d, "sourceUnit")});
    };
    schemas.append(supply);

    ModuleSchema duty;
    duty.workModule = WorkModule::duty;
    duty.moduleTitle = QStringLiteral("值班");
    duty.icon = QStringLiteral("shield");
    duty.color = 0xFFAF52DE;
    duty.fields = {
        hinted(required(field("title", QStringLiteral("值班事项"), Type::text)), QStringLiteral("如：综合值班室带班")),
        dateColumn(field("date", QStringLiteral("日期"), Type::date)),
        field("person", QStringLiteral("带班人"), Type::text),
        field("start", QStringLiteral("开始时间"), Type::time),
        field("end", QStringLiteral("结束时间"), Type::time),
        hinted(field("place", QStringLiteral("地点"), Type::text), QStringLiteral("如：值班室")),
        remark(),
    };
    duty.searchKeys = {QStringLiteral("person"), QStringLiteral("place")};
    duty.summaryOf = [](const ModuleValues &d) { return joinNonEmpty({present(d, "person"), present(d, "place")}); };
    duty.crossCheck = startBeforeEnd;
    schemas.append(duty);

    return schemas;
}

}  // namespace

// Compares exact text: with "direction" at "收文", a field that asks for "发文" is not shown. Only the
// value under showIfKey counts, not whether that field is itself shown, so rules do not chain.
bool ModuleFieldDef::shownFor(const ModuleValues &values) const
{
    if (!showIfKey)
        return true;
    return values.value(*showIfKey) == showIfValue.value_or(QString());
}

// Each schema in the table marks exactly one field, so the fallback is not used for them. The
// fallback needs a non-empty field list. The reference points into this schema's list and is valid
// only while that list lives unchanged.
const ModuleFieldDef &ModuleSchema::dateField() const
{
    const auto found =
        std::find_if(fields.cbegin(), fields.cend(), [](const ModuleFieldDef &f) { return f.isDateColumn; });
    return found != fields.cend() ? *found : fields.first();
}

// A linear scan in form order; if a key occurred twice, the first field would win. The pointer
// leads into this schema's own list, so do not keep it beyond the schema.
const ModuleFieldDef *ModuleSchema::field(const QString &key) const
{
    for (const ModuleFieldDef &def : fields) {
        if (def.key == key)
            return &def;
    }
    return nullptr;
}

const QList<ModuleSchema> &ModuleSchemaTable::all() const
{
    // A function-local static is built once, on the first call, even when several threads arrive
    // together. Building it on demand also keeps it independent of the order in which other static
    // objects are initialised. References into the table stay valid while the program runs.
    static const QList<ModuleSchema> schemas = makeSchemas();
    return schemas;
}

const ModuleSchema &ModuleSchemaTable::operator[](WorkModule module) const
{
    // Searches by the stored module instead of using the enum value as an index, so the table
    // order need not follow the enum's.
    const QList<ModuleSchema> &schemas = all();
    for (const ModuleSchema &schema : schemas) {
        if (schema.workModule == module)
            return schema;
    }
    // Every WorkModule has a schema; this line only keeps the compiler content.
    return schemas.first();
}

int moduleFieldMaxLength(const ModuleFieldDef &field)
{
    // There is no default label, so a compiler that checks switches over enums can point out a new
    // field type that is not handled. The return after the switch covers values outside the enum.
    switch (field.fieldType) {
    case ModuleFieldType::text:
    case ModuleFieldType::category:
        return kModuleLineMaxLength;
    case ModuleFieldType::multiline:
        return kModuleNoteMaxLength;
    case ModuleFieldType::positiveInt:
        // The digit count of the largest quantity: 999999999 gives 9. This follows the constant
        // when it changes. It limits the length only; zero or non-digits are not ruled out here.
        return int(QString::number(kModuleQuantityMax).size());
    case ModuleFieldType::datetime:
    case ModuleFieldType::date:
    case ModuleFieldType::time:
    case ModuleFieldType::select:
        return kModulePickedMaxLength;
    }
    return kModuleLineMaxLength;
}

// Treats std::nullopt and an empty string alike: "A", nothing, "" and "B" give "A · B". If no part
// is left the result is empty. Text is not trimmed, so a part of spaces counts as present.
QString joinNonEmpty(const QList<std::optional<QString>> &parts)
{
    QStringList kept;
    for (const std::optional<QString> &part : parts) {
        if (part && !part->isEmpty())
            kept << *part;
    }
    return kept.join(QStringLiteral(" · "));
}
