#include "backup_fixture.h"

#include "core/backup/backup_archive.h"
#include "core/backup/backup_files.h"
#include "core/update/installer_space.h"
#include "support/file_modes.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <istream>
#include <streambuf>

namespace {

using Entries = ArchiveEntries;

QByteArray sha(const QByteArray &bytes)
{
    return checksumOf(bytes);
}

const QByteArray kDocument =
    R"({"formatVersion":1,"schemaVersion":10,"appVersion":"2.0.0+7","createdAt":"x",)"
    R"("account":{"name":"张三","userId":7,"guest":false},"counts":{},)"
    R"("data":{"tasks":[{"id":1},5,[{"id":2}]],"moduleItems":[],"attachments":[],"cabinetTags":[],"taskLogs":[],)"
    R"("deletedRecords":[],"kv":{"sync_kv_a":"x","sync_kv_n":3}}})";

QString archiveOf(const TempHome &home, const Entries &entries, const QString &name = QStringLiteral("t.ombak"))
{
    return writeTestArchive(home.filePath(name), entries);
}

Entries validEntries(const QByteArray &document = kDocument)
{
    return {{"backup.json", document}, {"checksum.txt", sha(document)}};
}

QString writeBytes(const TempHome &home, const QByteArray &bytes)
{
    QFile file(home.filePath(QStringLiteral("raw.ombak")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

QString refusal(const QString &path, const BackupLimits &limits = {})
{
    try {
        parseBackup(path, limits);
    } catch (const BackupFormatException &error) {
        return error.message();
    }
    return QStringLiteral("(accepted)");
}

}  // namespace

TEST(BackupArchiveTest, aDamagedForeignOrNewerArchiveIsRefusedWithItsMessage)
{
    TempHome home;
    QByteArray tampered = kDocument;
    tampered.replace("张三", "李四");
    QByteArray newer = kDocument;
    newer.replace("\"formatVersion\":1", "\"formatVersion\":2");
    QByteArray noVersion = kDocument;
    noVersion.replace("\"formatVersion\":1,", "");
    const QByteArray notJson = "[1,2";

    const struct
    {
        const char *name;
        std::function<QString()> archive;
        QString message;
    } cases[] = {
        {"foreign", [&] { return writeBytes(home, "PK but not really a zip file"); },
         "无法识别的备份文件：不是有效的 .ombak 归档，可能选错了文件或已损坏"},
        {"no document",
         [&] {
             return archiveOf(home, {{"checksum.txt", sha(kDocument)}});
         },
         "备份文件缺少 backup.json，可能已损坏"},
        {"document not UTF-8",
         [&] {
             return archiveOf(home, {{"backup.json", "\xff\xfe"}, {"checksum.txt", sha("\xff\xfe")}});
         },
         "备份文件内容读取失败，可能已损坏"},
        {"no checksum",
         [&] {
             return archiveOf(home, {{"backup.json", kDocument}});
         },
         "备份文件缺少校验信息，可能已损坏"},
        {"checksum not UTF-8",
         [&] {
             return archiveOf(home, {{"backup.json", kDocument}, {"checksum.txt", "\xc3"}});
         },
         "备份文件校验信息读取失败，可能已损坏"},
        {"tampered",
         [&] {
             return archiveOf(home, {{"backup.json", tampered}, {"checksum.txt", sha(kDocument)}});
         },
         "备份文件校验不一致，文件可能被篡改或传输损坏，请重新导出"},
        {"not an object", [&] { return archiveOf(home, validEntries(notJson)); }, "备份文件内容无法解析，可能已损坏"},
        {"newer", [&] { return archiveOf(home, validEntries(newer)); },
         "备份来自更新版本的 App（格式 v2），请先将 App 升级到最新版本再导入"},
        {"outdated", [&] { return archiveOf(home, validEntries(noVersion)); },
         "备份格式版本过旧（v0），当前 App 无法导入，请在原来版本的设备上重新导出"},
        {"truncated",
         [&] {
             QFile whole(archiveOf(home, validEntries(), QStringLiteral("whole.ombak")));
             EXPECT_TRUE(whole.open(QIODevice::ReadOnly));
             return writeBytes(home, whole.readAll().chopped(40));
         },
         "备份文件已损坏：归档不完整，可能在下载或复制时被截断，请重新获取备份文件"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal(c.archive()), c.message) << c.name;
}

TEST(BackupArchiveTest, anArchiveCutShortAnywhereSaysItIsDamaged)
{
    TempHome home;
    Entries entries = validEntries();
    for (int i = 1; i <= 20; ++i)
        entries.emplace_back(QStringLiteral("files/%1").arg(i), QByteArray(5000 + i, char('a' + i)));
    QFile whole(archiveOf(home, entries, QStringLiteral("whole.ombak")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    for (const qsizetype cut : {qsizetype(10), qsizetype(30), bytes.size() / 4, bytes.size() / 2, bytes.size() - 10})
        EXPECT_EQ(refusal(writeBytes(home, bytes.chopped(cut))),
                  "备份文件已损坏：归档不完整，可能在下载或复制时被截断，请重新获取备份文件")
            << cut;
}

TEST(BackupArchiveTest, aDocumentWithoutTheExpectedShapeIsRefusedBeforeAnythingIsRead)
{
    TempHome home;
    const QByteArray deep = QByteArray(100'000, '[') + QByteArray(100'000, ']');
    const QString missingData = "备份文件缺少有效的数据段（data），可能已损坏或不是本 App 导出的备份，已拒绝导入";
    const struct
    {
        QByteArray document;
        QString message;
    } cases[] = {
        {R"({"formatVersion":1,"data":)" + deep + "}", "备份文件内容无法解析，可能已损坏"},
        {R"({"formatVersion":1,"x":)" + deep + "}", "备份文件内容无法解析，可能已损坏"},
        {R"({"formatVersion":1})", missingData},
        {R"({"formatVersion":1,"data":"garbage"})", missingData},
        {R"({"formatVersion":1,"data":[]})", missingData},
        {R"({"formatVersion":1,"data":{}})", missingData},
        {backupDocumentWith(R"("tasks":{})"), missingData},
        {backupDocumentWith(R"("kv":[])"), missingData},
        {backupDocumentWith({}, R"("formatVersion":"1")"),
         "备份文件的格式版本（formatVersion）不是数字，文件可能已损坏，无法导入"},
        {backupDocumentWith({}, R"("formatVersion":[1])"),
         "备份文件的格式版本（formatVersion）不是数字，文件可能已损坏，无法导入"},
        // The version is judged before the shape: a newer writer may lay its data out otherwise.
        {R"({"formatVersion":2,"data":[]})", "备份来自更新版本的 App（格式 v2），请先将 App 升级到最新版本再导入"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal(archiveOf(home, validEntries(c.document))), c.message) << c.document.left(60).toStdString();

    // The nested document as an archive is a few hundred bytes.
    EXPECT_LT(QFileInfo(archiveOf(home, validEntries(cases[0].document))).size(), 2000);

    BackupLimits small;
    small.recordValues = 100;
    QByteArray big = "[";
    for (int i = 0; i < 200; ++i)
        big += i ? ",{}" : "{}";
    big += "]";
    EXPECT_EQ(
        refusal(archiveOf(home, validEntries(backupDocumentWith(R"("tasks":[{"id":1,"x":)" + big + "}]"))), small),
        "备份文件中有一条记录过大，文件可能已损坏或被恶意构造，已拒绝导入");
}

TEST(BackupArchiveTest, recordsAreReadOneByOneInDocumentOrderAndNonObjectsPassBy)
{
    TempHome home;
    QByteArray tasks = R"("tasks":[)";
    for (int i = 0; i < 100'000; ++i)
        tasks += "{},";
    tasks += R"(1,"x",[{"id":9}],{"id":7}],"later":{"tasks":[{"id":8}]})";
    // The names of an attachment are kept when the archive holds its file.
    Entries entries = validEntries(backupDocumentWith(
        tasks
        + R"(,"attachments":[{"id":3,"name":"图.png","localFile":"a3.png"},{"id":3,"name":"second"},)"
          R"({"id":4,"name":"无文件.png","localFile":"a4.png"},)"
          R"({"id":5,"name":")"
        + QByteArray(1000, 'n') + R"(.docx","localFile":")" + QByteArray(300, 'f') + R"("}])"));
    entries.emplace_back("files/3", "picture");
    entries.emplace_back("files/5", "document");
    const BackupBundle bundle = parseBackup(archiveOf(home, entries));
    std::vector<std::pair<BackupSection, OrderedJson>> seen;
    forEachBackupRecord(bundle, [&seen](BackupSection section, const OrderedJson &record) {
        if (!record.empty())
            seen.emplace_back(section, record);
        else
            EXPECT_EQ(section, BackupSection::tasks);
    });
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], std::make_pair(BackupSection::tasks, OrderedJson::parse(R"({"id":7})")));
    EXPECT_EQ(seen[1].first, BackupSection::attachments);
    EXPECT_EQ(attachmentFileName(bundle, 3), "a3.png");
    EXPECT_EQ(attachmentDisplayName(bundle, 3), "图.png");
    EXPECT_EQ(bundle.attachmentNames.size(), 2);
    // A file name no file system takes is not used; the display name keeps its extension.
    EXPECT_EQ(attachmentFileName(bundle, 5), "a5.docx");
}

TEST(BackupArchiveTest, filesThatVanishedCannotBeReadOrAreEmptyAreLeftOutAndTheRestIsPacked)
{
    TempHome home;
    const QString good = home.filePath(QStringLiteral("good.bin"));
    const QString empty = home.filePath(QStringLiteral("empty.bin"));
    for (const auto &[path, bytes] : {std::pair{good, QByteArray("good")}, std::pair{empty, QByteArray()}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A folder where the file was: it opens for nobody.
    const QString folder = home.filePath(QStringLiteral("now-a-folder.bin"));
    ASSERT_TRUE(QDir().mkpath(folder));

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    std::vector<std::pair<qint64, qint64>> reports;
    const QStringList left = packBackupZip(
        QString::fromUtf8(kDocument),
        {{"1", good, 4}, {"2", home.filePath(QStringLiteral("vanished.bin")), 700}, {"3", folder, 10}, {"4", empty, 0}},
        buffer, [&](qint64 done, qint64 total) { reports.emplace_back(done, total); });
    buffer.close();
    EXPECT_EQ(left, QStringList({"2", "3", "4"}));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().first, reports.back().second) << "the progress still reaches the whole";

    const QString path = home.filePath(QStringLiteral("packed.ombak"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(buffer.data());
    out.close();
    const BackupBundle bundle = parseBackup(path);
    ASSERT_EQ(bundle.files.size(), 1u);
    EXPECT_EQ(bundle.files[0].key, "1");
    EXPECT_EQ(bundle.files[0].size, 4);
}

TEST(BackupArchiveTest, aChecksumInUpperCaseOrWithTrailingBlanksIsAccepted)
{
    TempHome home;
    const BackupBundle bundle = parseBackup(archiveOf(home, {{"backup.json", kDocument},
                                                             {"checksum.txt", sha(kDocument).toUpper() + " \r\n"},
                                                             {"files/", "x"},
                                                             {"files/abc", "123"},
                                                             {"other.txt", "ignored"}}));
    const auto records = recordsOf(bundle);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.at(BackupSection::tasks), std::vector<OrderedJson>{OrderedJson::parse(R"({"id":1})")});
    EXPECT_EQ(bundle.kv, (std::vector<std::pair<QString, QString>>{{"sync_kv_a", "x"}, {"sync_kv_n", "3"}}));
    ASSERT_EQ(bundle.files.size(), 1u);
    EXPECT_EQ(bundle.files[0].key, "abc");
    EXPECT_EQ(bundle.files[0].size, 3);
    EXPECT_EQ(bundle.manifest.account, (BackupAccountInfo{QStringLiteral("张三"), 7, false}));
}

TEST(BackupArchiveTest, packedEntriesComeInOrderWithFilesByKeyText)
{
    TempHome home;
    const QString nine = home.filePath(QStringLiteral("nine.bin"));
    const QString ten = home.filePath(QStringLiteral("ten.bin"));
    for (const auto &[path, bytes] : {std::pair{nine, QByteArray("nine")}, std::pair{ten, QByteArray(3000, 'x')}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    std::vector<std::pair<qint64, qint64>> reports;
    const QString photo = home.filePath(QStringLiteral("照片.JPG"));
    {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2000, 'j'));
    }
    packBackupZip(QString::fromUtf8(kDocument), {{"9", nine, 4}, {"10", ten, 3000}, {"11", photo, 2000}}, buffer,
                  [&](qint64 done, qint64 total) { reports.emplace_back(done, total); });
    buffer.close();

    QuaZip zip(&buffer);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    QStringList names;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
        names << info.name;
        // A picture is stored as it is; everything else is deflated.
        EXPECT_EQ(info.method, info.name == "files/11" ? 0 : 8) << info.name.toStdString();
        EXPECT_EQ(info.getPermissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    EXPECT_EQ(names, QStringList({"backup.json", "checksum.txt", "files/10", "files/11", "files/9"}));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(qint64(kDocument.size() + 5004), qint64(kDocument.size() + 5004)));
    ASSERT_TRUE(zip.setCurrentFile("files/11"));
    QuaZipFile stored(&zip);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray(2000, 'j'));
}

TEST(BackupArchiveTest, anEntryAboveItsSizeLimitRefusesTheArchive)
{
    TempHome home;
    Entries entries = validEntries();
    entries.emplace_back("files/1", QByteArray(64 * 1024, '\0'));
    const QString path = archiveOf(home, entries);
    BackupLimits small;
    small.file = 1024;
    EXPECT_EQ(refusal(path, small), "备份文件中的 files/1 解压后超出大小上限，文件可能已损坏或被恶意构造，已拒绝导入");

    small = BackupLimits();
    small.document = 100;
    EXPECT_EQ(refusal(path, small),
              "备份文件中的 backup.json 解压后超出大小上限，文件可能已损坏或被恶意构造，已拒绝导入");

    EXPECT_EQ(refusal(path), "(accepted)");
}

TEST(BackupArchiveTest, aRepetitiveHonestDocumentIsAcceptedHoweverWellItCompresses)
{
    TempHome home;
    // Tasks with long, equal remarks: the document deflates several hundred times over.
    const QByteArray remark(16000, 'x');
    QByteArray tasks = R"("tasks":[)";
    for (int i = 1; i <= 300; ++i)
        tasks +=
            (i > 1 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"remark":")" + remark + "\"}";
    tasks += "]";
    const QByteArray document = backupDocumentWith(tasks);
    const QString path = archiveOf(home, validEntries(document));
    EXPECT_GT(document.size() / QFileInfo(path).size(), 400);

    const BackupBundle bundle = parseBackup(path);
    EXPECT_EQ(bundle.documentBytes, document.size());
    EXPECT_EQ(recordsOf(bundle)[BackupSection::tasks].size(), 300u);
}

TEST(BackupArchiveTest, anArchiveIsRefusedByWhatItCostsNotByHowWellItCompresses)
{
    TempHome home;
    const QString manyRecords = [&] {
        QByteArray tasks = R"("tasks":[)";
        for (int i = 0; i < 2'000; ++i)
            tasks += i ? ",{}" : "{}";
        return archiveOf(home, validEntries(backupDocumentWith(tasks + "]")), QStringLiteral("many.ombak"));
    }();
    const QByteArray longText(200 * 1024, 'x');
    const QByteArray manyValues = "[" + QByteArray("0,").repeated(2'000) + "0]";
    const QString recordTooLarge = QStringLiteral("备份文件中有一条记录过大，文件可能已损坏或被恶意构造，已拒绝导入");
    const QString tooMany = QStringLiteral("备份文件中的记录数超出上限，文件可能已损坏或被恶意构造，已拒绝导入");

    BackupLimits small;
    small.recordBytes = 64 * 1024;
    small.elements = 1'000;
    small.settingsBytes = 64 * 1024;
    const struct
    {
        const char *name;
        QByteArray sections;
        QString message;
    } cases[] = {
        {"a long text in a record", R"("tasks":[{"id":1,"remark":")" + longText + "\"}]", recordTooLarge},
        {"a long text passed by", R"("junk":")" + longText + R"(","tasks":[])", recordTooLarge},
        {"a long run of blanks", R"("tasks":[)" + QByteArray(200 * 1024, ' ') + "]", recordTooLarge},
        {"a long kv value", R"("kv":{"sync_kv_a":")" + longText + "\"}", recordTooLarge},
        {"many values passed by", R"("junk":)" + manyValues + R"(,"tasks":[])", tooMany},
        {"settings too large together",
         R"("kv":{"sync_kv_a":")" + QByteArray(20 * 1024, 'a') + R"(","sync_kv_b":")" + QByteArray(20 * 1024, 'b')
             + "\"}",
         QStringLiteral("备份文件中的配置项总量超出上限，文件可能已损坏或被恶意构造，已拒绝导入")},
    };
    for (const auto &c : cases) {
        const QString path = archiveOf(home, validEntries(backupDocumentWith(c.sections)), QStringLiteral("c.ombak"));
        EXPECT_EQ(refusal(path, small), c.message) << c.name;
        EXPECT_EQ(refusal(path), "(accepted)") << c.name;
    }
    EXPECT_EQ(refusal(manyRecords, small), tooMany);

    // What an import would write must fit in the free space: the rows with their journal
    // (twice the document) and the files.
    Entries withFile = validEntries();
    withFile.emplace_back("files/1", QByteArray(10'000, 'f'));
    const QString path = archiveOf(home, withFile, QStringLiteral("room.ombak"));
    const qint64 needs = backupImportNeeds(kDocument.size(), 10'000);
    EXPECT_EQ(needs, 2 * kDocument.size() + 10'000);
    small = BackupLimits();
    small.room = needs;
    EXPECT_EQ(refusal(path, small), "(accepted)");
    small.room = needs - 1;
    EXPECT_EQ(refusal(path, small),
              QStringLiteral(
                  "磁盘空间不足：导入这份备份至少需要 %1，当前只剩 %2。请先清理磁盘空间再导入，现有数据未作任何改动")
                  .arg(formatBytes(needs), formatBytes(needs - 1)));
    // A document too large for the room is refused while it is read.
    small.room = kDocument.size();
    EXPECT_TRUE(refusal(path, small).startsWith(QStringLiteral("磁盘空间不足")));
}

// Hands out a head and then the same filler without end, counting what was taken.
class EndlessStream : public std::streambuf
{
public:
    EndlessStream(QByteArray head, QByteArray filler) : m_head(std::move(head)), m_filler(std::move(filler)) {}
    qint64 taken = 0;

protected:
    int_type underflow() override
    {
        // A reader that never stops would run into this and fail the test instead of hanging.
        if (taken > 256LL * 1024 * 1024)
            return traits_type::eof();
        QByteArray &next = taken == 0 ? m_head : m_filler;
        taken += next.size();
        setg(next.data(), next.data(), next.data() + next.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    QByteArray m_head, m_filler;
};

TEST(BackupArchiveTest, anEndlessDocumentStopsAtTheCapWithoutReadingOn)
{
    BackupReadCaps caps;
    caps.recordBytes = 1024 * 1024;
    caps.elements = 100'000;
    const struct
    {
        const char *name;
        QByteArray head, filler;
        BackupDocumentFailure failure;
    } cases[] = {
        {"one endless text", R"({"formatVersion":1,"data":{"tasks":[{"remark":")", QByteArray(64 * 1024, 'x'),
         BackupDocumentFailure::recordTooLarge},
        {"one endless record", R"({"formatVersion":1,"data":{"tasks":[{"checklist":[)",
         QByteArray("1,").repeated(32 * 1024), BackupDocumentFailure::recordTooLarge},
        {"endless records", R"({"formatVersion":1,"data":{"tasks":[{})", QByteArray(",{}").repeated(32 * 1024),
         BackupDocumentFailure::tooManyElements},
    };
    for (const auto &c : cases) {
        EndlessStream endless(c.head, c.filler);
        std::istream in(&endless);
        BackupDocumentOutline outline;
        qint64 records = 0;
        const auto failure = readBackupDocument(
            in, caps, [&records](BackupSection, const OrderedJson &) { ++records; }, outline);
        EXPECT_EQ(failure, c.failure) << c.name;
        EXPECT_LT(endless.taken, 4 * caps.recordBytes) << c.name;
        EXPECT_LE(records, caps.elements) << c.name;
    }
}

TEST(BackupArchiveTest, restoredFilesNeverReplaceAnotherFileAndNeverLeaveTheFolder)
{
    TempHome home;
    const QString folder = home.filePath(QStringLiteral("attachments"));
    QDir().mkpath(folder);
    const auto put = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put(QStringLiteral("same.png"), "same bytes");
    put(QStringLiteral("taken.png"), "someone else's picture");

    const QByteArray document = backupDocumentWith(R"("attachments":[)"
                                                   R"({"id":1,"name":"x.png","localFile":"same.png"},)"
                                                   R"({"id":2,"name":"y.png","localFile":"taken.png"},)"
                                                   R"({"id":3,"name":"照片.JPG","localFile":""},)"
                                                   R"({"id":4,"name":"说明"},)"
                                                   R"({"id":5,"name":"z","localFile":".."}])");
    Entries entries = validEntries(document);
    entries.insert(entries.end(), {{"files/1", "same bytes"},
                                   {"files/2", "new picture"},
                                   {"files/3", "jpg"},
                                   {"files/4", "text"},
                                   {"files/5", "dots"},
                                   {"files/x", "not an id"},
                                   {"files/../../evil", "escape"}});
    const BackupBundle bundle = parseBackup(archiveOf(home, entries));
    const RestoredFiles files = restoreBackupFiles(bundle, folder);
    const QHash<qint64, QString> &restored = files.paths;
    EXPECT_TRUE(files.skipped.empty());

    EXPECT_EQ(restored.value(1), folder + QStringLiteral("/same.png"));
    EXPECT_EQ(restored.value(2), folder + QStringLiteral("/taken-1.png"));
    EXPECT_EQ(restored.value(3), folder + QStringLiteral("/a3.JPG"));
    EXPECT_EQ(restored.value(4), folder + QStringLiteral("/a4"));
    EXPECT_EQ(restored.value(5), folder + QStringLiteral("/a5"));
    EXPECT_EQ(restored.size(), 5);
    QFile taken(folder + QStringLiteral("/taken.png"));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "someone else's picture");
    QFile fresh(restored.value(2));
    ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
    EXPECT_EQ(fresh.readAll(), "new picture");
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("evil"))));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 6);  // no temporary left
}

// A restored file lies in the data folder: it is its owner's alone, whether its name was free
// (written in place) or taken (written beside it first), whatever the umask.
TEST(BackupArchiveTest, restoredFilesAreTheirOwnersAloneWhateverTheUmask)
{
    for (const mode_t mask : {mode_t(022), mode_t(0)}) {
        TempHome home;
        const ScopedUmask umask(mask);
        const QString folder = home.filePath(QStringLiteral("attachments"));
        QDir().mkpath(folder);
        QFile taken(folder + QStringLiteral("/taken.png"));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("someone else's picture");
        taken.close();
        const QByteArray document = backupDocumentWith(R"("attachments":[{"id":1,"localFile":"free.png"},)"
                                                       R"({"id":2,"localFile":"taken.png"}])");
        Entries entries = validEntries(document);
        entries.insert(entries.end(), {{"files/1", "free"}, {"files/2", "new picture"}});
        const RestoredFiles files = restoreBackupFiles(parseBackup(archiveOf(home, entries)), folder);
        ASSERT_EQ(files.paths.size(), 2) << mask;
        EXPECT_EQ(files.paths.value(1), folder + QStringLiteral("/free.png"));
        EXPECT_EQ(files.paths.value(2), folder + QStringLiteral("/taken-1.png"));
        for (const QString &path : files.paths)
            EXPECT_EQ(permissionBitsOf(path), mode_t(0600)) << path.toStdString() << " umask " << mask;
    }
}

TEST(BackupArchiveTest, filesLargerThanOneSliceComeBackByteForByteFromThisAndTheEarlierWriter)
{
    TempHome home;
    // Several slices and an odd tail: a picture (stored as it is), a text (deflated) and a
    // small file.
    QByteArray picture(3 * 1024 * 1024 + 4321, Qt::Uninitialized);
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = char((i * 7919 + i / 4093) & 0xff);
    QByteArray text;
    while (text.size() < 2 * 1024 * 1024 + 17)
        text += QByteArray::number(text.size()) + " 工作记录\n";
    const std::map<QString, QByteArray> files{{"1", picture}, {"2", text}, {"3", "small"}};
    const std::map<QString, QString> names{{"1", "big.jpg"}, {"2", "big.txt"}, {"3", "small.txt"}};
    const QByteArray document =
        backupDocumentWith(R"("attachments":[{"id":1,"localFile":"big.jpg"},)"
                           R"({"id":2,"localFile":"big.txt"},{"id":3,"localFile":"small.txt"}])");

    const QString sources = home.filePath(QStringLiteral("sources"));
    QDir().mkpath(sources);
    std::vector<BackupFileSource> packed;
    for (const auto &[key, bytes] : files) {
        QFile file(sources + QLatin1Char('/') + names.at(key));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        packed.push_back({key, file.fileName(), bytes.size()});
    }
    const QString written = home.filePath(QStringLiteral("this-writer.ombak"));
    {
        QFile out(written);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_EQ(packBackupZip(document, packed, out), QStringList());
    }
    // Pictures are stored as they are, everything else deflated.
    QuaZip zip(written);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    std::map<QString, int> methods;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        ASSERT_TRUE(zip.getCurrentFileInfo(&info));
        methods[info.name] = info.method;
    }
    zip.close();
    EXPECT_EQ(methods, (std::map<QString, int>{{"backup.json", Z_DEFLATED},
                                               {"checksum.txt", Z_DEFLATED},
                                               {"files/1", 0},
                                               {"files/2", Z_DEFLATED},
                                               {"files/3", Z_DEFLATED}}));

    // Earlier versions deflated every entry at the default level, pictures too.
    Entries earlierEntries = validEntries(document);
    for (const auto &[key, bytes] : files)
        earlierEntries.emplace_back(QStringLiteral("files/") + key, bytes);
    const QString earlier = archiveOf(home, earlierEntries, QStringLiteral("earlier-writer.ombak"));

    for (const QString &archive : {written, earlier}) {
        const QString folder = home.filePath(QFileInfo(archive).baseName());
        const RestoredFiles restored = restoreBackupFiles(parseBackup(archive), folder);
        EXPECT_TRUE(restored.skipped.empty()) << archive.toStdString();
        ASSERT_EQ(restored.paths.size(), 3) << archive.toStdString();
        for (const auto &[key, bytes] : files) {
            const QString path = restored.paths.value(key.toLongLong());
            EXPECT_EQ(path, folder + QLatin1Char('/') + names.at(key));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            EXPECT_TRUE(file.readAll() == bytes) << path.toStdString();
        }
    }
}

TEST(BackupArchiveTest, aFileThatIsShortOrFailsItsCrcIsNotRestoredAndSaysWhy)
{
    TempHome home;
    const QString folder = home.filePath(QStringLiteral("attachments"));
    const QByteArray document =
        backupDocumentWith(R"("attachments":[{"id":100,"localFile":"good.txt"},{"id":101,"localFile":"short.bin"},)"
                           R"({"id":102,"localFile":"bad.bin"},{"id":103,"localFile":"long.bin"}])");
    const QString path =
        archiveOf(home, {{"backup.json", document}, {"checksum.txt", sha(document)}, {"files/100", "good"}});
    // A Deflate stream that ends short of the declared size; stored and deflated bytes whose
    // CRC is not the record's.
    appendRawEntries(path, {{"files/101", rawDeflate("hello"), 50, zipCrc32("hello"), Z_DEFLATED},
                            {"files/102", "hello", 5, zipCrc32("hellp")},
                            {"files/103", rawDeflate("hello"), 5, zipCrc32("hellp"), Z_DEFLATED}});
    const BackupBundle bundle = parseBackup(path);
    const RestoredFiles files = restoreBackupFiles(bundle, folder);

    EXPECT_EQ(files.paths.keys(), QList<qint64>({100}));
    EXPECT_EQ(files.skipped, (std::vector<SkippedBackupFile>{{"101", "文件不完整：实际大小与备份中记录的大小不符"},
                                                             {"102", "文件已损坏：校验（CRC）不一致"},
                                                             {"103", "文件已损坏：校验（CRC）不一致"}}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"good.txt"}));

    // What an export or import stopped midway leaves is cleared at the next start.
    QFile(folder + QStringLiteral("/.restore-AbC123")).open(QIODevice::WriteOnly);
    const QString temp = home.filePath(QStringLiteral("temp"));
    QDir().mkpath(temp);
    QFile(temp + QStringLiteral("/Ombrel备份-20240506-0708.ombak.part")).open(QIODevice::WriteOnly);
    QFile(temp + QStringLiteral("/keep.txt")).open(QIODevice::WriteOnly);
    removeUnfinishedBackupFiles(temp, folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"good.txt"}));
    EXPECT_EQ(QDir(temp).entryList(QDir::Files | QDir::Hidden), QStringList({"keep.txt"}));
}

TEST(BackupArchiveTest, fileNamesKeepOnlyShortPlainExtensions)
{
    const std::pair<const char *, const char *> cases[] = {
        {"a.PDF", ".PDF"}, {"b.jpeg", ".jpeg"},   {"c.tar.gz", ".gz"}, {".hidden", ""}, {"d.ab c", ""},
        {"e.文档", ""},    {"f.abcdefghijk", ""}, {"dir.x/name", ""},  {"g", ""}};
    for (const auto &[name, ext] : cases)
        EXPECT_EQ(safeExtOf(QString::fromUtf8(name)), QString::fromUtf8(ext)) << name;
}

namespace {

// The archive at the path with the entry counts of its end record set to count.
void setEndRecordCount(const QString &path, quint16 count)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_GE(end, 0);
    for (const qsizetype field : {end + 8, end + 10}) {
        bytes[field] = char(count & 0xff);
        bytes[field + 1] = char(count >> 8);
    }
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace

// An archive whose records disagree with each other, or whose files would inflate to far more
// than its own size, is refused as a whole, by a message that names the entry, before anything
// is written.
TEST(BackupArchiveTest, anArchiveWhoseRecordsDisagreeOrThatInflatesBeyondItsSizeIsRefused)
{
    TempHome home;
    const QByteArray document = backupDocumentWith(R"("attachments":[{"id":1,"localFile":"a1.txt"}])");
    const auto withFiles = [&](const QString &name) {
        return archiveOf(home,
                         {{"backup.json", document},
                          {"checksum.txt", sha(document)},
                          {"files/1", "one"},
                          {"files/2", "two"},
                          {"files/3", "three"}},
                         name);
    };
    const QString directoryMismatch =
        QStringLiteral("备份文件已损坏：归档结尾记录的条目数与文件目录不一致，可能被改动过或传输出错，已拒绝导入，"
                       "现有数据未作任何改动。请重新获取备份文件");
    const QString damaged = QStringLiteral("备份文件已损坏：归档不完整，可能在下载或复制时被截断，请重新获取备份文件");
    const auto sizesDisagree = [](const char *entry) {
        return QStringLiteral("备份文件中的 %1 记录的大小前后不一致，文件可能已损坏或被恶意构造，已拒绝导入，"
                              "现有数据未作任何改动")
            .arg(QString::fromLatin1(entry));
    };
    const auto withCount = [&](const QString &name, quint16 count) {
        const QString path = withFiles(name);
        setEndRecordCount(path, count);
        return path;
    };
    const auto withRaw = [&](const QString &name, const RawEntry &entry) {
        const QString path = withFiles(name);
        appendRawEntries(path, {entry});
        return path;
    };
    const QByteArray blank(4096, '\0');
    const struct
    {
        const char *name;
        QString archive;
        QString message;
        // Whether a walk over the attachment files (the restore's) refuses it too; the
        // inflated total is judged once, when the archive is read.
        bool walkRefuses;
    } cases[] = {
        {"the end record counts fewer entries than the directory holds", withCount("fewer.ombak", 4), directoryMismatch,
         true},
        {"the end record counts no entry", withCount("none.ombak", 0), damaged, true},
        {"the end record counts more entries than the directory holds", withCount("more.ombak", 6), damaged, true},
        {"a stored entry holds more than it declares",
         withRaw("stored-long.ombak", {"files/7", "hello world", 5, zipCrc32("hello")}), sizesDisagree("files/7"),
         true},
        {"a stored entry holds less than it declares",
         withRaw("stored-short.ombak", {"files/8", "hello", 900LL * 1024 * 1024, zipCrc32("hello")}),
         sizesDisagree("files/8"), true},
        {"three gigabytes declared in an archive of a few hundred bytes",
         withRaw("bomb.ombak", {"files/9", rawDeflate(blank), 3LL * 1024 * 1024 * 1024, zipCrc32(blank), Z_DEFLATED}),
         QStringLiteral("备份文件中的 files/9 解压后有 3.00GB，而整个备份文件只有 %1，超出导入所能容纳的大小，"
                        "文件可能已损坏或被恶意构造，已拒绝导入，现有数据未作任何改动"),
         false},
    };
    for (const auto &c : cases) {
        const QString expected = c.message.contains(QStringLiteral("%1"))
                                     ? c.message.arg(formatBytes(QFileInfo(c.archive).size()))
                                     : c.message;
        EXPECT_EQ(refusal(c.archive), expected) << c.name;
        if (!c.walkRefuses)
            continue;
        try {
            BackupArchiveReader(c.archive).forEachFile([](const BackupFileEntry &) { return nullptr; },
                                                       [](const BackupFileEntry &, BackupFileCheck) {});
            ADD_FAILURE() << c.name << ": walked without a word";
        } catch (const BackupFormatException &error) {
            EXPECT_EQ(error.message(), expected) << c.name;
        }
    }
}

// The ZIP library stops quietly at an entry's declared size; a stream that goes on past it is
// an entry larger than its record says, refused by name, and no more than one byte past the
// declared size is ever inflated.
TEST(BackupArchiveTest, anEntryThatInflatesPastItsRecordRefusesTheRestoreAndLeavesNothing)
{
    TempHome home;
    const QString folder = home.filePath(QStringLiteral("attachments"));
    QDir().mkpath(folder);
    QFile mine(folder + QStringLiteral("/mine.txt"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    const QByteArray document =
        backupDocumentWith(R"("attachments":[{"id":1,"localFile":"a1.txt"},{"id":2,"localFile":"a2.txt"}])");
    const QString path =
        archiveOf(home, {{"backup.json", document}, {"checksum.txt", sha(document)}, {"files/1", "first"}});
    // Its CRC is that of the declared five bytes, so only the stream's length tells.
    const QByteArray blank(8 * 1024 * 1024, '\0');
    appendRawEntries(path, {{"files/2", rawDeflate(blank), 5, zipCrc32(blank.left(5)), Z_DEFLATED}});
    const QString message = QStringLiteral("备份文件中的 files/2 解压后比记录的大小更大，文件可能已损坏或被恶意构造，"
                                           "已拒绝导入，现有数据未作任何改动");

    const BackupBundle bundle = parseBackup(path);
    try {
        restoreBackupFiles(bundle, folder);
        ADD_FAILURE() << "the restore took the entry";
    } catch (const BackupFormatException &error) {
        EXPECT_EQ(error.message(), message);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"mine.txt"}));

    QBuffer inflated;
    inflated.open(QIODevice::WriteOnly);
    try {
        BackupArchiveReader(path).forEachFile(
            [&inflated](const BackupFileEntry &entry) { return entry.key == "2" ? &inflated : nullptr; },
            [](const BackupFileEntry &, BackupFileCheck) { ADD_FAILURE() << "handed on as done"; });
        ADD_FAILURE() << "the walk took the entry";
    } catch (const BackupFormatException &error) {
        EXPECT_EQ(error.message(), message);
    }
    EXPECT_LE(inflated.size(), 5);
}

TEST(BackupArchiveTest, onlyTheFirstOfEntriesThatRepeatAKeyIsRestored)
{
    TempHome home;
    const QString folder = home.filePath(QStringLiteral("attachments"));
    const QByteArray document = backupDocumentWith(R"("attachments":[{"id":5,"localFile":"a5.txt"}])");
    const RestoredFiles files = restoreBackupFiles(
        parseBackup(archiveOf(
            home,
            {{"backup.json", document}, {"checksum.txt", sha(document)}, {"files/5", "first"}, {"files/5", "second"}})),
        folder);
    EXPECT_EQ(files.paths.value(5), folder + QStringLiteral("/a5.txt"));
    EXPECT_EQ(files.created, QStringList({folder + QStringLiteral("/a5.txt")}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"a5.txt"}));
    QFile restored(folder + QStringLiteral("/a5.txt"));
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "first");
}

// A small archive may carry a large file of blank pages (up to the floor); past the floor the
// files may inflate to a hundred times the archive's size.
TEST(BackupArchiveTest, whatTheFilesMayInflateToGrowsWithTheArchive)
{
    TempHome home;
    Entries entries = validEntries();
    entries.emplace_back("files/1", QByteArray(4 * 1024 * 1024, '\0'));
    const QString path = archiveOf(home, entries);
    const qint64 size = QFileInfo(path).size();
    ASSERT_LT(size * 100, 4 * 1024 * 1024) << "the file must pack more than a hundred-fold";
    EXPECT_EQ(refusal(path), "(accepted)");

    BackupLimits limits;
    limits.inflationFloor = 0;
    EXPECT_EQ(refusal(path, limits),
              QStringLiteral("备份文件中的 files/1 解压后有 4.0MB，而整个备份文件只有 %1，超出导入所能容纳的大小，"
                             "文件可能已损坏或被恶意构造，已拒绝导入，现有数据未作任何改动")
                  .arg(formatBytes(size)));
    limits.inflationRatio = 4 * 1024 * 1024 / size + 1;
    EXPECT_EQ(refusal(path, limits), "(accepted)");
}
