// A device whose time zone is not the one the account's documents are written in: the
// documents' times are wall-clock texts without an offset, so such a device would take every
// time of another device for another instant. It neither reads nor sends anything, says why,
// and syncs as soon as its zone agrees again.
#include "sync_device.h"

#include "core/sync/document_zone.h"
#include "support/local_zone.h"

#include <gtest/gtest.h>

namespace {

const QString kZoneUser = QStringLiteral("clerk");
const QString kZonePassword = QStringLiteral("secret1");
const QString kZoneTasks = QStringLiteral("work_tasks_data");

TasksCompanion zoneTask(const QString &name, const QDateTime &at)
{
    const QDateTime deadline(QDate(2026, 12, 31), QTime(23, 59, 59));
    TasksCompanion task = TasksCompanion::insert(name, TaskSource::oral, deadline.addDays(-3), deadline,
                                                 TaskStatus::progress, TaskPriority::mid);
    task.createdAt = at;
    task.updatedAt = at;
    return task;
}

TEST(SyncTimeZoneTest, aDeviceInAnotherTimeZoneTakesNothingInAndSendsNothingUntilItsZoneAgrees)
{
    StandInService service;
    ASSERT_TRUE(service.start());
    service.seedAccount(kZoneUser, kZonePassword);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3'600);
    SyncDevice beijing(service, start);
    SyncDevice travelling(service, start);
    beijing.signIn(kZoneUser, kZonePassword);
    const qint64 id = waitFor(beijing.dao().insertTask(zoneTask(QStringLiteral("北京的任务"), start)));
    ASSERT_TRUE(beijing.push(kZoneTasks));
    const QString document = service.documents(kZoneUser).value(kZoneTasks);

    {
        const ScopedLocalZone utc("UTC");
        travelling.signIn(kZoneUser, kZonePassword);
        ASSERT_TRUE(spinUntil([&] { return travelling.status.state().lastError.has_value(); }));
        EXPECT_EQ(travelling.status.state().lastError, DocumentZone::refusalAt(travelling.clock.now()));
        EXPECT_TRUE(travelling.status.state().lastError->contains(QStringLiteral("UTC+00:00")));
        EXPECT_NE(travelling.status.state().phase, SyncPhase::synced);
        EXPECT_TRUE(travelling.tasks().empty()) << "nothing was read in another zone's times";
        travelling.engine->pullThenPush();
        EXPECT_FALSE(travelling.engine->isBusy());
        EXPECT_EQ(service.documents(kZoneUser).value(kZoneTasks), document) << "nothing was sent";
    }

    // Back in the documents' zone, the next pass takes the record at its own time.
    waitFor(travelling.engine->pullThenPush());
    ASSERT_TRUE(travelling.settle());
    const std::optional<Task> pulled = travelling.task(id);
    ASSERT_TRUE(pulled.has_value());
    EXPECT_EQ(pulled->updatedAt(), beijing.task(id)->updatedAt());
    EXPECT_FALSE(travelling.status.state().lastError.has_value());
}

TEST(SyncTimeZoneTest, onlyTheDocumentsZoneSyncsWhateverTheDate)
{
    const struct
    {
        const char *zone;
        bool syncs;
    } cases[] = {
        {"Asia/Shanghai", true}, {"Asia/Hong_Kong", true}, {"Asia/Singapore", true},    {"UTC", false},
        {"Asia/Urumqi", false},  {"Asia/Tokyo", false},    {"America/New_York", false},
    };
    for (const auto &c : cases) {
        const ScopedLocalZone zone(c.zone);
        for (const QDate day : {QDate(2026, 1, 15), QDate(2026, 7, 15)}) {
            const QDateTime at = QDateTime(day, QTime(12, 0), Qt::UTC);
            EXPECT_EQ(!DocumentZone::refusalAt(at).has_value(), c.syncs)
                << c.zone << " on " << day.toString().toStdString();
        }
    }
}

}  // namespace
