// Task edits of a device that is killed (SIGKILL) soon after committing them: the next start
// pushes them before it says "已同步". The device runs as a child process (sync_kill_device)
// against the stand-in service of this test, one data folder through every run.
#include "core/platform/json_text.h"
#include "support/stand_in_service.h"
#include "support/wait_for.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kKillUser = QStringLiteral("clerk");
const QString kKillPassword = QStringLiteral("secret1");
// Enough tasks that reading and encoding them all takes the engine a while.
constexpr int kKillTaskCount = 1000;

struct DeviceRun
{
    bool finished = false;
    bool killed = false;
    int exitCode = -1;
    QString out;
    QString err;
};

class SyncAfterKillTest : public ::testing::TestWithParam<std::tuple<const char *, const char *>>
{
protected:
    SyncAfterKillTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
        service.seedAccount(kKillUser, kKillPassword);
    }

    // Runs the device program on this test's folder; the event loop runs meanwhile, so the
    // stand-in service answers it.
    DeviceRun runDevice(const QStringList &command)
    {
        QProcess process;
        process.start(QStringLiteral(SYNC_KILL_DEVICE_PATH),
                      QStringList{folder.path(), service.origin(), kKillUser, kKillPassword} + command);
        DeviceRun run;
        run.finished = process.waitForStarted()
                       && spinUntil([&] { return process.state() == QProcess::NotRunning; }, 120'000);
        if (!run.finished) {
            process.kill();
            process.waitForFinished();
        }
        run.killed = process.exitStatus() == QProcess::CrashExit;
        run.exitCode = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // The text of a document the service holds.
    QString serviceDocument(const char *key) const
    {
        return service.documents(kKillUser).value(QString::fromLatin1(key));
    }

    // The names of the tasks the service holds.
    QStringList serviceTaskNames() const
    {
        QStringList names;
        const std::optional<OrderedJson> tasks = JsonText::parse(serviceDocument("work_tasks_data"));
        if (!tasks || !tasks->is_array())
            return names;
        for (const OrderedJson &task : *tasks)
            names << JsonText::textFormOf(task, "name");
        return names;
    }

    // Whether the service holds the change the device made.
    bool serviceHoldsTheChange(const QString &what) const
    {
        if (what == QLatin1String("departments"))
            return serviceDocument("departments").contains(QStringLiteral("新部门"));
        if (what == QLatin1String("stages"))
            return serviceDocument("task_stages").contains(QStringLiteral("新阶段"));
        return serviceTaskNames().filter(QRegularExpression(QStringLiteral("^改 "))).size() == 3;
    }

    StandInService service;
    QTemporaryDir folder;
};

TEST_P(SyncAfterKillTest, aChangeCommittedBeforeAKillReachesTheServiceOnTheNextStartBeforeItSaysSynced)
{
    const QString what = QString::fromLatin1(std::get<0>(GetParam()));
    const DeviceRun seeded = runDevice({QStringLiteral("seed"), QString::number(kKillTaskCount)});
    ASSERT_TRUE(seeded.finished && !seeded.killed && seeded.exitCode == 0) << seeded.err.toStdString();
    ASSERT_EQ(serviceTaskNames().size(), kKillTaskCount);
    ASSERT_TRUE(serviceDocument("task_stages").contains(QStringLiteral("阶段一")));
    ASSERT_FALSE(serviceHoldsTheChange(what));

    const DeviceRun edited = runDevice({QStringLiteral("edit"), what, QString::fromLatin1(std::get<1>(GetParam()))});
    ASSERT_TRUE(edited.finished) << edited.err.toStdString();
    ASSERT_TRUE(edited.killed) << edited.out.toStdString() << edited.err.toStdString();

    const DeviceRun restarted = runDevice({QStringLiteral("sync")});
    ASSERT_TRUE(restarted.finished && !restarted.killed && restarted.exitCode == 0) << restarted.err.toStdString();
    EXPECT_TRUE(restarted.out.startsWith(QStringLiteral("已同步"))) << restarted.out.toStdString();
    // The device ended at its first synced status: the service held the change by then.
    EXPECT_TRUE(serviceHoldsTheChange(what));
    EXPECT_EQ(serviceTaskNames().size(), kKillTaskCount);
}

INSTANTIATE_TEST_SUITE_P(
    KillPoints, SyncAfterKillTest,
    ::testing::Combine(::testing::Values("tasks", "departments", "stages"),
                       ::testing::Values("committed", "noticed", "pushing", "later:200")),
    [](const ::testing::TestParamInfo<std::tuple<const char *, const char *>> &info) {
        QString name = QString::fromLatin1(std::get<0>(info.param)) + u'_' + QString::fromLatin1(std::get<1>(info.param));
        name.replace(u':', u'_');
        return name.toStdString();
    });

}  // namespace
