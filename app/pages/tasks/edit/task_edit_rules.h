#pragma once

#include "app_export.h"

#include "core/devices/external_dropped_file.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The pure rules of the task edit sheet: default and quick deadlines, the form snapshot,
// the screening of dropped files and the texts of its toasts. "now" is passed in.

// Which date chip of the minimal form is marked.
enum class QuickDate { none = -1, today = 0, tomorrow = 1, dayAfter = 2, custom = 3 };

// Now plus 48 hours, at 23:59:59 of that day.
LEDRA_APP_EXPORT QDateTime defaultDeadlineForNewTask(const QDateTime &now);
// The day of now plus n days (n times 24 hours), at 23:59:59.
LEDRA_APP_EXPORT QDateTime quickDateDeadline(const QDateTime &now, int days);
// custom unless the moment is at 23:59:59 on today, tomorrow or the day after.
LEDRA_APP_EXPORT QuickDate quickDateOf(const QDateTime &deadline, const QDateTime &now);

// "1023 B", "1.5 KB", "20.0 MB".
LEDRA_APP_EXPORT QString formatAttachmentBytes(qint64 bytes);

// The values a snapshot compares.
struct TaskFormValues
{
    QString name;
    QString remark;
    QString category;
    std::optional<QString> department;
    QDateTime deadline;
    QString unitsJson;
    QString checklistJson;
    std::optional<QString> repeatRule;
    QStringList fieldTexts;  // in the order the inputs were made
};

// The values joined with U+0000.
LEDRA_APP_EXPORT QString taskFormSnapshot(const TaskFormValues &values);

// What one drop keeps and what its toast says.
struct DroppedBatch
{
    QList<ExternalDroppedFile> accepted;
    QString message;
    bool anyAccepted = false;
};

// The first five files, less refused types, files over 20 MiB and files in the system's trees
// (/proc, /sys, /dev); the message also counts the paths that could not be taken at all
// (folders, special or unreadable files).
LEDRA_APP_EXPORT DroppedBatch screenDroppedBatch(const QList<ExternalDroppedFile> &files, int unreadable = 0);

// The toast after a completed save.
LEDRA_APP_EXPORT QString taskSavedMessage(bool isEdit, const std::optional<QString> &ruleCategory, int photoCount,
                                          int fileCount, qint64 taskId);
