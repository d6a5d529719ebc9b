// Devices of one account that each run as a child process (sync_kill_device) against the
// stand-in service of this test and start again from their data folders. Edits of a device
// that is killed (SIGKILL) soon after committing them: the next start pushes them before it
// says "已同步". A device started again takes what another device changed meanwhile before it
// says "已同步", and its own next edit goes up on top of it.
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

    // Runs the device program on a data folder (this test's own unless given); the event loop
    // runs meanwhile, so the stand-in service answers it.
    DeviceRun runDevice(const QStringList &command, const QString &dataFolder = {})
    {
        QProcess process;
        process.start(
            QStringLiteral(SYNC_KILL_DEVICE_PATH),
            QStringList{dataFolder.isEmpty() ? folder.path() : dataFolder, service.origin(), kKillUser, kKillPassword}
                + command);
        DeviceRun run;
        run.finished =
            process.waitForStarted() && spinUntil([&] { return process.state() == QProcess::NotRunning; }, 120'000);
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
        if (what == QLatin1String("categories"))
            return serviceDocument("work_categories").contains(QStringLiteral("新类别"));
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

class SyncRestartTest : public SyncAfterKillTest
{
protected:
    // Runs the device program to its end on a data folder, or fails the test.
    QString runToEnd(const QStringList &command, const QString &dataFolder)
    {
        const DeviceRun run = runDevice(command, dataFolder);
        EXPECT_TRUE(run.finished && !run.killed && run.exitCode == 0)
            << command.join(u' ').toStdString() << ": " << run.err.toStdString();
        return run.out;
    }

    // The lines "task|...", "record|..." and "attachment|..." a showing device printed.
    static QStringList shown(const QString &out)
    {
        QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString &line) { return !line.contains(u'|'); });
        return lines;
    }

    // What a showing device prints of a first task with that name and remark, a first
    // meeting record with that title and detail and a first attachment with that name and
    // tags.
    static QStringList rows(const QString &name, const QString &remark, const QString &detail, const QString &tags)
    {
        return {QStringLiteral("task|%1|%2").arg(name, remark), QStringLiteral("record|%1|%2").arg(name, detail),
                QStringLiteral("attachment|%1|%2").arg(name, tags)};
    }

    QTemporaryDir other;
    QTemporaryDir fresh;
};

TEST_F(SyncRestartTest, aRestartedDeviceHoldsTheOtherDevicesEditsAtItsFirstSyncedAndEditsOnTopOfThem)
{
    // Device A holds 20 tasks, meeting records and attachments; device B renames the first of
    // each, and the renames reach the service.
    runToEnd({QStringLiteral("records"), QStringLiteral("20")}, folder.path());
    const QString renamed = QStringLiteral("B 改的名");
    runToEnd({QStringLiteral("rename"), renamed}, other.path());

    // A starts again: at its first "已同步" its rows hold B's names; the remark it writes then
    // goes up on top of them.
    const QString remark = QStringLiteral("A 的备注");
    const QString atSynced = runToEnd({QStringLiteral("remark"), remark}, folder.path());
    EXPECT_EQ(shown(atSynced), rows(renamed, QString(), QStringLiteral("{}"), QStringLiteral("[]")));

    // A device new to the account reads B's names with A's remarks.
    const QString read = runToEnd({QStringLiteral("show")}, fresh.path());
    EXPECT_EQ(shown(read), rows(renamed, remark, QStringLiteral(R"({"remark":"%1"})").arg(remark),
                                QStringLiteral(R"(["%1"])").arg(remark)));
}

INSTANTIATE_TEST_SUITE_P(KillPoints, SyncAfterKillTest,
                         ::testing::Combine(::testing::Values("tasks", "departments", "categories", "stages"),
                                            ::testing::Values("committed", "noticed", "pushing", "later:200")),
                         [](const ::testing::TestParamInfo<std::tuple<const char *, const char *>> &info) {
                             QString name = QString::fromLatin1(std::get<0>(info.param)) + u'_'
                                            + QString::fromLatin1(std::get<1>(info.param));
                             name.replace(u':', u'_');
                             return name.toStdString();
                         });

}  // namespace
