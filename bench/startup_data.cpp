#include "startup_data.h"

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/db/tasks_table.h"
#include "core/platform/preference_store.h"
#include "core/rules/work_categories.h"
#include "support/wait_for.h"

#include <QDir>

#include <array>

namespace {

// The sign-in kept in the preferences (see AuthController): a guest skips the login page.
const QString kGuestKey = QStringLiteral("auth_guest");

enum class When { overdue, today, thisWeek, later, done };

// One in twenty tasks at a time: 10 % overdue, 5 % today, 20 % this week, 50 % later and
// 15 % done. The first task is due today, so that a single task shows as a live row.
constexpr std::array<When, 20> kPattern{When::today,   When::later,    When::done,     When::thisWeek, When::later,
                                        When::overdue, When::later,    When::thisWeek, When::later,    When::done,
                                        When::later,   When::later,    When::thisWeek, When::overdue,  When::later,
                                        When::done,    When::thisWeek, When::later,    When::later,    When::later};

const std::array<const char16_t *, 10> kNames{u"起草第%1期工作简报",     u"参加季度安全生产会议（第%1次）",
                                              u"报送%1号收文的办理意见", u"整理%1批次报销单据",
                                              u"联系兄弟单位核对名单%1", u"预订第%1次外出考察的车辆",
                                              u"更新值班表（第%1周）",   u"领取办公用品第%1批",
                                              u"为第%1份合同用章登记",   u"回复群众来信第%1件"};

const std::array<const char16_t *, 4> kDepartments{u"办公室", u"综合科", u"财务科", u""};

TasksCompanion taskAt(int i, const QDateTime &now)
{
    const When when = kPattern[size_t(i % int(kPattern.size()))];
    const int spread = (i * 7919) % 1000;  // a fixed scatter in 0..999
    const QDate today = now.date();
    QDateTime deadline;
    switch (when) {
    case When::overdue:
        deadline = QDateTime(today.addDays(-1 - spread % 60), QTime(17, 0));
        break;
    case When::today:
        deadline = QDateTime(today, QTime(9 + spread % 9, (spread % 4) * 15));
        break;
    case When::thisWeek:
        deadline = QDateTime(today.addDays(1 + spread % 7), QTime(9 + spread % 9, 0));
        break;
    case When::later:
        deadline = QDateTime(today.addDays(8 + spread % 360), QTime(9 + spread % 9, 30));
        break;
    case When::done:
        deadline = QDateTime(today.addDays(-1 - spread % 720), QTime(16, 0));
        break;
    }
    const QDateTime assigned = deadline.addDays(-1 - spread % 14);
    const TaskStatus status = when == When::done      ? TaskStatus::done
                              : when == When::overdue ? TaskStatus::overdue
                                                      : TaskStatus::progress;
    const TaskPriority priority = spread % 10 == 0  ? TaskPriority::high
                                  : spread % 5 == 1 ? TaskPriority::low
                                                    : TaskPriority::mid;
    const auto source = static_cast<TaskSource>(spread % 5);
    TasksCompanion task = TasksCompanion::insert(QString::fromUtf16(kNames[size_t(i % int(kNames.size()))]).arg(i + 1),
                                                 source, assigned, deadline, status, priority);
    const QStringList &categories = builtinCategories();
    task.category = categories[spread % categories.size()];
    task.department = QString::fromUtf16(kDepartments[size_t(spread % int(kDepartments.size()))]);
    if (spread % 3 == 0)
        task.remark = QStringLiteral("备注：按领导批示办理，完成后回复。");
    task.createdAt = assigned;
    task.updatedAt = when == When::done ? deadline : assigned;
    if (when == When::done)
        task.completedAt = deadline.addSecs(-3600);
    return task;
}

}  // namespace

QString databaseFileOf(const QString &home)
{
    return home + QStringLiteral("/support/ledra.sqlite3");
}

void makeDataFolder(const QString &home, int tasks, const QDateTime &now)
{
    QDir().mkpath(home + QStringLiteral("/support"));
    QDir().mkpath(home + QStringLiteral("/documents"));
    QDir().mkpath(home + QStringLiteral("/temp"));
    {
        AppDatabase db(std::make_unique<DatabaseExecutor>(databaseFileOf(home)));
        waitFor(db.run([tasks, now](SqlConnection &c) {
            c.transaction([&] {
                for (int i = 0; i < tasks; ++i)
                    insertRow(c, taskAt(i, now));
            });
        }));
        waitFor(db.scanOverdue());
        waitFor(db.taskDao().ensureCategoriesBootstrap());
        waitFor(db.taskDao().ensureDocTemplatesBootstrap());
    }
    PreferenceStore prefs(home + QStringLiteral("/support/prefs.json"));
    prefs.setBool(kGuestKey, true);
}
