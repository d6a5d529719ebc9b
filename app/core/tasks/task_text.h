#pragma once

#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"
#include "core/models/checklist_item.h"
#include "core/platform/clipboard.h"
#include "core/platform/share_sheet.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// A task as plain text: the numbered checklist rows that the report and the checklist card
// share, and the labelled report that the detail page copies and the share picker sends.

// The label of the checklist row at a zero-based index: "1.", "2.", ...
QString checklistOrdinal(qsizetype index);

// One line per item: the ordinal, "☑" (done) or "☐", and the item's text, separated by blanks
// ("2. ☑ 盖章").
QStringList numberedChecklistLines(const QList<ChecklistItem> &items);

// One custom field of a task as the report prints it: its label and its trimmed value, in
// the display order of the task's category.
using TaskFieldEntry = std::pair<QString, QString>;

// The report of one task, its lines joined by "\n": name, status, registration and deadline,
// code, custom fields, remark, checklist, attachments (only their names are used), notice list
// and work summary. Always uses the task's own columns, never its stages'. Never fails: an
// unreadable checklist or partners column prints its "无" line.
QString buildTaskPlainText(const Task &task, const std::vector<Attachment> &attachments,
                           const QList<TaskFieldEntry> &fieldEntries);

// How a report left the application: to the share sheet or a new mail (systemShared, and
// systemSharedFiles when files went with it), or, on a desktop without a mail program, only
// to the clipboard (copiedOnly) or to the clipboard with the files shown in the file manager
// (copiedFilesShown).
enum class TaskShareSend { systemShared, systemSharedFiles, copiedOnly, copiedFilesShown };

// Puts the text on the clipboard, then hands it to the share sheet, with the files when
// there are any, and says where it went. What the user does in the sheet is not reported; a
// failure of the sheet fails the future, after the text is already on the clipboard.
QFuture<TaskShareSend> sendTaskReport(Clipboard &clipboard, ShareSheet &shareSheet, const QList<ShareFile> &files,
                                      const QString &text);
