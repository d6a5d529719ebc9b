// Edits made within one whole second of each other (records keep whole seconds): an edit in
// the same second as the previous push of its record still goes up, and two devices' edits of
// one record in the same second end the same everywhere.
#include "sync_rule_devices.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kEditTimesUser = QStringLiteral("clerk");
const QString kEditTimesPassword = QStringLiteral("secret1");
const QString kEditTimesTasks = QStringLiteral("work_tasks_data");

class SyncEditTimesTest : public ::testing::Test
{
protected:
    SyncEditTimesTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
        service.seedAccount(kEditTimesUser, kEditTimesPassword);
    }

    // A field of the service's record of the task; nothing when the service has no such record.
    std::optional<QString> serviceField(qint64 id, const char *field) const
    {
        const std::optional<OrderedJson> records =
            JsonText::parse(service.documents(kEditTimesUser).value(kEditTimesTasks));
        if (!records || !records->is_array())
            return std::nullopt;
        for (const OrderedJson &record : *records) {
            if (JsonText::textFormOf(record, "id") == QString::number(id))
                return JsonText::textFormOf(record, field);
        }
        return std::nullopt;
    }

    // Waits until the device has noticed a change of its tasks, then pushes it.
    static bool pushTasks(RestartableSyncDevice &device)
    {
        return spinUntil([&] { return device.engine().dirtyKeys().contains(kEditTimesTasks); }) && device.settle();
    }

    // A whole second well after the start, and a moment inside it.
    QDateTime inSecond(int second, int millis) const
    {
        return QDateTime::fromMSecsSinceEpoch((start.toMSecsSinceEpoch() / 1000 + second) * 1000 + millis);
    }

    const QDateTime start = QDateTime::currentDateTime().addSecs(-3'600);
    StandInService service;
};

TEST_F(SyncEditTimesTest, anEditInTheSameSecondAsThePreviousPushOfItsTaskGoesUp)
{
    using Edit = std::function<QFuture<void>(TaskDao &, qint64)>;
    struct Case
    {
        const char *what;
        const char *field;
        Edit first;
        Edit second;
        QString shown;
    };
    const Case cases[] = {
        {"a rename corrected", "name",
         [](TaskDao &dao, qint64 id) { return dao.saveName(id, QStringLiteral("第一稿")); },
         [](TaskDao &dao, qint64 id) { return dao.saveName(id, QStringLiteral("第二稿")); }, QStringLiteral("第二稿")},
        {"办结 then 撤销", "status", [](TaskDao &dao, qint64 id) { return dao.updateStatus(id, TaskStatus::done); },
         [](TaskDao &dao, qint64 id) { return dao.updateStatus(id, TaskStatus::progress); },
         QStringLiteral("progress")},
        {"a remark corrected right after saving", "remark",
         [](TaskDao &dao, qint64 id) { return dao.saveRemark(id, QStringLiteral("备注有错子")); },
         [](TaskDao &dao, qint64 id) { return dao.saveRemark(id, QStringLiteral("备注有错字")); },
         QStringLiteral("备注有错字")},
    };
    RestartableSyncDevice device(service, start);
    device.signIn(kEditTimesUser, kEditTimesPassword);
    int second = 10;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = addTaskOn(device, QString::fromUtf8(c.what));
        ASSERT_TRUE(pushTasks(device));

        // Both edits within one whole second; the first is pushed in between.
        second += 10;
        device.clock.setNow(inSecond(second, 100));
        waitFor(c.first(device.dao(), id));
        ASSERT_TRUE(pushTasks(device));
        device.clock.setNow(inSecond(second, 700));
        waitFor(c.second(device.dao(), id));
        ASSERT_TRUE(spinUntil([&] { return device.engine().dirtyKeys().contains(kEditTimesTasks); }))
            << "the second edit is noticed";
        ASSERT_TRUE(device.settle());
        EXPECT_EQ(serviceField(id, c.field), c.shown);

        ASSERT_TRUE(device.restart());
        ASSERT_TRUE(device.settle());
        EXPECT_EQ(serviceField(id, c.field), c.shown) << "after a restart";
        EXPECT_EQ(JsonText::textFormOf(encodeTask(*waitFor(device.dao().getById(id))), c.field), c.shown)
            << "on the device";
    }
}

TEST_F(SyncEditTimesTest, twoDevicesRenamingOneTaskInTheSameSecondEndWithTheSameName)
{
    RestartableSyncDevice a(service, start);
    RestartableSyncDevice b(service, start);
    a.signIn(kEditTimesUser, kEditTimesPassword);
    b.signIn(kEditTimesUser, kEditTimesPassword);
    const qint64 id = addTaskOn(a, QStringLiteral("原名"));
    ASSERT_TRUE(pushTasks(a));
    ASSERT_TRUE(b.receiveSignal());
    ASSERT_TRUE(waitFor(b.dao().getById(id)).has_value());

    a.clock.setNow(inSecond(30, 200));
    b.clock.setNow(inSecond(30, 600));
    waitFor(a.dao().saveName(id, QStringLiteral("A 改的名")));
    waitFor(b.dao().saveName(id, QStringLiteral("B 改的名")));
    ASSERT_TRUE(pushTasks(a));
    ASSERT_TRUE(pushTasks(b));
    ASSERT_TRUE(bringToRest(service, kEditTimesUser, {&a, &b}));

    const QString onA = waitFor(a.dao().getById(id))->name();
    EXPECT_TRUE(onA == QStringLiteral("A 改的名") || onA == QStringLiteral("B 改的名")) << onA.toStdString();
    EXPECT_EQ(waitFor(b.dao().getById(id))->name(), onA);
    EXPECT_EQ(serviceField(id, "name"), onA);
}

}  // namespace
