#pragma once

#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The search of the task list: live tasks by keyword, and the cabinet's files by name or
// tag, plus the texts of the result rows. Pure.

// The tasks sorted by deadline, earliest first; with a query that is not blank only those
// whose name, remark, code, category or one checklist item's text contains it, both sides
// lower-cased and the query trimmed. Other fields are not searched.
std::vector<Task> filterTasksByKeyword(const std::vector<Task> &tasks, const QString &query);

// The tags of an attachment: the texts of its JSON list; empty for anything else.
QStringList parseAttachmentTags(const QString &tagsJson);

// The cabinet's files (attachments of no task), in the given order, whose name or one of
// whose tags contains the trimmed, lower-cased query after lower-casing; with `tag` only
// the files carrying exactly that tag. A blank query keeps every such file.
std::vector<Attachment> filterCabinetFiles(const std::vector<Attachment> &attachments, const QString &query,
                                           const std::optional<QString> &tag = std::nullopt);

// The second line of a task row: "截止 " and the deadline text for an open task, "办结 "
// and the completion date (MM-dd, "—" without one) for a done one; then " · " and the
// remark when there is one.
QString searchTaskSubtitle(const Task &task, const QDateTime &now);
// The second line of a file row: "文件柜 · ", the creation date (MM-dd), then " · " and
// the tags joined with " / " when it has some.
QString searchFileSubtitle(const Attachment &attachment);
