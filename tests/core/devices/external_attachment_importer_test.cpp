/*
 * Runs ExternalAttachmentImporter against a fake set of attachment rows and a temporary home, so
 * file contents really land on disk while inserts, filings, upload offers and checklist saves are
 * only recorded. For an accepted file the path is store, insert, then an upload offer that has to
 * finish before the next file is handled; rejected files are merely counted. The two entry points
 * differ in the owner: one attaches files to a task and may link the first to a checklist entry,
 * the other puts them into a cabinet folder. The fake hands out ids from 100 upwards, which is
 * where the expected ids come from.
 */
#include "core/attachments/attachment_store.h"
#include "core/platform/app_paths.h"
#include "core/devices/external_attachment_importer.h"
#include "core/files/external_file_rules.h"
#include "fake_task_attachment_rows.h"
#include "support/file_fixtures.h"
#include "support/wait_for.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Builds a dropped file whose bytes are already present. The default content serves tests that
// care only about the name, and the name is decoded as UTF-8 so that Chinese names survive.
ExternalDroppedFile named(const char *name, QByteArray bytes = "content")
{
    return {QString::fromUtf8(name), std::move(bytes)};
}

// The order of the members matters: the temporary home is in place before anything else is built,
// and the importer comes last because it is constructed from the rows and the upload service.
class ExternalAttachmentImporterTest : public ::testing::Test
{
protected:
    TempHome home;
    FakeTaskAttachmentRows rows;
    NoAttachmentUpload upload;
    ExternalAttachmentImporter importer{rows, upload};

    // Runs a task import to its end and returns the single outcome. The defaults are task 7 and no
    // checklist entry.
    ExternalImportOutcome import(const QList<ExternalDroppedFile> &files, qint64 taskId = 7,
                                 std::optional<QString> rowId = std::nullopt)
    {
        auto done = settled(importer.importFiles(files, taskId, rowId));
        EXPECT_EQ(done.resultCount(), 1);
        // Reading a result that does not exist would be invalid, so a future without one yields an
        // empty outcome and the test fails on the expectation above.
        return done.resultCount() ? done.result() : ExternalImportOutcome{};
    }
};

}  // namespace

TEST_F(ExternalAttachmentImporterTest, AMixedBatchIsCountedAndTheNewIdsKeepInputOrder)
{
    // Seven inputs meet every branch. The size of big.zip is one byte over the limit and is judged
    // without its bytes. The .exe, the marked program and the text file that starts with a script
    // line are the three refusals. Only a.jpg and b.png get through, as 100 and 101.
    const ExternalImportOutcome outcome = import({
        named("setup.exe"),
        ExternalDroppedFile::unread(QStringLiteral("big.zip"), kExternalFileMaxBytes + 1),
        named("a.jpg", "photo a"),
        ExternalDroppedFile::inSystemTree(QStringLiteral("env.txt")),
        named("b.png", "photo b"),
        // Programs by what they are, whatever their names: one kept out unread, one whose
        // bytes came another way.
        ExternalDroppedFile::program(QStringLiteral("picture.png"), 151'000),
        named("notes.txt", "#!/bin/sh\necho notes\n"),
    });
    EXPECT_EQ(outcome.imported, 2);
    EXPECT_EQ(outcome.oversized, 1);
    EXPECT_EQ(outcome.refused, 3);
    EXPECT_EQ(outcome.systemFiles, 1);
    EXPECT_EQ(outcome.attachmentIds, (QList<qint64>{100, 101}));
    EXPECT_EQ(rows.offered, (QList<qint64>{100, 101}));
    // Each offer must carry the upload service that the importer was constructed with.
    EXPECT_EQ(rows.offeredTo, (QList<AttachmentUploadService *>{&upload, &upload}));
}

TEST_F(ExternalAttachmentImporterTest, EachFileIsStoredAndInsertedAsAnAttachmentOfTheTask)
{
    import({named("扫描件.PNG", "png bytes"), named("合同.docx", "doc")}, 42);
    ASSERT_EQ(rows.inserted.size(), 2);
    const AttachmentDraft &scan = rows.inserted[0];
    EXPECT_EQ(scan.name, QStringLiteral("扫描件.PNG"));
    // The stored file lies directly in the attachments directory and keeps its extension with its
    // case. The rest of the stored name is left open; the name shown to the user is kept
    // separately in the draft.
    EXPECT_EQ(QFileInfo(scan.path).path(), attachmentsDir());
    EXPECT_TRUE(scan.path.endsWith(QStringLiteral(".PNG")));
    EXPECT_EQ(contentOf(scan.path), QByteArray("png bytes"));
    EXPECT_EQ(scan.taskId, ColumnValue<qint64>(42));
    // The draft belongs to the task alone, so the other owner column stays null, while the tags
    // hold an empty JSON array and not null.
    EXPECT_TRUE(scan.moduleItemId.isNull());
    EXPECT_EQ(scan.tags, ColumnValue<QString>(QStringLiteral("[]")));
    // The bytes are no real picture, so the flag must come from the name, and an extension in
    // capitals has to count.
    EXPECT_EQ(scan.isImage, ColumnValue<bool>(true));
    EXPECT_EQ(rows.inserted[1].isImage, ColumnValue<bool>(false));
}

TEST_F(ExternalAttachmentImporterTest, AFileWhoseInsertFailsIsLeftOutOfEveryCount)
{
    // The failing file appears in no count and does not stop the batch. The next one still gets id
    // 100.
    rows.failingNames = {QStringLiteral("broken.pdf")};
    const ExternalImportOutcome outcome = import({named("broken.pdf"), named("fine.pdf")});
    EXPECT_EQ(outcome, (ExternalImportOutcome{1, 0, 0, {100}}));
}

TEST_F(ExternalAttachmentImporterTest, AFileWhoseStoreFailsIsLeftOutAndTheOthersGoOn)
{
    // The third constructor argument replaces the step that stores the bytes. This one throws for
    // a single content and hands everything else to the real function, so one batch contains both
    // a failure and a success.
    ExternalAttachmentImporter failing(rows, upload, [](const QByteArray &bytes, const QString &name) {
        if (bytes == "bad")
            throw DeviceError(QStringLiteral("磁盘已满"));
        return storeAttachmentBytes(bytes, name);
    });
    auto done = settled(failing.importFiles({named("a.pdf", "bad"), named("b.pdf", "good")}, 7));
    EXPECT_EQ(done.result(), (ExternalImportOutcome{1, 0, 0, {100}}));
    // Storing comes before inserting, so a failed store leaves no row behind that would point to a
    // file that does not exist.
    ASSERT_EQ(rows.inserted.size(), 1);
    EXPECT_EQ(rows.inserted[0].name, QStringLiteral("b.pdf"));
}

TEST_F(ExternalAttachmentImporterTest, TheImportWaitsForEachUploadAttempt)
{
    // A promise that is started but not finished stands for an upload still under way. It is
    // shared because both the test and the fake need to hold it.
    auto offer = std::make_shared<QPromise<void>>();
    offer->start();
    rows.heldOffer = offer;
    auto done = importer.importFiles({named("a.pdf"), named("b.pdf")}, 7);
    // Lets the background work run out first, so that a future still unfinished here can only be
    // waiting for the held offer.
    settleWorkers();
    EXPECT_FALSE(done.isFinished());
    EXPECT_EQ(rows.offered, QList<qint64>{100});  // the second file waits for the first upload
    offer->finish();
    settled(done);
    EXPECT_EQ(done.result().attachmentIds, (QList<qint64>{100, 101}));
}

TEST_F(ExternalAttachmentImporterTest, TheFirstImportedFileIsLinkedToTheChecklistEntry)
{
    // The first entry has no attIds key and the second already holds 3, so the test covers both an
    // absent list and one that must be extended.
    rows.checklists.insert(7, QStringLiteral(R"([{"id":"c1","text":"盖章","done":false,"doneAt":""},)"
                                             R"({"id":"c2","text":"归档","done":false,"doneAt":"","attIds":[3]}])"));
    // The refused .bat does not count as the first file. The link goes to first.jpg with id 100,
    // and 101 stays out of the entry although it was imported too.
    const ExternalImportOutcome outcome =
        import({named("virus.bat"), named("first.jpg"), named("second.jpg")}, 7, QStringLiteral("c2"));
    EXPECT_EQ(outcome.attachmentIds, (QList<qint64>{100, 101}));
    ASSERT_EQ(rows.savedChecklists.size(), 1);
    EXPECT_EQ(rows.savedChecklists[0].first, 7);
    const QList<ChecklistItem> &saved = rows.savedChecklists[0].second;
    ASSERT_EQ(saved.size(), 2);
    // The whole checklist is written back, so the entry that was not asked for must come through
    // unchanged.
    EXPECT_TRUE(saved[0].attIds().isEmpty());
    EXPECT_EQ(saved[1].attIds(), (QList<qint64>{3, 100}));
}

TEST_F(ExternalAttachmentImporterTest, NothingIsLinkedWithoutAnImportOrATask)
{
    import({named("virus.exe")}, 7, QStringLiteral("c1"));
    import({named("a.jpg")}, 99, QStringLiteral("c1"));  // no task 99
    import({named("b.jpg")}, 7);                         // no row asked for
    EXPECT_TRUE(rows.savedChecklists.isEmpty());
}

TEST_F(ExternalAttachmentImporterTest, ATaskThatIsGoneGetsNothingAndNoRowIsWritten)
{
    rows.goneTasks.insert(9);
    // Zero and a negative number are no valid task ids, while 9 is an ordinary id whose task the
    // fake reports as gone. All three must end in the same outcome.
    for (const qint64 taskId : {qint64(0), qint64(-3), qint64(9)}) {
        SCOPED_TRACE(taskId);
        const ExternalImportOutcome outcome = import({named("a.jpg"), named("b.pdf")}, taskId, QStringLiteral("c1"));
        EXPECT_TRUE(outcome.taskMissing);
        EXPECT_EQ(outcome.imported, 0);
        EXPECT_TRUE(outcome.attachmentIds.isEmpty());
    }
    EXPECT_TRUE(rows.inserted.isEmpty());
    EXPECT_TRUE(rows.savedChecklists.isEmpty());
    // No directory may appear either: the task is checked before any bytes are stored, which
    // leaves no orphaned files.
    EXPECT_FALSE(QDir(AppPaths::documentsDir() + QStringLiteral("/attachments")).exists());
}

TEST_F(ExternalAttachmentImporterTest, CabinetFilesBelongToNoTaskAndAreFiledBeforeTheUpload)
{
    auto done = settled(importer.importFilesToFolder({named("a.exe"), named("扫描件.png"), named("纪要.docx")},
                                                     QStringLiteral("fl-abc")));
    ASSERT_EQ(done.resultCount(), 1);
    EXPECT_EQ(done.result().imported, 2);
    EXPECT_EQ(done.result().refused, 1);
    ASSERT_EQ(rows.inserted.size(), 2);
    for (const AttachmentDraft &draft : rows.inserted) {
        EXPECT_TRUE(draft.taskId.isNull());
    }
    // Each new id is filed under the given folder, and the refused program takes no id.
    EXPECT_EQ(rows.filed,
              (QList<std::pair<qint64, QString>>{{100, QStringLiteral("fl-abc")}, {101, QStringLiteral("fl-abc")}}));
    EXPECT_EQ(rows.offered, (QList<qint64>{100, 101}));

    // The cabinet's root takes them as they are.
    rows.filed.clear();
    // An empty folder id stands for the root, where a file needs no filing step. The third row
    // shows that it was imported all the same.
    settled(importer.importFilesToFolder({named("c.pdf")}, QString()));
    EXPECT_TRUE(rows.filed.isEmpty());
    EXPECT_EQ(rows.inserted.size(), 3);
}

TEST_F(ExternalAttachmentImporterTest, FilesWhoseFolderWentMeanwhileAreCountedAsLeftInTheRoot)
{
    // The fake refuses to file into this folder. The files are not lost: both count as imported
    // and also as left in the root.
    rows.goneFolders.insert(QStringLiteral("fl-gone"));
    auto done =
        settled(importer.importFilesToFolder({named("扫描件.png"), named("纪要.docx")}, QStringLiteral("fl-gone")));
    ASSERT_EQ(done.resultCount(), 1);
    EXPECT_EQ(done.result().imported, 2);
    EXPECT_EQ(done.result().leftInRoot, 2);
    EXPECT_TRUE(rows.filed.isEmpty());
    // They are still offered for upload: they are cabinet files like any other.
    EXPECT_EQ(rows.offered, (QList<qint64>{100, 101}));

    // The same importer runs again, so this also shows that the count starts from zero for each
    // import.
    done = settled(importer.importFilesToFolder({named("c.pdf")}, QStringLiteral("fl-kept")));
    EXPECT_EQ(done.result().leftInRoot, 0);
}
