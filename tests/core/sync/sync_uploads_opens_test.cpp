// An upload or an open is not an edit: an attachment's upload address and a file's open count
// and last open time never outrank an edit or a removal made elsewhere, and whichever version
// of the record wins, the address, the larger count and the later time are kept.
#include "sync_rule_devices.h"

#include "core/db/cabinet_dao.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kUploadsPassword = QStringLiteral("secret1");
const QString kUploadsAttachments = QStringLiteral("attachments_data");
const QString kUploadedAddress = QStringLiteral("/api/files/3f2a.docx");

// The ids of the records a case works on.
struct Ids
{
    qint64 task = 0;
    qint64 attachment = 0;
};

using Action = std::function<void(RestartableSyncDevice &, const Ids &)>;

void uploaded(RestartableSyncDevice &device, const Ids &ids)
{
    waitFor(device.dao().updateAttachmentRemoteUrl(ids.attachment, kUploadedAddress));
}

void opened(RestartableSyncDevice &device, const Ids &ids)
{
    waitFor(device.db().cabinetDao().recordOpen(ids.attachment));
}

void openedTwice(RestartableSyncDevice &device, const Ids &ids)
{
    opened(device, ids);
    opened(device, ids);
}

void renamed(RestartableSyncDevice &device, const Ids &ids)
{
    waitFor(device.dao().renameAttachment(ids.attachment, QStringLiteral("改名.docx")));
}

void removed(RestartableSyncDevice &device, const Ids &ids)
{
    waitFor(device.dao().deleteAttachment(ids.attachment));
}

void taskRemoved(RestartableSyncDevice &device, const Ids &ids)
{
    waitFor(device.dao().deleteTask(ids.task));
}

// One device's action at a moment (seconds after the start).
struct Step
{
    char device;  // 'A' or 'B'
    int atSecond;
    Action action;
};

// What every device and the service hold of the attachment in the end: nothing, or its name,
// address, open count and the moment of its last open (seconds after the start).
struct Held
{
    bool gone = false;
    QString name;
    QString address;
    int opens = 0;
    std::optional<int> lastOpenSecond;
};

Held gone()
{
    return {true, {}, {}, 0, std::nullopt};
}

Held kept(const QString &name, const QString &address, int opens = 0, std::optional<int> lastOpenSecond = {})
{
    return {false, name, address, opens, lastOpenSecond};
}

struct Case
{
    const char *what;
    // A cabinet file, or a file of a task.
    bool ofTask;
    // The first step goes up before the second is made; the second device has not pulled
    // the first step's change when it makes its own.
    Step first;
    std::optional<Step> second;
    Held held;
};

class SyncUploadsOpensTest : public ::testing::Test
{
protected:
    SyncUploadsOpensTest()
    {
        if (!service.start())
            throw std::runtime_error("the stand-in service could not listen");
    }

    QString account()
    {
        const QString user = QStringLiteral("clerk%1").arg(++accounts);
        service.seedAccount(user, kUploadsPassword);
        return user;
    }

    QDateTime at(int second) const { return start.addSecs(second); }

    // The attachment's record as the attachments document holds it, in the form "name | address |
    // opens | last open"; "gone" without a record.
    static QString shownOf(const std::optional<OrderedJson> &record)
    {
        if (!record)
            return QStringLiteral("gone");
        return QStringList{JsonText::textFormOf(*record, "name"), JsonText::textFormOf(*record, "remoteUrl"),
                           JsonText::textFormOf(*record, "opens"), JsonText::textFormOf(*record, "lastOpenAt")}
            .join(QStringLiteral(" | "));
    }

    static QString shownOn(RestartableSyncDevice &device, qint64 id)
    {
        const std::optional<Attachment> row = waitFor(device.dao().getAttachment(id));
        return shownOf(row ? std::optional<OrderedJson>(encodeAttachment(*row)) : std::nullopt);
    }

    QString shownOnService(const QString &user, qint64 id) const
    {
        const std::optional<OrderedJson> records =
            JsonText::parse(service.documents(user).value(kUploadsAttachments, QStringLiteral("[]")));
        if (records && records->is_array()) {
            for (const OrderedJson &record : *records) {
                if (JsonText::textFormOf(record, "id") == QString::number(id))
                    return shownOf(record);
            }
        }
        return shownOf(std::nullopt);
    }

    QString expected(const Held &held) const
    {
        if (held.gone)
            return shownOf(std::nullopt);
        return QStringList{held.name, held.address, QString::number(held.opens),
                           held.lastOpenSecond ? syncDateText(at(*held.lastOpenSecond)) : QString()}
            .join(QStringLiteral(" | "));
    }

    // A whole second, as the rows store their times.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 3'600);
    StandInService service;
    int accounts = 0;
};

TEST_F(SyncUploadsOpensTest, anUploadOrAnOpenNeverUndoesAnEditElsewhereAndIsKeptByEveryMerge)
{
    const QString name = QStringLiteral("纪要.docx");
    const Case cases[] = {
        {"uploaded on A after B removed the file", true, {'B', 60, removed}, Step{'A', 120, uploaded}, gone()},
        {"uploaded on A after B renamed the file",
         true,
         {'B', 60, renamed},
         Step{'A', 120, uploaded},
         kept(QStringLiteral("改名.docx"), kUploadedAddress)},
        {"uploaded on A after B removed its task", true, {'B', 60, taskRemoved}, Step{'A', 120, uploaded}, gone()},
        {"renamed on B from a copy pulled before A's upload",
         true,
         {'A', 10, uploaded},
         Step{'B', 60, renamed},
         kept(QStringLiteral("改名.docx"), kUploadedAddress)},
        {"a cabinet file opened on A", false, {'A', 30, openedTwice}, std::nullopt, kept(name, {}, 2, 30)},
        {"opened on A after B renamed it",
         false,
         {'B', 60, renamed},
         Step{'A', 90, opened},
         kept(QStringLiteral("改名.docx"), {}, 1, 90)},
        {"opened on A, then renamed on B from a copy pulled before",
         false,
         {'A', 30, opened},
         Step{'B', 60, renamed},
         kept(QStringLiteral("改名.docx"), {}, 1, 30)},
        {"opened twice on A and once, later, on B",
         false,
         {'A', 30, openedTwice},
         Step{'B', 60, opened},
         kept(name, {}, 2, 60)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString user = account();
        RestartableSyncDevice a(service, start);
        RestartableSyncDevice b(service, start);
        a.signIn(user, kUploadsPassword);
        b.signIn(user, kUploadsPassword);
        Ids ids;
        if (c.ofTask)
            ids.task = addTaskOn(a, QStringLiteral("带附件的任务"));
        ids.attachment =
            addAttachmentOn(a, name, c.ofTask ? std::optional<qint64>(ids.task) : std::nullopt, std::nullopt);
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));
        ASSERT_EQ(shownOn(b, ids.attachment), expected(kept(name, {})));

        auto deviceOf = [&](const Step &step) -> RestartableSyncDevice & { return step.device == 'A' ? a : b; };
        RestartableSyncDevice &first = deviceOf(c.first);
        first.clock.setNow(at(c.first.atSecond));
        c.first.action(first, ids);
        ASSERT_TRUE(first.settle());
        if (c.second) {
            // Made before its device takes the change signal of the first step.
            RestartableSyncDevice &second = deviceOf(*c.second);
            second.clock.setNow(at(c.second->atSecond));
            c.second->action(second, ids);
        }
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));

        RestartableSyncDevice fresh(service, start.addSecs(600));
        fresh.signIn(user, kUploadsPassword);
        ASSERT_TRUE(fresh.settle());
        const QString held = expected(c.held);
        EXPECT_EQ(shownOnService(user, ids.attachment), held) << "on the service";
        EXPECT_EQ(shownOn(a, ids.attachment), held) << "on A";
        EXPECT_EQ(shownOn(b, ids.attachment), held) << "on B";
        EXPECT_EQ(shownOn(fresh, ids.attachment), held) << "on a fresh device";
        EXPECT_EQ(a.phase(), SyncPhase::synced);
        EXPECT_EQ(b.phase(), SyncPhase::synced);
    }
}

// One device uploads or opens the file, the other renames it, and both push at the same
// moment: the later post is the rename, without the address or the open. The device that made
// them takes the newer rename with its own address or open carried onto it, which the service
// lacks: it sends them in the same pass before it says synced.
TEST_F(SyncUploadsOpensTest, anUploadOrAnOpenCarriedOntoANewerCopyAtPushesOfTheSameMomentGoesUp)
{
    const QString name = QStringLiteral("纪要.docx");
    const QString renamedName = QStringLiteral("改名.docx");
    struct SameMoment
    {
        const char *what;
        // The upload or open at second 30 on one device, the rename at second 60 on the other.
        char carrier;
        Action carried;
        Held held;
    };
    const SameMoment cases[] = {
        {"opened on A, renamed on B", 'A', opened, kept(renamedName, {}, 1, 30)},
        {"uploaded on B, renamed on A", 'B', uploaded, kept(renamedName, kUploadedAddress)},
    };
    for (const SameMoment &c : cases) {
        SCOPED_TRACE(c.what);
        const QString user = account();
        RestartableSyncDevice a(service, start);
        RestartableSyncDevice b(service, start);
        a.signIn(user, kUploadsPassword);
        b.signIn(user, kUploadsPassword);
        const Ids ids{0, addAttachmentOn(a, name, std::nullopt, std::nullopt)};
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));

        RestartableSyncDevice &carrier = c.carrier == 'A' ? a : b;
        RestartableSyncDevice &editor = c.carrier == 'A' ? b : a;
        carrier.clock.setNow(at(30));
        c.carried(carrier, ids);
        editor.clock.setNow(at(60));
        renamed(editor, ids);
        const QString attachments = kUploadsAttachments;
        for (RestartableSyncDevice *device : {&carrier, &editor}) {
            ASSERT_TRUE(spinUntil([&] { return device->engine().dirtyKeys().contains(attachments); }));
        }
        // The rename is read first and posted last, over the carrier's post.
        ASSERT_TRUE(pushAtTheSameMoment(editor, carrier));
        ASSERT_TRUE(bringToRest(service, user, {&a, &b}));

        RestartableSyncDevice fresh(service, start.addSecs(600));
        fresh.signIn(user, kUploadsPassword);
        ASSERT_TRUE(fresh.settle());
        const QString held = expected(c.held);
        EXPECT_EQ(shownOnService(user, ids.attachment), held) << "on the service";
        EXPECT_EQ(shownOn(a, ids.attachment), held) << "on A";
        EXPECT_EQ(shownOn(b, ids.attachment), held) << "on B";
        EXPECT_EQ(shownOn(fresh, ids.attachment), held) << "on a fresh device";
        EXPECT_EQ(a.phase(), SyncPhase::synced);
        EXPECT_EQ(b.phase(), SyncPhase::synced);
    }
}

}  // namespace
