#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "core/db/folder_tree.h"
#include "core/db/folders_table.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// The names, sizes, paths and due texts of the phone cabinet. Pure functions: nothing here
// reads the clock or the database.

// The type tile of a file: its short label ("PDF", "录音", "文件" ...) and its colour.
struct FmTypeVisual
{
    QString label;
    QColor colour;
};

// Whether a lower-case extension is one of the recording formats.
LEDRA_APP_EXPORT bool fmIsAudioExt(const QString &extension);
// The label of the lower-cased extension after the file name's last dot (none when that dot
// is its first or last character), and the colour of that extension.
LEDRA_APP_EXPORT FmTypeVisual fmTypeVisual(const QString &fileName);

// "1.5 MB" from 1048576 bytes on, "12 KB" from 1024 on, else "900 B".
LEDRA_APP_EXPORT QString fmStagingSizeLabel(qint64 bytes);

// The kind of a phone due badge, in the colours danger, warning, success and grey.
enum class PhoneDueKind { overdue, soon, done, ignored };

// The phone's due badge of a cabinet file: "超期 N 天", "今天到期", "剩 N 天", "已办结", "已忽略".
// (The desktop file manager has its own badge with other texts.)
struct PhoneDueBadge
{
    QString text;
    PhoneDueKind kind = PhoneDueKind::soon;

    bool operator==(const PhoneDueBadge &) const = default;
};

// None without a due date and for a due date more than 3 days ahead.
LEDRA_APP_EXPORT std::optional<PhoneDueBadge> phoneDueBadgeOf(const Attachment &file, const QDateTime &now);
// "超期 N 天" for a day N days before today, "今天到期", "剩 N 天" ahead.
LEDRA_APP_EXPORT QString phoneDueDaysText(const QDateTime &due, const QDateTime &now);
// "MM-DD".
LEDRA_APP_EXPORT QString fmtDueShort(const QDateTime &date);
// The name of the kind as QML reads it: "overdue", "soon", "done", "ignored".
LEDRA_APP_EXPORT QString phoneDueKindName(PhoneDueKind kind);
