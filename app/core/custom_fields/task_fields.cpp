/*
 * Offers the built-in fields of a category and converts the stored values of all tasks between
 * JSON text and ordered maps. The field table decides only which labels are offered and shown
 * first; values under other labels are stored and shown as well. Trimming happens when values are
 * cleaned for a save or listed for display, not in the decoder or encoder.
 */
#include "core/custom_fields/task_fields.h"

#include "core/platform/json_text.h"

namespace {

struct CategoryFields
{
    const char16_t *category;
    CategoryFieldSpec first;
    CategoryFieldSpec second;
};

CategoryFieldSpec field(const char16_t *label, CategoryFieldType type = CategoryFieldType::text)
{
    return CategoryFieldSpec{QString::fromUtf16(label), type};
}

const QList<CategoryFields> &fieldTable()
{
    // Each row has exactly two fields, and their order here is the order in which they are offered
    // and shown.
    static const QList<CategoryFields> table = {
        {u"会议", field(u"参会人员"), field(u"会议地点")},
        {u"外出", field(u"目的地"), field(u"同行人")},
        {u"用章", field(u"用印类型"), field(u"份数", CategoryFieldType::number)},
        {u"物资", field(u"物资名称"), field(u"数量", CategoryFieldType::number)},
        {u"公文", field(u"文号"), field(u"收文日期", CategoryFieldType::date)},
        {u"文件收发", field(u"文号"), field(u"来文单位")},
    };
    return table;
}

}  // namespace

QList<CategoryFieldSpec> taskFieldSpecsFor(const QString &category)
{
    const QString name = category.trimmed();
    if (name.isEmpty())
        return {};
    for (const CategoryFields &fields : fieldTable()) {
        if (name == QString::fromUtf16(fields.category))
            return {fields.first, fields.second};
    }
    return {};
}

QStringList taskFieldKeysFor(const QString &category)
{
    QStringList keys;
    for (const CategoryFieldSpec &field : taskFieldSpecsFor(category))
        keys << field.label;
    return keys;
}

QList<TaskFieldEntry> orderedTaskFieldEntries(const QString &category, const TaskFieldValues &values)
{
    QList<TaskFieldEntry> entries;
    if (values.isEmpty())
        return entries;
    const QStringList builtin = taskFieldKeysFor(category);
    // Example for 用章: stored 备注, 份数, 用印类型 comes out as 用印类型, 份数, 备注.
    for (const QString &label : builtin) {
        const QString value = values.value(label).trimmed();
        if (!value.isEmpty())
            entries.append({label, value});
    }
    for (const auto &[label, stored] : values) {
        const QString value = stored.trimmed();
        // Skips the labels handled above, so none appears twice. After a task changes category,
        // the values under its old labels still show up here.
        if (!builtin.contains(label) && !value.isEmpty())
            entries.append({label, value});
    }
    return entries;
}

TaskFieldValues cleanedTaskFieldValues(const TaskFieldValues &values)
{
    TaskFieldValues cleaned;
    for (const auto &[label, value] : values) {
        const QString trimmed = value.trimmed();
        if (!trimmed.isEmpty())
            cleaned.set(label, trimmed);
    }
    return cleaned;
}

TaskFieldsMap decodeTaskFieldsKv(const QString &text)
{
    // An exception part way discards what was read so far, so the caller gets the whole map or an
    // empty one.
    try {
        const std::optional<OrderedJson> tasks = JsonText::objectMemberOf(text, "tasks");
        if (!tasks)
            return {};
        TaskFieldsMap fields;
        for (const auto &[taskId, object] : tasks->items()) {
            if (!object.is_object())
                continue;
            TaskFieldValues values;
            for (const auto &[label, value] : object.items()) {
                const QString textValue = JsonText::textForm(value);
                // Trimmed only for the test; the value itself is kept as stored.
                if (!textValue.trimmed().isEmpty())
                    values.set(QString::fromStdString(label), textValue);
            }
            // A task such as {"12":{"份数":" "}} leaves no entry.
            if (!values.isEmpty())
                fields.set(QString::fromStdString(taskId), std::move(values));
        }
        return fields;
    } catch (...) {
        return {};
    }
}

QString encodeTaskFieldsKv(const TaskFieldsMap &fields)
{
    OrderedJson tasks = OrderedJson::object();
    for (const auto &[taskId, values] : fields) {
        OrderedJson object = OrderedJson::object();
        // Writes values as they are, blank ones too, so they have to be cleaned beforehand. Labels
        // and ids become UTF-8 here, which fromStdString reverses in the decoder.
        for (const auto &[label, value] : values)
            object[label.toStdString()] = JsonText::string(value);
        tasks[taskId.toStdString()] = std::move(object);
    }
    return JsonText::dumpMapDocument(1, "tasks", std::move(tasks));
}
