#pragma once

#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"
#include "support/utf8_text.h"

#include <QDateTime>
#include <QString>

// Task and attachment rows for the pure logic tests, built without a database: every
// column at a plain default, then the given fields on top (TasksCompanion{.id = 2, ...}).

// A local date-time from "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss" or with ".zzz" added.
inline QDateTime localAt(const char *text)
{
    const QString s = QString::fromLatin1(text);
    const char *format = s.size() == 16   ? "yyyy-MM-dd HH:mm"
                         : s.size() == 19 ? "yyyy-MM-dd HH:mm:ss"
                                          : "yyyy-MM-dd HH:mm:ss.zzz";
    return QDateTime::fromString(s, QString::fromLatin1(format));
}

inline Task taskRow(const TasksCompanion &fields)
{
    static const Task base = TasksTable::fromRow(SqlRow(TasksTable::schema().columnNames(), {qint64(1),
                                                                                             QStringLiteral("任务"),
                                                                                             QStringLiteral("任务"),
                                                                                             QStringLiteral("oral"),
                                                                                             qint64(0),
                                                                                             qint64(0),
                                                                                             QString(),
                                                                                             QStringLiteral("[]"),
                                                                                             QStringLiteral("[]"),
                                                                                             nullptr,
                                                                                             QStringLiteral("progress"),
                                                                                             QStringLiteral("mid"),
                                                                                             QString(),
                                                                                             QString(),
                                                                                             qint64(0),
                                                                                             QString(),
                                                                                             nullptr,
                                                                                             nullptr,
                                                                                             qint64(0),
                                                                                             qint64(0),
                                                                                             nullptr,
                                                                                             nullptr,
                                                                                             nullptr}));
    return base.copyWith(fields);
}

inline Attachment attachmentRow(const AttachmentsCompanion &fields)
{
    static const Attachment base = AttachmentsTable::fromRow(
        SqlRow(AttachmentsTable::schema().columnNames(),
               {qint64(1), nullptr, QStringLiteral("file.pdf"), QStringLiteral("/tmp/file.pdf"), QStringLiteral("[]"),
                qint64(0), qint64(0), nullptr, qint64(0), nullptr, nullptr, nullptr, qint64(0), qint64(0), qint64(0),
                nullptr, qint64(0), qint64(0), QStringLiteral("manual")}));
    return base.copyWith(fields);
}
