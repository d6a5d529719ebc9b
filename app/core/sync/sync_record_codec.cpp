/*
 * Turns task, module and attachment rows into JSON with a fixed key order, and turns JSON objects
 * back into companions for the database. Tasks pass through one member visitor, so the value form
 * and the streamed text share their keys and order; module items and attachments are built as
 * values and joined by arrayText. The decoders check the required fields first, ending in an empty
 * result or an exception, and only then fill the other columns with values or fallbacks. No state
 * is kept between calls, and the current time comes in as an argument.
 */
#include "core/sync/sync_record_codec.h"

#include "core/db/shared_records.h"
#include "core/models/json_fields.h"
#include "core/models/sync_keys.h"
#include "core/platform/json_text.h"
#include "core/utils/iso_time.h"

#include <algorithm>

using JsonFields::member;

namespace {

OrderedJson text(const QString &value)
{
    return JsonText::string(value);
}

OrderedJson textOrNull(const std::optional<QString> &value)
{
    return value ? text(*value) : OrderedJson(nullptr);
}

OrderedJson intOrNull(const std::optional<qint64> &value)
{
    return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

QString arrayText(const std::vector<OrderedJson> &elements)
{
    // Starting from array() matters for an empty list: a default-constructed value is null, so the
    // document would read "null" instead of "[]".
    OrderedJson array = OrderedJson::array();
    for (const OrderedJson &element : elements)
        array.push_back(element);
    return JsonText::dump(array);
}

// The pointer test has to come first, because a missing member has no value to ask. Callers that
// must tell a missing key from a null one test the pointer themselves, as
// decodeAttachmentCompanion does.
bool isAbsentOrNull(const OrderedJson *value)
{
    return value == nullptr || value->is_null();
}

// The text form of a member, or the fallback when the member is absent or null.
QString textOr(const OrderedJson &object, const char *key, const QString &fallback)
{
    const OrderedJson *value = member(object, key);
    return isAbsentOrNull(value) ? fallback : JsonText::textForm(*value);
}

// A task or module `id` (and a task's `progress`): nothing when absent or null, the number
// truncated, a type error for anything else.
std::optional<qint64> strictInteger(const OrderedJson &object, const char *key)
{
    const OrderedJson *value = member(object, key);
    if (isAbsentOrNull(value))
        return std::nullopt;
    if (const auto number = JsonFields::truncatedInteger(*value))
        return number;
    // A string such as "12" ends here too, whereas asInt would read it as 12.
    throw SyncRecordTypeError(QString::fromLatin1(key));
}

// An id as read, refused when a JSON number does not carry it exactly.
std::optional<qint64> exactId(std::optional<qint64> id, const char *key)
{
    // No id passes through as no id, so the caller decides what that means: a rejected record for
    // "id", or simply no link for an attachment's "taskId" and "moduleId".
    if (id && !SharedRecords::isExactId(*id))
        throw SyncRecordIdRangeError(QString::fromLatin1(key), *id);
    return id;
}

// A number truncated, or a string holding an integer (sign allowed, blanks around ignored).
std::optional<qint64> asInt(const OrderedJson *value)
{
    if (value == nullptr)
        return std::nullopt;
    if (value->is_number())
        return JsonFields::truncatedInteger(*value);
    // Null, booleans, arrays and objects give nothing here; unlike strictInteger, this reader does
    // not throw a type error.
    if (!value->is_string())
        return std::nullopt;
    QString digits = QString::fromStdString(value->get<std::string>()).trimmed();
    if (digits.startsWith(QLatin1Char('+')))
        digits.remove(0, 1);
    bool ok = false;
    // " +42 " arrives here as "42". Text such as "4.5", an empty string or a number outside the
    // qint64 range leaves ok false and so gives nothing.
    const qint64 number = digits.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// A date that is present but unreadable takes the value of now as well, not only a missing one.
QDateTime dateOrNow(const OrderedJson &object, const char *key, const QDateTime &now)
{
    return parseSyncDate(member(object, key)).value_or(now);
}

// Shared by tasks and module items. Only a missing or null status gets the default here; what an
// unknown name becomes is up to the converter.
TaskStatus statusOf(const OrderedJson &object)
{
    return TaskStatusTextConverter::fromSql(textOr(object, "status", QStringLiteral("progress")));
}

// The fallback serves twice: its name stands in for a missing or null member, and its value
// replaces a name that enumFromName does not know. A field read this way therefore never rejects
// the record.
template<class E>
E enumOr(const OrderedJson &object, const char *key, E fallback)
{
    return enumFromName<E>(textOr(object, key, nameOf(fallback))).value_or(fallback);
}

// Blank text counts as no department: "  " gives nothing, and " A " gives "A".
std::optional<QString> departmentOf(const OrderedJson &object)
{
    const OrderedJson *value = member(object, "department");
    if (isAbsentOrNull(value))
        return std::nullopt;
    const QString trimmed = JsonText::textForm(*value).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace

SyncRecordTypeError::SyncRecordTypeError(const QString &field)
    : std::runtime_error("a record's " + field.toStdString() + " is not a number"), m_field(field)
{
}

// Because this derives from SyncRecordTypeError, a handler that treats the two differently must
// catch this type first, or the base clause takes it.
SyncRecordIdRangeError::SyncRecordIdRangeError(const QString &field, qint64 id) : SyncRecordTypeError(field), m_id(id)
{
}

QString syncDateText(const std::optional<QDateTime> &time)
{
    return time ? isoLocalText(IsoTime(*time)) : QString();
}

std::optional<QDateTime> parseSyncDate(const OrderedJson *value)
{
    if (const auto time = JsonFields::isoTime(value))
        return time->at;
    return std::nullopt;
}

namespace {

// A task's members in the order of its record, for both the value and the text writer: the
// visitor takes (key, qint64), (key, QString) or (key, std::optional<QString>) for text or null.
// With derivedAsProgress, an overdue status is given as in progress: a status that every
// device derives from the clock alone (see comparableTasksText).
template<class Visit>
void forEachTaskMember(const Task &task, Visit &&visit, bool derivedAsProgress = false)
{
    // The order of these calls is the key order of the record. Moving, adding or removing one
    // changes the text of every task even when no value changed, and documents are compared as
    // text.
    visit("id", task.id());
    visit("name", task.name());
    visit("category", task.category());
    visit("department", task.department());
    visit("source", nameOf(task.source()));
    visit("assignDate", syncDateText(task.assignDate()));
    visit("deadline", syncDateText(task.deadline()));
    visit("assigner", task.assigner());
    visit("partners", task.partners());
    visit("stages", task.stages());
    // A missing checklist is written as "", while a missing department is passed on as an optional
    // and written as null.
    visit("checklist", task.checklist().value_or(QString()));
    // Only the written name is replaced; the task keeps its own status.
    visit("status",
          nameOf(derivedAsProgress && task.status() == TaskStatus::overdue ? TaskStatus::progress : task.status()));
    visit("priority", nameOf(task.priority()));
    visit("remark", task.remark());
    visit("workSummary", task.workSummary());
    visit("progress", task.progress());
    visit("code", task.code());
    visit("createdAt", syncDateText(task.createdAt()));
    visit("updatedAt", syncDateText(task.updatedAt()));
    visit("completedAt", syncDateText(task.completedAt()));
    visit("deletedAt", syncDateText(task.deletedAt()));
}

// Assigning to a new key appends it to the ordered object, so the keys stay in the order of the
// visits. The writer only refers to the caller's object and must not outlive it.
struct TaskValueWriter
{
    OrderedJson &json;
    void operator()(const char *key, qint64 number) { json[key] = number; }
    void operator()(const char *key, const QString &value) { json[key] = text(value); }
    void operator()(const char *key, const std::optional<QString> &value) { json[key] = textOrNull(value); }
};

// Writes the compact text straight away, without building the values: a first pull reads
// tens of thousands of tasks back as one document.
struct TaskTextWriter
{
    std::string &out;
    bool first = true;
    // The comma goes before each key but the first, so the object never ends in one. Names are
    // copied without escaping and must therefore be plain literals free of quotes and backslashes.
    void key(const char *name)
    {
        out += first ? "\"" : ",\"";
        first = false;
        out += name;
        out += "\":";
    }
    void operator()(const char *name, qint64 number)
    {
        key(name);
        out += std::to_string(number);
    }
    void operator()(const char *name, const QString &value)
    {
        key(name);
        JsonText::appendString(out, value);
    }
    void operator()(const char *name, const std::optional<QString> &value)
    {
        // A present but empty string is still written as ""; only a missing value becomes null.
        if (value) {
            (*this)(name, *value);
        } else {
            key(name);
            out += "null";
        }
    }
};

}  // namespace

OrderedJson encodeTask(const Task &task)
{
    OrderedJson json = OrderedJson::object();
    forEachTaskMember(task, TaskValueWriter{json});
    return json;
}

// Adds exactly one object and no separator, so a caller that writes several tasks puts the commas
// between them itself.
void appendTaskText(std::string &out, const Task &task)
{
    out += '{';
    forEachTaskMember(task, TaskTextWriter{out});
    out += '}';
}

namespace {

QString tasksText(const std::vector<Task> &tasks, bool derivedAsProgress)
{
    std::string out;
    // The 512 bytes per task are only an estimate to avoid repeated growth, and the 2 covers the
    // brackets: 1000 tasks reserve 512002 bytes. Longer tasks just make the string grow.
    out.reserve(tasks.size() * 512 + 2);
    out += '[';
    for (const Task &task : tasks) {
        // The size is 1 while only the opening bracket is there, so the first task gets no comma
        // and each later one does.
        if (out.size() > 1)
            out += ',';
        out += '{';
        // Each task needs a new writer: a reused one would have first already cleared and put a
        // comma straight after the opening brace.
        forEachTaskMember(task, TaskTextWriter{out}, derivedAsProgress);
        out += '}';
    }
    out += ']';
    return QString::fromStdString(out);
}

}  // namespace

QString encodeTasks(const std::vector<Task> &tasks)
{
    return tasksText(tasks, false);
}

QString comparableTasksText(const std::vector<Task> &tasks)
{
    return tasksText(tasks, true);
}

OrderedJson encodeModuleItem(const ModuleItem &item)
{
    OrderedJson json = OrderedJson::object();
    // The order of these assignments is the key order of the record, so it has to stay fixed.
    json["id"] = item.id();
    json["module"] = text(nameOf(item.module()));
    json["title"] = text(item.title());
    json["date"] = text(syncDateText(item.date()));
    json["status"] = text(nameOf(item.status()));
    json["detail"] = text(item.detail());
    json["createdAt"] = text(syncDateText(item.createdAt()));
    json["updatedAt"] = text(syncDateText(item.updatedAt()));
    return json;
}

QMap<QString, QString> encodeModuleItems(const std::vector<ModuleItem> &items)
{
    // Records are appended to their group in input order and are not sorted by id, so the same
    // items given in another order produce a different text.
    QMap<QString, std::vector<OrderedJson>> grouped;
    for (const ModuleItem &item : items) {
        if (const auto key = moduleDocumentKey(item.module()))
            grouped[*key].push_back(encodeModuleItem(item));
    }
    QMap<QString, QString> documents;
    for (auto it = grouped.cbegin(); it != grouped.cend(); ++it)
        documents.insert(it.key(), arrayText(it.value()));
    return documents;
}

OrderedJson encodeAttachment(const Attachment &attachment)
{
    OrderedJson json = OrderedJson::object();
    json["id"] = attachment.id();
    json["taskId"] = intOrNull(attachment.taskId());
    // The row's moduleItemId travels under the key "moduleId", which decodeAttachmentCompanion
    // reads back; the two must change together.
    json["moduleId"] = intOrNull(attachment.moduleItemId());
    json["name"] = text(attachment.name());
    json["tags"] = text(attachment.tags());
    json["isImage"] = attachment.isImage();
    json["createdAt"] = text(syncDateText(attachment.createdAt()));
    json["updatedAt"] = text(syncDateText(attachment.updatedAt()));
    // A missing address is written as "", and the decoder turns "" back into nothing.
    json["remoteUrl"] = text(attachment.remoteUrl().value_or(QString()));
    json["folderId"] = textOrNull(attachment.folderId());
    json["dueDate"] = text(syncDateText(attachment.dueDate()));
    json["star"] = attachment.starFlag();
    json["red"] = attachment.redFlag();
    json["opens"] = attachment.opens();
    json["lastOpenAt"] = text(syncDateText(attachment.lastOpenAt()));
    json["done"] = attachment.doneFlag();
    json["ignored"] = attachment.ignoreFlag();
    json["dueSource"] = text(attachment.dueSource());
    return json;
}

QString encodeAttachments(const std::vector<Attachment> &attachments)
{
    // Sorting pointers avoids copying the rows and leaves the caller's vector in its own order.
    std::vector<const Attachment *> sorted;
    sorted.reserve(attachments.size());
    for (const Attachment &attachment : attachments)
        sorted.push_back(&attachment);
    // Attachments with equal ids keep their input order: ids 7, 3, 7 come out as 3, then the first
    // 7, then the second.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Attachment *a, const Attachment *b) { return a->id() < b->id(); });
    std::vector<OrderedJson> elements;
    elements.reserve(sorted.size());
    for (const Attachment *attachment : sorted)
        elements.push_back(encodeAttachment(*attachment));
    return arrayText(elements);
}

// The checks run in a fixed order: id, name, deadline, progress. A record without a name or a
// readable deadline is thus rejected quietly before a non-numeric progress could throw.
std::optional<TasksCompanion> decodeTaskCompanion(const OrderedJson &object, const QDateTime &now)
{
    const std::optional<qint64> id = exactId(strictInteger(object, "id"), "id");
    if (!id)
        return std::nullopt;
    const OrderedJson *name = member(object, "name");
    if (name == nullptr || !name->is_string())
        return std::nullopt;
    const std::optional<QDateTime> deadline = parseSyncDate(member(object, "deadline"));
    if (!deadline)
        return std::nullopt;
    // A missing or null progress counts as 0, and a fraction is cut off, so 42.9 becomes 42.
    const qint64 progress = strictInteger(object, "progress").value_or(0);

    TasksCompanion task;
    task.id = *id;
    task.name = JsonText::textForm(*name);
    task.category = textOr(object, "category", QStringLiteral("任务"));
    task.source = enumOr(object, "source", TaskSource::other);
    // A task without a readable assign date takes its deadline, not the current time, so the
    // assign date cannot fall after a deadline already past.
    task.assignDate = parseSyncDate(member(object, "assignDate")).value_or(*deadline);
    task.deadline = *deadline;
    task.assigner = textOr(object, "assigner", QString());
    // Partners and stages fall back to the text of an empty JSON array, unlike the plain text
    // fields, which fall back to "".
    task.partners = textOr(object, "partners", QStringLiteral("[]"));
    task.stages = textOr(object, "stages", QStringLiteral("[]"));
    task.checklist = textOr(object, "checklist", QString());
    task.status = statusOf(object);
    task.priority = enumOr(object, "priority", TaskPriority::mid);
    task.remark = textOr(object, "remark", QString());
    task.workSummary = textOr(object, "workSummary", QString());
    task.progress = progress;
    task.code = textOr(object, "code", QString());
    task.department = departmentOf(object);
    task.createdAt = dateOrNow(object, "createdAt", now);
    task.updatedAt = dateOrNow(object, "updatedAt", now);
    // These two dates have no fallback: filling in now would turn an open task into a completed or
    // deleted one.
    task.completedAt = parseSyncDate(member(object, "completedAt"));
    task.deletedAt = parseSyncDate(member(object, "deletedAt"));
    return task;
}

std::optional<ModuleItemsCompanion> decodeModuleItemCompanion(const OrderedJson &object, const QDateTime &now)
{
    const std::optional<qint64> id = exactId(strictInteger(object, "id"), "id");
    if (!id)
        return std::nullopt;
    // The module has no fallback, so an unknown name rejects the record.
    const auto module = enumFromName<WorkModule>(JsonText::textFormOf(object, "module"));
    if (!module)
        return std::nullopt;
    const OrderedJson *title = member(object, "title");
    if (title == nullptr || !title->is_string())
        return std::nullopt;
    const std::optional<QDateTime> date = parseSyncDate(member(object, "date"));
    if (!date)
        return std::nullopt;

    ModuleItemsCompanion item;
    item.id = *id;
    item.module = *module;
    item.title = JsonText::textForm(*title);
    item.date = *date;
    item.status = statusOf(object);
    item.detail = textOr(object, "detail", QStringLiteral("{}"));
    item.createdAt = dateOrNow(object, "createdAt", now);
    item.updatedAt = dateOrNow(object, "updatedAt", now);
    return item;
}

std::optional<AttachmentsCompanion> decodeAttachmentCompanion(const OrderedJson &object, const QDateTime &now)
{
    // An id given as the text "15" is accepted here. One that cannot be read rejects the record
    // without a type error, but one out of range still throws.
    const std::optional<qint64> id = exactId(asInt(member(object, "id")), "id");
    if (!id)
        return std::nullopt;
    const OrderedJson *name = member(object, "name");
    if (name == nullptr || !name->is_string())
        return std::nullopt;

    AttachmentsCompanion row;
    row.id = *id;
    // An unreadable link becomes no link and the attachment is kept, while a link out of range
    // throws and so refuses the whole record.
    row.taskId = exactId(asInt(member(object, "taskId")), "taskId");
    row.moduleItemId = exactId(asInt(member(object, "moduleId")), "moduleId");
    row.name = JsonText::textForm(*name);
    row.tags = textOr(object, "tags", QStringLiteral("[]"));
    row.isImage = JsonFields::isTrue(member(object, "isImage"));
    row.createdAt = dateOrNow(object, "createdAt", now);
    row.updatedAt = dateOrNow(object, "updatedAt", now);
    const OrderedJson *remoteUrl = member(object, "remoteUrl");
    // The string test must come before get_ref, which throws when the value has another type.
    row.remoteUrl = remoteUrl != nullptr && remoteUrl->is_string() && !remoteUrl->get_ref<const std::string &>().empty()
                        ? std::optional<QString>(JsonText::textForm(*remoteUrl))
                        : std::nullopt;
    row.path = QString();

    // A missing key leaves the column unset, whereas a key holding null, "" or a non-string sets
    // it to no folder.
    if (const OrderedJson *folder = member(object, "folderId")) {
        row.folderId = folder->is_string() && !folder->get_ref<const std::string &>().empty()
                           ? std::optional<QString>(JsonText::textForm(*folder))
                           : std::nullopt;
    }
    if (const OrderedJson *due = member(object, "dueDate"))
        row.dueDate = parseSyncDate(due);
    if (const OrderedJson *lastOpen = member(object, "lastOpenAt"))
        row.lastOpenAt = parseSyncDate(lastOpen);
    // A column is touched only when its key is there; any present value that isTrue does not
    // accept then sets it to false.
    const auto flag = [&object](const char *key, ColumnValue<bool> &column) {
        if (const OrderedJson *value = member(object, key))
            column = JsonFields::isTrue(value);
    };
    flag("star", row.starFlag);
    flag("red", row.redFlag);
    flag("done", row.doneFlag);
    flag("ignored", row.ignoreFlag);
    // A count that is present but unreadable is set to 0.
    if (const OrderedJson *opens = member(object, "opens"))
        row.opens = asInt(opens).value_or(0);
    if (const OrderedJson *dueSource = member(object, "dueSource"))
        row.dueSource = dueSource->is_string() ? JsonText::textForm(*dueSource) : QStringLiteral("manual");
    return row;
}
