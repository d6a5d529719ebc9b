// A meeting record and its attachment deleted on a device and brought back by a backup import:
// whatever the strategy, they then travel like any other record (a second device of the
// account gets them), and a later deletion takes them off both devices.
#include "sync_device.h"

#include "core/backup/backup_service.h"
#include "support/utf8_text.h"

#include <gtest/gtest.h>

namespace {

const QString kPassword = QStringLiteral("secret1");
const QString kMeetingsDocument = QStringLiteral("work_meetings_data");

class RestoredRecordsSyncTest : public ::testing::Test
{
protected:
    RestoredRecordsSyncTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
    }

    // What the device holds of the meeting and its attachment: "meeting", "attachment", both
    // or neither.
    static QStringList held(SyncDevice &device, qint64 meeting, qint64 attachment)
    {
        QStringList found;
        if (waitFor(device.dao().getModuleItem(meeting)))
            found << QStringLiteral("meeting");
        if (waitFor(device.dao().getAttachment(attachment)))
            found << QStringLiteral("attachment");
        return found;
    }

    const QDateTime start = QDateTime::currentDateTime().addSecs(-3'600);
    StandInService service;
};

TEST_F(RestoredRecordsSyncTest, aRecordAnImportBringsBackReachesTheOtherDeviceAndCanBeDeletedAgain)
{
    const QStringList both{QStringLiteral("meeting"), QStringLiteral("attachment")};
    int n = 0;
    for (ImportStrategy strategy : {ImportStrategy::merge, ImportStrategy::skipNew, ImportStrategy::overwrite}) {
        SCOPED_TRACE(labelOf(strategy).toStdString());
        const QString user = QStringLiteral("clerk%1").arg(++n);
        service.seedAccount(user, kPassword);
        SyncDevice a(service, start);
        BackupService backups(
            a.db, a.prefs, [] { return BackupAccountInfo(); },
            [&a] { return std::optional<QString>(a.home.filePath(QStringLiteral("attachments"))); });

        const qint64 meeting = waitFor(a.dao().insertModuleItem(
            ModuleItemsCompanion::insert(WorkModule::meeting, u8("周例会"), start, TaskStatus::progress)));
        AttachmentsCompanion minutes = AttachmentsCompanion::insert(u8("纪要.docx"), QString());
        minutes.moduleItemId = meeting;
        const qint64 attachment = waitFor(a.dao().insertAttachment(minutes));
        const QString archive = waitFor(backups.exportAll()).archivePath;

        a.clock.setNow(start.addSecs(60));
        waitFor(a.dao().deleteModuleItem(*waitFor(a.dao().getModuleItem(meeting))));
        ASSERT_EQ(waitFor(a.dao().pendingDeletes()).size(), 2u) << "the meeting and its attachment";
        a.clock.setNow(start.addSecs(120));
        waitFor(backups.apply(archive, strategy));
        EXPECT_TRUE(waitFor(a.dao().pendingDeletes()).empty());

        a.signIn(user, kPassword);
        SyncDevice b(service, start.addSecs(120));
        b.signIn(user, kPassword);
        EXPECT_EQ(held(a, meeting, attachment), both);
        EXPECT_EQ(held(b, meeting, attachment), both) << "the fresh device gets what the import brought back";
        waitFor(a.engine->pullThenPush());
        ASSERT_TRUE(a.settle());
        EXPECT_EQ(held(a, meeting, attachment), both) << "the next pull leaves them";

        a.clock.setNow(start.addSecs(180));
        waitFor(a.dao().deleteModuleItem(*waitFor(a.dao().getModuleItem(meeting))));
        ASSERT_TRUE(a.push(kMeetingsDocument));
        ASSERT_TRUE(b.receiveSignal());
        EXPECT_EQ(held(a, meeting, attachment), QStringList());
        EXPECT_EQ(held(b, meeting, attachment), QStringList()) << "deleted again, they go on both";
    }
}

}  // namespace
