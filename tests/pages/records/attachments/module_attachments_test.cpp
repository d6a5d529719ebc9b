// The attachments card of a work-module record and the staged site photos of an edit form,
// over a real container and database: what each add writes and says, deleting with the file,
// and staged files that are deleted whenever they are not saved.
#include "core/db/attachment_file.h"
#include "design_system/app_toast.h"
#include "pages/records/attachments/module_attachments_section_state.h"
#include "design_system/outdoor_photo_section_state.h"
#include "providers/container_fixture.h"
#include "providers/outdoor_photo_staging.h"
#include "support/fake_device_services.h"

#include <QDir>
#include <QFile>
#include <QPromise>

#include <gtest/gtest.h>

namespace {

// A file dialog whose next answer the test gives later.
class HeldFilePicker final : public FileOpenPicker
{
public:
    QFuture<std::optional<PickedFile>> pickFile(PickKind) override
    {
        ++calls;
        pending = std::make_shared<QPromise<std::optional<PickedFile>>>();
        pending->start();
        return pending->future();
    }
    void answer(std::optional<PickedFile> file)
    {
        pending->addResult(std::move(file));
        pending->finish();
    }

    int calls = 0;
    std::shared_ptr<QPromise<std::optional<PickedFile>>> pending;
};

class ModuleAttachmentsTest : public ::testing::Test, public ContainerHome
{
protected:
    static inline const QDateTime kNow{QDate(2026, 3, 4), QTime(10, 0)};

    ModuleAttachmentsTest() : ContainerHome(kNow)
    {
        makeContainer();
        toast.setHostWidth(400);
        toast.useTimers(toastTimers);
    }

    qint64 addRecord(WorkModule module, const QString &title)
    {
        return waitFor(
            db.taskDao().insertModuleItem(ModuleItemsCompanion::insert(module, title, kNow, TaskStatus::progress)));
    }

    std::unique_ptr<ModuleAttachmentsSectionState> card(qint64 recordId, WorkModule module)
    {
        auto state = std::make_unique<ModuleAttachmentsSectionState>();
        state->setToast(&toast);
        state->setModule(module);
        state->setModuleItemId(recordId);
        state->useCamera(camera);
        state->useFiles(files);
        state->attach(*container);
        EXPECT_TRUE(spinUntil([&] { return !container->records().moduleAttachmentsProvider(recordId)->isLoading(); }));
        return state;
    }

    std::vector<Attachment> attachmentsOf(qint64 recordId)
    {
        std::vector<Attachment> rows;
        for (const Attachment &row : waitFor(db.taskDao().getAllAttachments())) {
            if (row.moduleItemId() == recordId)
                rows.push_back(row);
        }
        return rows;
    }

    QStringList toasts() { return toast.cards()->heldMessages() + toast.cards()->leavingMessages(); }

    int tombstones(qint64 id)
    {
        int count = 0;
        for (const DeletedRecord &record : waitFor(db.taskDao().pendingDeletes()))
            count += record.kind() == QLatin1String("attachment") && record.remoteId() == id ? 1 : 0;
        return count;
    }

    ManualTimerSource toastTimers;
    AppToast toast;
    FakeImagePicker camera;
    FakeFileOpenPicker files;
};

// ---- The record's attachments card ----

TEST_F(ModuleAttachmentsTest, eachModuleHasItsTitleAndEmptyHint)
{
    struct Case
    {
        WorkModule module;
        QString title;
        QString hint;
        bool trip;
        bool meeting;
    };
    const QList<Case> cases{
        {WorkModule::trip, QStringLiteral("现场照片与附件"),
         QStringLiteral("暂无现场照片 · 点上方「现场拍照」或拍文件留档"), true, false},
        {WorkModule::meeting, QStringLiteral("附件"), QStringLiteral("暂无附件 · 拍照或导入文件挂到这条记录"), false,
         true},
        {WorkModule::seal, QStringLiteral("附件"), QStringLiteral("暂无附件 · 拍照或导入文件挂到这条记录"), false,
         false},
    };
    for (const Case &c : cases) {
        auto state = card(addRecord(c.module, QStringLiteral("r")), c.module);
        EXPECT_EQ(state->title(), c.title);
        EXPECT_EQ(state->emptyHint(), c.hint);
        EXPECT_EQ(state->trip(), c.trip);
        EXPECT_EQ(state->meeting(), c.meeting);
        EXPECT_EQ(state->countText(), QStringLiteral("  0 份"));
    }
}

TEST_F(ModuleAttachmentsTest, theToastAfterAnAddNamesWhereTheFileWent)
{
    struct Case
    {
        bool trip;
        QString source;
        QString text;
    };
    const QList<Case> cases{
        {true, QStringLiteral("camera"), QStringLiteral("已存文件柜 · 已归集知识库")},
        {true, QStringLiteral("gallery"), QStringLiteral("已存文件柜 · 已归集知识库")},
        {true, QStringLiteral("file"), QStringLiteral("已添加附件（文件）")},
        {false, QStringLiteral("camera"), QStringLiteral("已添加附件（拍照）")},
        {false, QStringLiteral("gallery"), QStringLiteral("已添加附件（相册）")},
        {false, QStringLiteral("file"), QStringLiteral("已添加附件（文件）")},
        {false, QStringLiteral("scanner"), QStringLiteral("已添加附件（文件）")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ModuleAttachmentsSectionState::addedToastText(c.trip, c.source), c.text) << c.source.toStdString();
}

TEST_F(ModuleAttachmentsTest, aSitePhotoAndAFileBecomeTheTripRecordsAttachments)
{
    const qint64 record = addRecord(WorkModule::trip, QStringLiteral("走访"));
    const qint64 other = addRecord(WorkModule::trip, QStringLiteral("另一条"));
    auto state = card(record, WorkModule::trip);

    files.next = PickedFile{QStringLiteral("现场.jpg"), QByteArray("jpg")};
    state->pick(QStringLiteral("gallery"));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("已存文件柜 · 已归集知识库")); }));
    files.next = PickedFile{QStringLiteral("行程单.pdf"), QByteArray("pdf")};
    state->pick(QStringLiteral("file"));
    ASSERT_TRUE(spinUntil([&] { return toasts().contains(QStringLiteral("已添加附件（文件）")); }));
    ASSERT_TRUE(spinUntil([&] { return state->count() == 2; }));
    EXPECT_EQ(state->countText(), QStringLiteral("  2 份"));

    const std::vector<Attachment> rows = attachmentsOf(record);
    ASSERT_EQ(rows.size(), 2u);
    // Newest first.
    EXPECT_EQ(state->tiles()->tiles()[0].name, QStringLiteral("行程单.pdf"));
    for (const Attachment &row : rows) {
        EXPECT_EQ(row.moduleItemId(), record);
        EXPECT_FALSE(row.taskId().has_value());
        EXPECT_TRUE(QFile::exists(row.path()));
    }
    EXPECT_TRUE(state->tiles()->tiles()[1].isImage);
    EXPECT_FALSE(state->tiles()->tiles()[1].thumbUrl.isEmpty());
    EXPECT_TRUE(attachmentsOf(other).empty());
}

TEST_F(ModuleAttachmentsTest, aCancelledPickIsSilentAndAFailedOneSaysWhy)
{
    const qint64 record = addRecord(WorkModule::document, QStringLiteral("来文"));
    auto state = card(record, WorkModule::document);
    files.next.reset();
    state->pick(QStringLiteral("file"));
    camera.hasCamera = false;
    state->pick(QStringLiteral("camera"));
    ASSERT_TRUE(spinUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("添加失败：此设备没有可用的相机")});
    EXPECT_TRUE(attachmentsOf(record).empty());
}

TEST_F(ModuleAttachmentsTest, deletingRemovesTheRowAndItsFileAndAGoneFileIsIgnored)
{
    const qint64 record = addRecord(WorkModule::meeting, QStringLiteral("例会"));
    auto state = card(record, WorkModule::meeting);
    files.next = PickedFile{QStringLiteral("纪要.docx"), QByteArray("doc")};
    state->pick(QStringLiteral("file"));
    files.next = PickedFile{QStringLiteral("签到.png"), QByteArray("png")};
    state->pick(QStringLiteral("file"));
    ASSERT_TRUE(spinUntil([&] { return state->count() == 2; }));

    const std::vector<Attachment> rows = attachmentsOf(record);
    const Attachment &doc = rows[0].name() == QStringLiteral("纪要.docx") ? rows[0] : rows[1];
    const Attachment &png = rows[0].name() == QStringLiteral("纪要.docx") ? rows[1] : rows[0];
    EXPECT_EQ(state->deletePrompt(double(doc.id())), QStringLiteral("删除「纪要.docx」？文件本体将一并移除。"));
    state->deleteAttachment(double(doc.id()));
    ASSERT_TRUE(spinUntil([&] { return state->count() == 1; }));
    EXPECT_FALSE(QFile::exists(doc.path()));
    EXPECT_EQ(tombstones(doc.id()), 1);

    ASSERT_TRUE(QFile::remove(png.path()));
    state->deleteAttachment(double(png.id()));
    ASSERT_TRUE(spinUntil([&] { return state->count() == 0; }));
    EXPECT_EQ(tombstones(png.id()), 1);
    const QStringList shown = toasts();
    EXPECT_FALSE(std::any_of(shown.begin(), shown.end(),
                             [](const QString &text) { return text.startsWith(QStringLiteral("删除失败")); }));
}

TEST_F(ModuleAttachmentsTest, theCardFollowsRowsWrittenElsewhere)
{
    const qint64 record = addRecord(WorkModule::supply, QStringLiteral("领用"));
    auto state = card(record, WorkModule::supply);
    AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("清单.xlsx"), QString());
    row.moduleItemId = record;
    const qint64 id = waitFor(db.taskDao().insertAttachment(row));
    ASSERT_TRUE(spinUntil([&] { return state->count() == 1; }));
    EXPECT_EQ(state->tiles()->tiles()[0].id, id);
    EXPECT_TRUE(state->tiles()->tiles()[0].thumbUrl.isEmpty());
}

// ---- The site-photo button ----

TEST_F(ModuleAttachmentsTest, theGalleryButtonNeedsTheEntryAndTheSectionToAllowIt)
{
    OutdoorPhotoSectionState section;
    EXPECT_EQ(section.source(), QStringLiteral("gallery"));
    EXPECT_EQ(section.label(), QStringLiteral("添加现场照片"));
    section.setGalleryAllowed(true);
    EXPECT_FALSE(section.showsGallery());

    section.setEntry(
        OutdoorPhotoEntry{QStringLiteral("camera"), QStringLiteral("现场拍照"), QStringLiteral("photo_camera"), true});
    EXPECT_TRUE(section.showsGallery());
    section.setGalleryAllowed(false);
    EXPECT_FALSE(section.showsGallery());
}

// ---- Staged photos ----

class StagedPhotosTest : public ModuleAttachmentsTest
{
protected:
    std::unique_ptr<OutdoorStagedPhotos> staged(FileOpenPicker &picker)
    {
        auto list = std::make_unique<OutdoorStagedPhotos>();
        list->setToast(&toast);
        list->useCamera(camera);
        list->useFiles(picker);
        list->attach(*container);
        return list;
    }

    void pickNow(OutdoorStagedPhotos &list, const QString &name)
    {
        const int before = list.count();
        files.next = PickedFile{name, QByteArray("bytes")};
        list.pick(QStringLiteral("gallery"));
        ASSERT_TRUE(spinUntil([&] { return list.count() == before + 1 && !list.picking(); }));
    }

    QStringList stagedNames(const OutdoorStagedPhotos &list)
    {
        QStringList names;
        for (const AttachmentDraft &row : list.rows())
            names << row.name;
        return names;
    }
};

TEST_F(StagedPhotosTest, aPickedPhotoIsStoredButNotInsertedAndBelongsToNothing)
{
    auto list = staged(files);
    pickNow(*list, QStringLiteral("a.jpg"));
    const AttachmentDraft row = list->rows()[0];
    EXPECT_TRUE(QFile::exists(row.path));
    EXPECT_TRUE(row.taskId.isNull());
    EXPECT_TRUE(row.moduleItemId.isNull());
    EXPECT_TRUE(stagedRowIsImage(row));
    EXPECT_TRUE(waitFor(db.taskDao().getAllAttachments()).empty());

    const QModelIndex first = list->model()->index(0);
    EXPECT_EQ(first.data(OutdoorStagedPhotoModel::ThumbUrlRole).toString(), QUrl::fromLocalFile(row.path).toString());
    EXPECT_EQ(first.data(OutdoorStagedPhotoModel::NameRole).toString(), QStringLiteral("a.jpg"));
}

TEST_F(StagedPhotosTest, aSecondPickWhileOneRunsIsIgnored)
{
    HeldFilePicker held;
    auto list = staged(held);
    list->pick(QStringLiteral("gallery"));
    EXPECT_TRUE(list->picking());
    list->pick(QStringLiteral("gallery"));
    EXPECT_EQ(held.calls, 1);
    held.answer(PickedFile{QStringLiteral("a.jpg"), QByteArray("x")});
    ASSERT_TRUE(spinUntil([&] { return !list->picking(); }));
    EXPECT_EQ(list->count(), 1);
    list->pick(QStringLiteral("gallery"));
    EXPECT_EQ(held.calls, 2);
    held.answer(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return !list->picking(); }));
    EXPECT_EQ(list->count(), 1);
}

TEST_F(StagedPhotosTest, removingTheFirstDeletesItsFileAndShiftsTheRest)
{
    auto list = staged(files);
    pickNow(*list, QStringLiteral("1.jpg"));
    pickNow(*list, QStringLiteral("2.jpg"));
    pickNow(*list, QStringLiteral("3.pdf"));
    const QString firstPath = list->rows()[0].path;
    list->remove(0);
    EXPECT_FALSE(QFile::exists(firstPath));
    EXPECT_EQ(stagedNames(*list), (QStringList{"2.jpg", "3.pdf"}));
    EXPECT_FALSE(list->model()->index(1).data(OutdoorStagedPhotoModel::IsImageRole).toBool());
    list->remove(5);
    list->remove(-1);
    EXPECT_EQ(list->count(), 2);
}

TEST_F(StagedPhotosTest, aStagedRowWhoseFileIsGoneShowsNoPicture)
{
    auto list = staged(files);
    pickNow(*list, QStringLiteral("gone.jpg"));
    ASSERT_TRUE(QFile::remove(list->rows()[0].path));
    EXPECT_TRUE(stagedPhotoImageUrl(list->rows()[0]).isEmpty());
    list->model()->setRows(list->rows());
    EXPECT_TRUE(list->model()->index(0).data(OutdoorStagedPhotoModel::ThumbUrlRole).toString().isEmpty());
}

TEST_F(StagedPhotosTest, takenRowsKeepTheirFilesAndEverythingElseIsDeleted)
{
    QStringList kept;
    QStringList dropped;
    {
        auto list = staged(files);
        pickNow(*list, QStringLiteral("saved.jpg"));
        for (const AttachmentDraft &row : list->takeRows())
            kept << row.path;
        EXPECT_EQ(list->count(), 0);
        pickNow(*list, QStringLiteral("left.jpg"));
        dropped << list->rows()[0].path;
    }
    EXPECT_TRUE(QFile::exists(kept[0]));
    EXPECT_FALSE(QFile::exists(dropped[0]));

    auto list = staged(files);
    pickNow(*list, QStringLiteral("closing.jpg"));
    const QString path = list->rows()[0].path;
    list->close();
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(StagedPhotosTest, aPickThatAnswersAfterTheFormClosedStoresNothing)
{
    HeldFilePicker held;
    auto list = staged(held);
    list->pick(QStringLiteral("gallery"));
    list->close();
    held.answer(PickedFile{QStringLiteral("late.jpg"), QByteArray("x")});
    ASSERT_TRUE(spinUntil([&] { return !list->picking(); }));
    EXPECT_EQ(list->count(), 0);
    const QDir attachments(home.filePath(QStringLiteral("documents/attachments")));
    EXPECT_TRUE(!attachments.exists() || attachments.entryList(QDir::Files).isEmpty());
}

TEST_F(StagedPhotosTest, aFailedPickSaysSoAndLeavesTheListAlone)
{
    auto list = staged(files);
    camera.hasCamera = false;
    list->pick(QStringLiteral("camera"));
    ASSERT_TRUE(spinUntil([&] { return !list->picking(); }));
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("添加照片失败：此设备没有可用的相机")});
}

}  // namespace
