/*
 * Filters tasks and cabinet files by a typed query and builds the second lines of their result
 * rows. Both filters trim and lower-case the query once, then test it as a substring against each
 * field, which is lower-cased on the spot. Tags are read from their stored JSON by one parser,
 * which serves the file filter and the file subtitle alike.
 */
#include "core/tasks/task_search.h"

#include "core/models/checklist_item.h"
#include "core/platform/json_text.h"
#include "core/utils/date_utils.h"

#include <algorithm>

namespace {

// Only the field is lower-cased here: the needle must come in lower case already, or a capital
// letter in it would never match.
bool holds(const QString &field, const QString &needle)
{
    return field.toLower().contains(needle);
}

bool taskMatches(const Task &task, const QString &needle)
{
    if (holds(task.name(), needle) || holds(task.remark(), needle) || holds(task.code(), needle)
        || holds(task.category(), needle))
        return true;
    // The checklist JSON is parsed only when none of the plain columns matched.
    const QList<ChecklistItem> items = ChecklistItem::listFromJson(task.checklist());
    return std::any_of(items.begin(), items.end(),
                       [&](const ChecklistItem &item) { return holds(item.text(), needle); });
}

}  // namespace

std::vector<Task> filterTasksByKeyword(const std::vector<Task> &tasks, const QString &query)
{
    std::vector<Task> sorted = tasks;
    // The stable sort leaves tasks with equal deadlines in the order they were given, and the
    // keyword filter below keeps this order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Task &a, const Task &b) { return a.deadline() < b.deadline(); });
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return sorted;
    std::vector<Task> found;
    std::copy_if(sorted.begin(), sorted.end(), std::back_inserter(found),
                 [&](const Task &task) { return taskMatches(task, needle); });
    return found;
}

QStringList parseAttachmentTags(const QString &tagsJson)
{
    QStringList tags;
    const std::optional<OrderedJson> parsed = JsonText::parse(tagsJson);
    if (!parsed || !parsed->is_array())
        return tags;
    // Each element in its text form: a text as it is, anything else as its JSON text (3 -> "3").
    for (const OrderedJson &entry : *parsed)
        tags.append(QString::fromStdString(entry.is_string() ? entry.get<std::string>() : entry.dump()));
    return tags;
}

std::vector<Attachment> filterCabinetFiles(const std::vector<Attachment> &attachments, const QString &query,
                                           const std::optional<QString> &tag)
{
    const QString needle = query.trimmed().toLower();
    std::vector<Attachment> found;
    for (const Attachment &file : attachments) {
        if (file.taskId())
            continue;
        const QStringList tags = parseAttachmentTags(file.tags());
        // The tag filter compares case and all, unlike the query: tag "Abc" skips a file tagged
        // "abc", while the query "Abc" finds it.
        if (tag && !tags.contains(*tag))
            continue;
        const bool matches =
            needle.isEmpty() || holds(file.name(), needle)
            || std::any_of(tags.begin(), tags.end(), [&](const QString &t) { return holds(t, needle); });
        if (matches)
            found.push_back(file);
    }
    return found;
}

QString searchTaskSubtitle(const Task &task, const QDateTime &now)
{
    QString line =
        task.status() == TaskStatus::done
            ? QStringLiteral("办结 ") + (task.completedAt() ? fmtMd(*task.completedAt()) : QStringLiteral("—"))
            : QStringLiteral("截止 ") + whenText(task.deadline(), now);
    // The remark is not trimmed, so one made of blanks still adds the separator.
    if (!task.remark().isEmpty())
        line += QStringLiteral(" · ") + task.remark();
    return line;
}

QString searchFileSubtitle(const Attachment &attachment)
{
    QString line = QStringLiteral("文件柜 · ") + fmtMd(attachment.createdAt());
    const QStringList tags = parseAttachmentTags(attachment.tags());
    if (!tags.isEmpty())
        line += QStringLiteral(" · ") + tags.join(QStringLiteral(" / "));
    return line;
}
