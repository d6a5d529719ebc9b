#include "core/backup/backup_format.h"

#include "core/platform/json_text.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2024, 6, 1), QTime(8, 0));

OrderedJson json(const char *text)
{
    return JsonText::parse(QString::fromUtf8(text)).value();
}

}  // namespace

TEST(BackupFormatTest, theSuggestedNameCarriesTheLocalDateAndMinute)
{
    EXPECT_EQ(suggestedBackupFileName(QDateTime(QDate(2024, 3, 5), QTime(9, 7))), "Ombrel备份-20240305-0907.ombak");
    EXPECT_EQ(suggestedBackupFileName(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))),
              "Ombrel备份-20251231-2359.ombak");
}

TEST(BackupFormatTest, theManifestIsReadLenientlyButRefusesWrongTypes)
{
    const BackupManifest manifest = manifestFromBackupJson(QStringLiteral(
        R"({"formatVersion":1.5,"schemaVersion":10,"appVersion":2,"account":{"name":"李四","userId":9.9,"guest":"true"},
            "counts":{"tasks":3,"files":null}})"));
    EXPECT_EQ(manifest.formatVersion, 1);
    EXPECT_EQ(manifest.appVersion, "2");
    EXPECT_EQ(manifest.createdAt, "");
    EXPECT_EQ(manifest.account, (BackupAccountInfo{QStringLiteral("李四"), 9, false}));
    EXPECT_EQ(manifest.count(QStringLiteral("tasks")), 3);
    EXPECT_EQ(manifest.count(QStringLiteral("files")), 0);
    EXPECT_EQ(manifestFromBackupJson(QStringLiteral(R"({"account":[]})")).account, BackupAccountInfo());

    for (const char *text : {"[]", "nope", R"({"schemaVersion":"10"})", R"({"counts":{"tasks":"3"}})",
                             R"({"account":{"userId":"7"}})", R"({"formatVersion":"1"})"}) {
        try {
            manifestFromBackupJson(QString::fromUtf8(text));
            ADD_FAILURE() << text;
        } catch (const BackupFormatException &error) {
            EXPECT_EQ(error.message(), "备份文件内容无法解析，可能已损坏") << text;
        }
    }
}

TEST(BackupFormatTest, taskLogsNeedIdsContentAndATimestamp)
{
    const auto log = decodeTaskLogCompanion(
        json(R"({"id":4,"taskId":2.5,"timestamp":"2024-05-06T07:08:09.000","type":"plan","content":""})"));
    ASSERT_TRUE(log);
    EXPECT_EQ(*log, (TaskLogsCompanion{.id = 4,
                                       .taskId = 2,
                                       .timestamp = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)),
                                       .type = LogType::plan,
                                       .content = QString()}));
    EXPECT_EQ(decodeTaskLogCompanion(json(R"({"id":4,"taskId":2,"timestamp":"2024-05-06","type":"x","content":"c"})"))
                  ->type.value(),
              LogType::did);
    for (const char *bad : {R"({"taskId":2,"timestamp":"2024-05-06","content":"c"})",
                            R"({"id":"4","taskId":2,"timestamp":"2024-05-06","content":"c"})",
                            R"({"id":4,"taskId":2,"timestamp":"later","content":"c"})",
                            R"({"id":4,"taskId":2,"timestamp":"2024-05-06","content":5})"})
        EXPECT_FALSE(decodeTaskLogCompanion(json(bad))) << bad;
}

TEST(BackupFormatTest, tagsAndTombstonesTakeNowForADateThatDoesNotParse)
{
    const auto tag = decodeCabinetTagCompanion(json(R"({"name":"合同","createdAt":"x"})"), kNow);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->name.value(), "合同");
    EXPECT_EQ(tag->createdAt.value(), kNow);
    EXPECT_FALSE(decodeCabinetTagCompanion(json(R"({"name":""})"), kNow));

    const auto tombstone = decodeDeletedRecordCompanion(json(R"({"id":3,"kind":"task","remoteId":12})"), kNow);
    ASSERT_TRUE(tombstone);
    EXPECT_EQ(*tombstone,
              (DeletedRecordsCompanion{.id = 3, .kind = QStringLiteral("task"), .remoteId = 12, .deletedAt = kNow}));
    for (const char *bad : {R"({"id":3,"kind":"","remoteId":12})", R"({"id":3,"kind":"task"})",
                            R"({"id":"3","kind":"task","remoteId":12})"})
        EXPECT_FALSE(decodeDeletedRecordCompanion(json(bad), kNow)) << bad;
}

TEST(BackupFormatTest, anAttachmentRecordNamesTheFileToRestoreUnder)
{
    const struct
    {
        const char *path;
        const char *localFile;
    } cases[] = {{"C:\\docs\\a1700000000000.pdf", "a1700000000000.pdf"},
                 {"/home/u/attachments/a1.png", "a1.png"},
                 {"", ""},
                 {"data:image/png;base64,AAAA", ""},
                 {"/home/u/..", ""},
                 {"/home/u/", ""}};
    for (const auto &c : cases) {
        const AttachmentsCompanion row{.id = 1,
                                       .taskId = ColumnValue<qint64>::null(),
                                       .name = QStringLiteral("a"),
                                       .path = QString::fromUtf8(c.path),
                                       .tags = QStringLiteral("[]"),
                                       .isImage = false,
                                       .createdAt = kNow,
                                       .remoteUrl = ColumnValue<QString>::null(),
                                       .updatedAt = kNow,
                                       .moduleItemId = ColumnValue<qint64>::null(),
                                       .folderId = ColumnValue<QString>::null(),
                                       .dueDate = ColumnValue<QDateTime>::null(),
                                       .starFlag = false,
                                       .redFlag = false,
                                       .opens = 0,
                                       .lastOpenAt = ColumnValue<QDateTime>::null(),
                                       .doneFlag = false,
                                       .ignoreFlag = false,
                                       .dueSource = QStringLiteral("manual")};
        const OrderedJson record = encodeBackupAttachment(AttachmentsTable::fromRow(row.toColumns()));
        EXPECT_EQ(record.back(), c.localFile) << c.path;
        EXPECT_EQ(std::prev(record.end()).key(), "localFile");
    }
}
