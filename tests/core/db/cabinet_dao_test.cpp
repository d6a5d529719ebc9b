/*
 * Checks the cabinet's folder and file operations against a real database file in a temporary
 * home, with a clock that moves only when told to. Fixtures seed rows by direct inserts, which
 * skip the DAO's own checks, then call the DAO and read the rows back. Stream recorders watch the
 * same data, and since their updates arrive later than the write, tests spin until the expected
 * list shows up. The tree fixture adds a nested, a cyclic and an orphaned branch, and the deletion
 * fixture puts files with local copies on top of it.
 */
#include "core/db/cabinet_dao.h"

#include "core/db/deleted_records_table.h"
#include "core/db/sql_error.h"
#include "core/platform/app_paths.h"
#include "support/qt_printers.h"
#include "support/stream_recorder.h"
#include "support/temp_home.h"
#include "support/test_file.h"
#include "support/wait_for.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kRoot = QStringLiteral("cabinet-root");
// Whole seconds, because attachment dates drop milliseconds when stored and a finer time would not
// compare equal after reading back.
const QDateTime kCabinetNow(QDate(2024, 5, 15), QTime(10, 0, 30));
const QDateTime kBefore(QDate(2024, 1, 2), QTime(8, 0));
const qint64 kBeforeMillis = kBefore.toMSecsSinceEpoch();

// Both times are set to kBefore, well before the fixed clock, so a test can tell a stamped row
// (kCabinetNow) from an untouched one.
AttachmentsCompanion fileRow(const QString &name, const std::optional<QString> &folderId, const QString &path = {})
{
    AttachmentsCompanion row = AttachmentsCompanion::insert(name, path);
    row.folderId = folderId;
    row.createdAt = kBefore;
    row.updatedAt = kBefore;
    return row;
}

// Keeps the order of the given list, which the creation-order test depends on; the ids come out
// sorted when the caller passes a sorted list, such as the one from allFolders().
QStringList sortedIdsOf(const std::vector<Folder> &folders)
{
    QStringList ids;
    for (const Folder &folder : folders)
        ids << folder.id();
    return ids;
}

// Sorts the ids ascending, so file lists compare equal whatever order the query returned. A test
// that cares about the order has to collect the ids itself.
std::vector<qint64> sortedIdsOf(const std::vector<Attachment> &files)
{
    std::vector<qint64> ids;
    for (const Attachment &file : files)
        ids.push_back(file.id());
    std::sort(ids.begin(), ids.end());
    return ids;
}

class CabinetDaoTest : public ::testing::Test
{
protected:
    // Runs the body as one database job and blocks until it is done, handing back its result.
    // Bodies capture by value, so they do not depend on the caller's locals while they run
    // elsewhere.
    template<class F>
    auto job(F body)
    {
        return waitFor(db.run(std::move(body)));
    }

    // Inserts the row directly, without the parent check of createFolder(). That is how the tests
    // can store a folder whose parent is missing or comes later, or two folders that are each
    // other's parent.
    void addFolder(const QString &id, const std::optional<QString> &parentId)
    {
        FoldersCompanion row = FoldersCompanion::insert(id, QStringLiteral("夹子 ") + id, kBeforeMillis, kBeforeMillis);
        row.parentId = parentId;
        job([row](SqlConnection &c) { insertRow(c, row); });
    }

    qint64 addFile(const AttachmentsCompanion &row)
    {
        return job([row](SqlConnection &c) { return insertRow(c, row); });
    }

    // For ids known to exist: the optional is dereferenced unchecked. Each call reads the row
    // afresh, so a value kept from before a write does not change with it.
    Attachment file(qint64 id)
    {
        return *job(
            [id](SqlConnection &c) { return selectRow<AttachmentsTable>(c, QStringLiteral("WHERE id = ?"), {id}); });
    }

    Folder folder(const QString &id) { return *waitFor(dao.getFolder(id)); }

    // Sorted by id, so that two snapshots taken before and after an operation can be compared as
    // whole lists, update times included.
    std::vector<Folder> allFolders()
    {
        std::vector<Folder> folders = waitFor(dao.getFolders());
        std::sort(folders.begin(), folders.end(), [](const Folder &a, const Folder &b) { return a.id() < b.id(); });
        return folders;
    }

    // Ordered by the tombstones' own id, so the list follows the order in which they were written.
    std::vector<DeletedRecord> tombstones()
    {
        return job([](SqlConnection &c) { return selectRows<DeletedRecordsTable>(c, QStringLiteral("ORDER BY id")); });
    }

    std::vector<Attachment> allFiles()
    {
        return job([](SqlConnection &c) { return selectRows<AttachmentsTable>(c); });
    }

    // The order of these members matters. The database file lies under home, the database is given
    // the clock, and dao refers to an object held by db; destruction runs in reverse, so the
    // database is gone before the clock and the folder.
    TempHome home;
    FixedClock clock{kCabinetNow};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("cabinet.sqlite3"))), clock};
    CabinetDao &dao = db.cabinetDao();
};

}  // namespace

TEST_F(CabinetDaoTest, TheDatabaseObjectKeepsOneCabinetDao)
{
    EXPECT_EQ(&db.cabinetDao(), &dao);
}

TEST_F(CabinetDaoTest, CreatedFoldersGetDistinctFolderIdsStampedWithNowAndAppearInCreationOrder)
{
    StreamRecorder<std::vector<Folder>> watched(dao.watchFolders());
    watched.waitForValues(1);
    EXPECT_EQ(sortedIdsOf(watched.last()), QStringList{kRoot});

    // The step puts the first folder 1.5 seconds before the second, which fixes their order. The
    // clock then stands still, so second and top share one creation time.
    clock.advanceMillis(1500);
    const QString first = waitFor(dao.createFolder(QStringLiteral("合同"), kRoot));
    clock.advanceMillis(1500);
    const QString second = waitFor(dao.createFolder(QStringLiteral("合同"), kRoot));
    const QString top = waitFor(dao.createFolder(QStringLiteral("顶层"), std::nullopt));

    EXPECT_TRUE(first.startsWith(QStringLiteral("fl-")));
    EXPECT_TRUE(second.startsWith(QStringLiteral("fl-")));
    EXPECT_NE(first, second);
    const Folder stored = folder(second);
    EXPECT_EQ(stored.parentId(), kRoot);
    EXPECT_EQ(stored.name(), QStringLiteral("合同"));
    EXPECT_EQ(stored.sortOrder(), 0);
    EXPECT_FALSE(stored.redFlag());
    EXPECT_EQ(stored.createdAt(), clock.nowMillis());
    EXPECT_EQ(stored.updatedAt(), clock.nowMillis());
    EXPECT_FALSE(folder(top).parentId());

    // Four rows: the root that a new database already holds and the three created here.
    ASSERT_TRUE(spinUntil([&] { return watched.last().size() == 4; }));
    const QStringList order = sortedIdsOf(watched.last());
    EXPECT_EQ(order.mid(0, 2), (QStringList{kRoot, first}));
    // With equal creation times the order of these two is open, so both are accepted.
    EXPECT_TRUE(order.mid(2) == (QStringList{second, top}) || order.mid(2) == (QStringList{top, second}));
}

// A parent that is gone (deleted here, or never synced to this device) takes no new folder;
// the root always does, also when its row is missing.
TEST_F(CabinetDaoTest, CreatingAFolderUnderAMissingParentIsRefusedAndWritesNothing)
{
    const QString parent = waitFor(dao.createFolder(QStringLiteral("合同"), kRoot));
    waitFor(dao.deleteFolder(parent));
    // Caught by hand instead of with EXPECT_THROW, because the message is compared as well as the
    // type.
    try {
        waitFor(dao.createFolder(QStringLiteral("补充协议"), parent));
        ADD_FAILURE() << "a folder under a deleted parent was created";
    } catch (const MissingParentFolder &error) {
        EXPECT_EQ(error.message(), QStringLiteral("上级文件夹已不存在，未新建"));
    }
    EXPECT_THROW(waitFor(dao.createFolder(QStringLiteral("子"), QStringLiteral("fl-never"))), MissingParentFolder);
    EXPECT_EQ(sortedIdsOf(waitFor(dao.getFolders())), QStringList{kRoot});

    // Removes the root's own row, too, to show that the root is accepted as a parent by its id and
    // not by a lookup.
    job([](SqlConnection &c) { c.execute(QStringLiteral("DELETE FROM folders")); });
    const QString underRoot = waitFor(dao.createFolder(QStringLiteral("顶层"), kRoot));
    EXPECT_EQ(folder(underRoot).parentId(), kRoot);
}

TEST_F(CabinetDaoTest, RenamingAndMarkingAFolderStampItsUpdateTime)
{
    addFolder(QStringLiteral("fl-a"), kRoot);
    StreamRecorder<std::optional<Folder>> watched(dao.watchFolder(QStringLiteral("fl-a")));
    watched.waitForValues(1);

    EXPECT_TRUE(waitFor(dao.renameFolder(QStringLiteral("fl-a"), QStringLiteral("新名字"))));
    // Fired together; each flip sees the one before it.
    QFuture<bool> last;
    // Five flips from an unmarked folder give red, plain, red, plain, red, so the folder ends up
    // marked.
    for (int i = 0; i < 5; ++i)
        last = dao.toggleFolderRed(QStringLiteral("fl-a"));
    // Only the last future is awaited, which relies on the flips being finished in the order they
    // were asked for.
    EXPECT_TRUE(waitFor(last));

    const Folder stored = folder(QStringLiteral("fl-a"));
    EXPECT_EQ(stored.name(), QStringLiteral("新名字"));
    EXPECT_TRUE(stored.redFlag());
    EXPECT_EQ(stored.createdAt(), kBeforeMillis);
    EXPECT_EQ(stored.updatedAt(), clock.nowMillis());
    // The watcher may still hold an earlier state here, so the test waits for the red one before
    // comparing the whole row.
    ASSERT_TRUE(spinUntil([&] { return watched.last() && watched.last()->redFlag(); }));
    EXPECT_EQ(watched.last(), stored);
}

TEST_F(CabinetDaoTest, AFolderThatDoesNotExistIsReportedAsAbsent)
{
    StreamRecorder<std::optional<Folder>> watched(dao.watchFolder(QStringLiteral("fl-later")));
    watched.waitForValues(1);
    EXPECT_FALSE(watched.last());

    EXPECT_FALSE(waitFor(dao.getFolder(QStringLiteral("fl-later"))));
    EXPECT_FALSE(waitFor(dao.renameFolder(QStringLiteral("fl-later"), QStringLiteral("x"))));
    EXPECT_FALSE(waitFor(dao.toggleFolderRed(QStringLiteral("fl-later"))));
    EXPECT_FALSE(waitFor(dao.moveFolder(QStringLiteral("fl-later"), kRoot)));
    // No row has this id and no folder names it as parent, so both counts are 0. An id that is
    // missing but still named as a parent counts differently, as the stats test shows for "gone".
    EXPECT_EQ(waitFor(dao.subtreeStats(QStringLiteral("fl-later"))), (SubtreeStats{0, 0}));
    EXPECT_EQ(waitFor(dao.deleteFolder(QStringLiteral("fl-later"))), 0);

    // The watch that began with an empty result stays active and picks up the folder once a row
    // with that id is inserted.
    addFolder(QStringLiteral("fl-later"), kRoot);
    ASSERT_TRUE(spinUntil([&] { return watched.last().has_value(); }));
    EXPECT_EQ(watched.last()->name(), QStringLiteral("夹子 fl-later"));
}

// root ─ a ─ b          x ⇄ y (a stored cycle)
//      └ c              orphan (its parent is gone)
class CabinetTreeTest : public CabinetDaoTest
{
protected:
    // Each folder goes in by direct insert, so x can name y before y exists and orphan can name a
    // parent that has no row.
    void SetUp() override
    {
        addFolder(QStringLiteral("a"), kRoot);
        addFolder(QStringLiteral("b"), QStringLiteral("a"));
        addFolder(QStringLiteral("c"), kRoot);
        addFolder(QStringLiteral("x"), QStringLiteral("y"));
        addFolder(QStringLiteral("y"), QStringLiteral("x"));
        addFolder(QStringLiteral("orphan"), QStringLiteral("gone"));
    }
};

TEST_F(CabinetTreeTest, MovesIntoAFoldersOwnSubtreeOrOfTheRootAreRefusedAndChangeNothing)
{
    const std::vector<Folder> before = allFolders();
    // The pairs cover a folder put into itself, into its own child, under an unknown parent, and
    // an unknown folder being moved. x to y is refused because the stored cycle places y below x;
    // a walk through the tree has to end there as well.
    const struct
    {
        const char *folder;
        const char *parent;
    } refused[] = {
        {"a", "a"},
        {"a", "b"},
        {"a", "nobody"},
        {"nobody", "cabinet-root"},
        {"x", "y"},
        {"cabinet-root", "a"},
        // The root stays at the top also above folders that are not connected to it.
        {"cabinet-root", "orphan"},
        {"cabinet-root", "x"},
    };
    for (const auto &move : refused) {
        EXPECT_FALSE(waitFor(dao.moveFolder(QString::fromLatin1(move.folder), QString::fromLatin1(move.parent))))
            << move.folder << " -> " << move.parent;
    }
    // Whole rows are compared, so a refused move may not even stamp an update time.
    EXPECT_EQ(allFolders(), before);

    EXPECT_TRUE(waitFor(dao.moveFolder(QStringLiteral("b"), QStringLiteral("c"))));
    EXPECT_EQ(folder(QStringLiteral("b")).parentId(), QStringLiteral("c"));
    EXPECT_EQ(folder(QStringLiteral("b")).updatedAt(), clock.nowMillis());
    // b no longer lies below a, so a may now go under it.
    EXPECT_TRUE(waitFor(dao.moveFolder(QStringLiteral("a"), QStringLiteral("b"))));
    EXPECT_EQ(folder(QStringLiteral("a")).parentId(), QStringLiteral("b"));
}

TEST_F(CabinetTreeTest, TheRootCannotBeDeleted)
{
    addFile(fileRow(QStringLiteral("root.pdf"), kRoot));
    const std::vector<Folder> folders = allFolders();
    const std::vector<Attachment> files = allFiles();

    // 0 is also the answer for a folder that does not exist, so the result alone does not show
    // that the root was refused; the comparisons below do.
    EXPECT_EQ(waitFor(dao.deleteFolder(kRoot)), 0);

    EXPECT_EQ(allFolders(), folders);
    EXPECT_EQ(allFiles(), files);
    EXPECT_TRUE(tombstones().empty());
}

// Three cabinet files spread over a, b and a's other child d, each with a local copy.
class CabinetDeleteTest : public CabinetTreeTest
{
protected:
    // The inherited tree has to be built first, since d, b and c are used as folders here. The
    // three files in a, b and d belong to the deleted subtree and are noted in removedIds in
    // insertion order, which the tombstone check relies on.
    void SetUp() override
    {
        CabinetTreeTest::SetUp();
        addFolder(QStringLiteral("d"), QStringLiteral("a"));
        for (const QString &folderId : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}) {
            const QString path = writeTestFile(AppPaths::documentsDir() + QStringLiteral("/attachments/") + folderId
                                               + QStringLiteral(".pdf"));
            paths << path;
            removedIds.push_back(addFile(fileRow(folderId + QStringLiteral(".pdf"), folderId, path)));
        }
        // Lies in folder a but belongs to a task, so it is no cabinet file: it is neither counted
        // nor removed with the folder. The record's file in b is the same case through
        // moduleItemId.
        AttachmentsCompanion ofTask = fileRow(QStringLiteral("task.pdf"), QStringLiteral("a"), taskFilePath);
        ofTask.taskId = 7;
        AttachmentsCompanion ofRecord = fileRow(QStringLiteral("record.pdf"), QStringLiteral("b"));
        ofRecord.moduleItemId = 3;
        keptIds = {addFile(ofTask), addFile(ofRecord), addFile(fileRow(QStringLiteral("loose.pdf"), std::nullopt)),
                   addFile(fileRow(QStringLiteral("c.pdf"), QStringLiteral("c")))};
    }

    // Looks at the three cabinet copies in paths; the task's file is checked on its own.
    bool allCopiesThere() const
    {
        return std::all_of(paths.begin(), paths.end(), [](const QString &p) { return QFile::exists(p); });
    }

    QStringList paths;
    std::vector<qint64> removedIds;
    std::vector<qint64> keptIds;
    // Written while the fixture is constructed, after the base class has set up home and before
    // SetUp() uses the path.
    QString taskFilePath = writeTestFile(AppPaths::documentsDir() + QStringLiteral("/attachments/task.pdf"));
};

TEST_F(CabinetDeleteTest, SubtreeStatsCountTheFoldersAndTheirCabinetFiles)
{
    // Folders a, b and d make 3, with one cabinet file in each. The task's file in a and the
    // record's file in b lie in the same subtree but are left out.
    EXPECT_EQ(waitFor(dao.subtreeStats(QStringLiteral("a"))), (SubtreeStats{3, 3}));
    EXPECT_EQ(waitFor(dao.subtreeStats(QStringLiteral("d"))), (SubtreeStats{1, 1}));
    // In the cycle each folder is counted once: x leads to y, y leads back to x, and the walk
    // stops at 2.
    EXPECT_EQ(waitFor(dao.subtreeStats(QStringLiteral("x"))), (SubtreeStats{2, 0}));
    // There is no row for "gone", but orphan names it as its parent, so the subtree holds one
    // folder.
    EXPECT_EQ(waitFor(dao.subtreeStats(QStringLiteral("gone"))), (SubtreeStats{1, 0}));
}

TEST_F(CabinetDeleteTest, DeletingAFolderRemovesItsSubtreeWithTombstonesAndThenTheLocalCopies)
{
    StreamRecorder<std::vector<Attachment>> cabinet(dao.watchCabinetFiles());
    cabinet.waitForValues(1);
    // The three files of the subtree plus loose.pdf and c.pdf; the files owned by the task and the
    // record do not appear.
    ASSERT_EQ(cabinet.last().size(), 5u);

    // The result counts the removed files, not the folders, which happen to be 3 here as well.
    // Deleting an existing folder without files gives 0 in a later test.
    EXPECT_EQ(waitFor(dao.deleteFolder(QStringLiteral("a"))), 3);

    std::vector<qint64> buried;
    for (const DeletedRecord &tombstone : tombstones()) {
        EXPECT_EQ(tombstone.kind(), QStringLiteral("attachment"));
        buried.push_back(tombstone.remoteId());
    }
    // Compared without sorting: the tombstones must be written in the order of the file ids.
    // Removed folders leave none, as the kind check above shows.
    EXPECT_EQ(buried, removedIds);
    std::vector<qint64> kept = keptIds;
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(sortedIdsOf(allFiles()), kept);
    EXPECT_EQ(sortedIdsOf(allFolders()), (QStringList{QStringLiteral("c"), kRoot, QStringLiteral("orphan"),
                                                      QStringLiteral("x"), QStringLiteral("y")}));
    for (const QString &path : std::as_const(paths))
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    // The row of the task's file outlives its folder, so its local copy has to stay too.
    EXPECT_TRUE(QFile::exists(taskFilePath));

    ASSERT_TRUE(spinUntil([&] { return cabinet.last().size() == 2; }));
}

TEST_F(CabinetDeleteTest, AFailedDeletionKeepsEveryRowAndEveryLocalCopy)
{
    // Makes the deletion fail at the folder rows. ABORT undoes just the statement that hit the
    // trigger, so file rows or tombstones already handled in the same job come back only if the
    // whole transaction is rolled back.
    job([](SqlConnection &c) {
        c.execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON folders BEGIN SELECT RAISE(ABORT, 'no'); END"));
    });
    const std::vector<Attachment> files = allFiles();
    const std::vector<Folder> folders = allFolders();

    EXPECT_THROW(waitFor(dao.deleteFolder(QStringLiteral("a"))), SqlError);

    // Files on disk cannot be rolled back, so the copies may go only after the rows are safely
    // deleted.
    EXPECT_TRUE(allCopiesThere());
    EXPECT_TRUE(tombstones().empty());
    EXPECT_EQ(allFiles(), files);
    EXPECT_EQ(allFolders(), folders);
}

// Three files belong in the root: one filed there, one without a folder and one whose folder has
// no row. Their creation times differ by a day each, so the list also proves that the newest comes
// first.
TEST_F(CabinetDaoTest, TheRootListsFilesWithoutAKnownFolderAndNoFolderListsOwnedFiles)
{
    addFolder(QStringLiteral("fl-c"), kRoot);
    AttachmentsCompanion newest = fileRow(QStringLiteral("newest.pdf"), kRoot);
    newest.createdAt = kBefore.addDays(2);
    const qint64 filed = addFile(newest);
    AttachmentsCompanion loose = fileRow(QStringLiteral("loose.pdf"), std::nullopt);
    loose.createdAt = kBefore.addDays(1);
    const qint64 looseId = addFile(loose);
    const qint64 strayId = addFile(fileRow(QStringLiteral("stray.pdf"), QStringLiteral("fl-elsewhere")));
    const qint64 inC = addFile(fileRow(QStringLiteral("c.pdf"), QStringLiteral("fl-c")));
    AttachmentsCompanion ofTask = fileRow(QStringLiteral("task.pdf"), std::nullopt);
    ofTask.taskId = 1;
    addFile(ofTask);
    AttachmentsCompanion ofRecord = fileRow(QStringLiteral("record.pdf"), QStringLiteral("fl-c"));
    ofRecord.moduleItemId = 1;
    addFile(ofRecord);

    StreamRecorder<std::vector<Attachment>> root(dao.watchFolderFiles(kRoot));
    StreamRecorder<std::vector<Attachment>> inFolder(dao.watchFolderFiles(QStringLiteral("fl-c")));
    root.waitForValues(1);
    inFolder.waitForValues(1);
    std::vector<qint64> rootOrder;
    for (const Attachment &file : root.last())
        rootOrder.push_back(file.id());
    EXPECT_EQ(rootOrder, (std::vector<qint64>{filed, looseId, strayId}));
    EXPECT_EQ(sortedIdsOf(inFolder.last()), std::vector<qint64>{inC});

    // The stray file's folder arrives: it leaves the root.
    addFolder(QStringLiteral("fl-elsewhere"), kRoot);
    // Only the folders table changed, so the root's watch has to follow that table as well as the
    // attachments.
    ASSERT_TRUE(spinUntil([&] { return root.last().size() == 2; }));
    EXPECT_EQ(sortedIdsOf(root.last()), (std::vector<qint64>{filed, looseId}));
}

TEST_F(CabinetDaoTest, MovingAFileFilesItAndStampsItsUpdateTime)
{
    const qint64 id = addFile(fileRow(QStringLiteral("a.pdf"), kRoot));

    // No folder fl-x exists: moveFile() stores the id without looking for it, unlike
    // fileIntoFolder(). Its false result means that the file itself is missing.
    EXPECT_TRUE(waitFor(dao.moveFile(id, QStringLiteral("fl-x"))));
    EXPECT_EQ(file(id).folderId(), QStringLiteral("fl-x"));
    EXPECT_EQ(file(id).updatedAt(), kCabinetNow);

    EXPECT_TRUE(waitFor(dao.moveFile(id, std::nullopt)));
    EXPECT_FALSE(file(id).folderId());
    EXPECT_FALSE(waitFor(dao.moveFile(id + 100, kRoot)));
}

// A file filed while its folder is being deleted: the folder's presence is checked in the
// same job as the write, so the file never points at a folder that is gone.
TEST_F(CabinetDaoTest, FilingIntoAFolderThatIsGoneLeavesTheFileWhereItWas)
{
    addFolder(QStringLiteral("fl-gone"), std::nullopt);
    addFolder(QStringLiteral("fl-kept"), std::nullopt);
    const qint64 id = addFile(fileRow(QStringLiteral("a.pdf"), std::nullopt));
    // The folder is removed although the result is 0, because it held no files.
    EXPECT_EQ(waitFor(dao.deleteFolder(QStringLiteral("fl-gone"))), 0);

    EXPECT_FALSE(waitFor(dao.fileIntoFolder(id, QStringLiteral("fl-gone"))));
    EXPECT_FALSE(file(id).folderId());
    // The old time proves that the refused call did not write the row at all.
    EXPECT_EQ(file(id).updatedAt(), kBefore);

    EXPECT_TRUE(waitFor(dao.fileIntoFolder(id, QStringLiteral("fl-kept"))));
    EXPECT_EQ(file(id).folderId(), QStringLiteral("fl-kept"));
    EXPECT_EQ(file(id).updatedAt(), kCabinetNow);
    // The root takes files whether or not its row was ever written.
    EXPECT_TRUE(waitFor(dao.fileIntoFolder(id, kRoot)));
    EXPECT_EQ(file(id).folderId(), kRoot);
    EXPECT_FALSE(waitFor(dao.fileIntoFolder(id + 100, QStringLiteral("fl-kept"))));
}

// A new cabinet file is written into its folder in the same job that finds the folder: no
// reader ever sees it in the root first. A folder that is gone leaves it in the root.
TEST_F(CabinetDaoTest, ANewFileIsInsertedIntoItsFolderInOneWrite)
{
    addFolder(QStringLiteral("fl-gone"), std::nullopt);
    addFolder(QStringLiteral("fl-kept"), std::nullopt);
    EXPECT_EQ(waitFor(dao.deleteFolder(QStringLiteral("fl-gone"))), 0);
    // One case per outcome: an existing folder, a deleted one, one that never existed, and the
    // root. A missing folder still gets the file stored, with no folder id and filed reported as
    // false.
    struct Case
    {
        QString folder;
        bool filed;
        std::optional<QString> storedFolder;
    };
    const std::vector<Case> cases{{QStringLiteral("fl-kept"), true, QStringLiteral("fl-kept")},
                                  {QStringLiteral("fl-gone"), false, std::nullopt},
                                  {QStringLiteral("fl-never"), false, std::nullopt},
                                  {kRoot, true, kRoot}};
    // Every folder a file is written with, as the connection writes it (an insert, a move), and
    // what the root's watchers are shown meanwhile.
    job([](SqlConnection &c) {
        // Temporary tables and triggers belong to one SQLite connection. The log therefore works
        // because the DAO's writes and the jobs of this test share a connection.
        c.execute(QStringLiteral("CREATE TEMP TABLE folder_writes(file_id INTEGER, folder_id TEXT)"));
        // Each pass makes one trigger, and arg() puts the event into both the name and the clause.
        // The name contains spaces, hence the quotes. The second trigger fires when an update sets
        // folder_id, so an insert followed by a move would leave two entries.
        for (const char *write : {"INSERT", "UPDATE OF folder_id"})
            c.execute(QStringLiteral("CREATE TEMP TRIGGER \"record %1\" AFTER %1 ON attachments BEGIN "
                                     "INSERT INTO folder_writes VALUES (NEW.id, NEW.folder_id); END")
                          .arg(QLatin1String(write)));
    });
    StreamRecorder<std::vector<Attachment>> root(dao.watchFolderFiles(kRoot));
    root.waitForValues(1);
    qint64 filedInFolder = 0;
    qint64 last = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const auto [id, filed] =
            waitFor(dao.insertFileIntoFolder(fileRow(QStringLiteral("扫描件.pdf"), std::nullopt), c.folder));
        EXPECT_EQ(filed, c.filed);
        EXPECT_EQ(file(id).folderId(), c.storedFolder);
        EXPECT_EQ(file(id).name(), QStringLiteral("扫描件.pdf"));
        EXPECT_EQ(file(id).createdAt(), kBefore);
        if (c.folder == QStringLiteral("fl-kept"))
            filedInFolder = id;
        last = id;
    }
    // The last file went into the root: once the watch shows it, it has shown every write before.
    ASSERT_TRUE(spinUntil([&] {
        const std::vector<qint64> ids = sortedIdsOf(root.last());
        return std::find(ids.cbegin(), ids.cend(), last) != ids.cend();
    }));
    // Goes through every list the watcher received, not just the last, since a brief stay in the
    // root would be gone from the final one.
    for (const std::vector<Attachment> &shown : root.values()) {
        const std::vector<qint64> ids = sortedIdsOf(shown);
        EXPECT_EQ(std::find(ids.cbegin(), ids.cend(), filedInFolder), ids.cend()) << "the root showed the filed file";
    }
    const std::vector<SqlRow> writes = job([filedInFolder](SqlConnection &c) {
        return c.select(QStringLiteral("SELECT folder_id FROM folder_writes WHERE file_id = ?"), {filedInFolder});
    });
    // Asserted, so that front() below is not called on an empty result.
    ASSERT_EQ(writes.size(), 1u) << "the filed file was written more than once";
    EXPECT_EQ(writes.front().optText(QStringLiteral("folder_id")), QStringLiteral("fl-kept"));
}

TEST_F(CabinetDaoTest, SettingOrClearingADueDateMakesItManualAndClearsDoneAndIgnored)
{
    const qint64 id = addFile(fileRow(QStringLiteral("due.pdf"), kRoot));
    // Puts the row into the state that both calls must undo: done, ignored, source "auto" and an
    // old update time. It runs again before clearDueDate(), because setDueDate() has already reset
    // these columns and the second half would otherwise prove nothing.
    const auto markHandled = [this, id] {
        job([id](SqlConnection &c) {
            // An older version, as a copy from elsewhere would leave it.
            const SqlConnection::RemoteWriteScope remote(c);
            c.execute(QStringLiteral("UPDATE attachments SET done_flag = 1, ignore_flag = 1, due_source = 'auto', "
                                     "updated_at = 0 WHERE id = ?"),
                      {id});
        });
    };
    const QDateTime due(QDate(2024, 5, 20), QTime(23, 59, 59));

    markHandled();
    waitFor(dao.setDueDate(id, due));
    Attachment stored = file(id);
    EXPECT_EQ(stored.dueDate(), due);
    EXPECT_FALSE(stored.doneFlag() || stored.ignoreFlag());
    EXPECT_EQ(stored.dueSource(), QStringLiteral("manual"));
    EXPECT_EQ(stored.updatedAt(), kCabinetNow);

    markHandled();
    waitFor(dao.clearDueDate(id));
    stored = file(id);
    EXPECT_FALSE(stored.dueDate());
    EXPECT_FALSE(stored.doneFlag() || stored.ignoreFlag());
    EXPECT_EQ(stored.dueSource(), QStringLiteral("manual"));
    EXPECT_EQ(stored.updatedAt(), kCabinetNow);

    waitFor(dao.setFileDone(id, true));
    EXPECT_TRUE(file(id).doneFlag());
}

TEST_F(CabinetDaoTest, OverlappingOpensAndTogglesAllCountAndOpensLeaveTheUpdateTime)
{
    const qint64 id = addFile(fileRow(QStringLiteral("often.pdf"), kRoot));
    StreamRecorder<std::vector<Attachment>> cabinet(dao.watchCabinetFiles());
    cabinet.waitForValues(1);

    // Fired without waiting in between.
    std::vector<QFuture<void>> calls;
    // The counts are chosen for their outcome: 20 opens must add up to 20, 7 star flips end marked
    // and 4 red flips end plain. If overlapping red flips all read the same old value, the flag
    // would end marked instead.
    for (int i = 0; i < 20; ++i)
        calls.push_back(dao.recordOpen(id));
    for (int i = 0; i < 7; ++i)
        calls.push_back(dao.toggleStar(id));
    for (int i = 0; i < 4; ++i)
        calls.push_back(dao.toggleRed(id));
    // An open of an unknown id must neither fail nor create a row, which the count of 1 below
    // confirms.
    calls.push_back(dao.recordOpen(id + 100));
    for (const QFuture<void> &call : calls)
        waitFor(call);

    const Attachment stored = file(id);
    EXPECT_EQ(stored.opens(), 20);
    EXPECT_EQ(stored.lastOpenAt(), kCabinetNow);
    EXPECT_TRUE(stored.starFlag());
    EXPECT_FALSE(stored.redFlag());
    EXPECT_EQ(allFiles().size(), 1u);

    // The opens alone keep the update time; the watchers still see them.
    const qint64 other = addFile(fileRow(QStringLiteral("once.pdf"), kRoot));
    waitFor(dao.recordOpen(other));
    waitFor(dao.recordOpen(other));
    EXPECT_EQ(file(other).opens(), 2);
    EXPECT_EQ(file(other).updatedAt(), kBefore);
    ASSERT_TRUE(spinUntil([&] {
        return std::any_of(cabinet.last().begin(), cabinet.last().end(),
                           [other](const Attachment &f) { return f.id() == other && f.opens() == 2; });
    }));
}
