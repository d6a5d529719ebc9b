/*
 * Checks the rules that decide whether an attachment is uploaded, and the JSON text that keeps the
 * retry queue. File names give an upload kind or mark a recording, the queue maps attachment ids
 * to tries, and shouldAttemptUpload brings these together with the row's path, its remote address
 * and whether its bytes are at hand.
 */
#include "core/sync/upload_rules.h"
#include "core/devices/recordings.h"

#include "fake_upload_store.h"

#include <gtest/gtest.h>

namespace {

TEST(UploadRules, onlyImagesAndPdfsHaveAnUploadKindWhateverTheirLetterCase)
{
    const struct
    {
        const char *name;
        const char *ext;
    } cases[] = {
        {"photo.jpg", "jpg"}, {"SCAN.JPEG", "jpg"}, {"shot.Png", "png"}, {"pic.webp", "webp"},    {"notice.PDF", "pdf"},
        {"anim.gif", ""},     {"memo.docx", ""},    {"jpg", ""},         {"archive.pdf.zip", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(uploadableExtOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.ext)) << c.name;
}

TEST(UploadRules, recordingsAreKnownByTheExtensionOfTheirLastPathComponent)
{
    EXPECT_TRUE(isRecordingName(QStringLiteral("录音_0305_093000.m4a")));
    EXPECT_TRUE(isRecordingName(QStringLiteral("/docs/recordings/r1.OPUS")));
    // The m4a here belongs to a folder, so it does not count. In the next two names a leading dot
    // starts no extension and a trailing dot leaves an empty one.
    EXPECT_FALSE(isRecordingName(QStringLiteral("/docs/a.m4a/photo.jpg")));
    EXPECT_FALSE(isRecordingName(QStringLiteral(".mp3")));
    EXPECT_FALSE(isRecordingName(QStringLiteral("voice.")));
}

TEST(UploadQueueDocument, writesOneTriesObjectPerAttachment)
{
    // Ids are written in numeric order, 3 before 12, whatever the order given; sorted as text,
    // "12" would come first.
    EXPECT_EQ(encodeUploadQueue({{12, 1}, {3, 2}}), QStringLiteral(R"({"3":{"tries":2},"12":{"tries":1}})"));
    EXPECT_EQ(encodeUploadQueue({}), QStringLiteral("{}"));
}

TEST(UploadQueueDocument, readsLenientlyAndFallsBackToAnEmptyQueue)
{
    // A fraction inside tries is cut, 2.9 to 2, and missing tries count as 0. A bare value may be
    // a whole number or a numeric string, while true and 1.5 become 0. A key that is not a number
    // is skipped, and so is an object whose tries is a string.
    const struct
    {
        const char *text;
        UploadQueue queue;
    } cases[] = {
        {R"({"3":{"tries":2},"12":{"tries":1}})", {{3, 2}, {12, 1}}},
        {R"({"4":{"tries":2.9}})", {{4, 2}}},
        {R"({"4":{}})", {{4, 0}}},
        {R"({"4":2,"5":"3","6":true,"7":1.5})", {{4, 2}, {5, 3}, {6, 0}, {7, 0}}},
        {R"({"x":{"tries":1},"8":{"tries":1}})", {{8, 1}}},
        {R"({"4":{"tries":"2"}})", {}},
        {R"([1,2])", {}},
        {"not json", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeUploadQueue(QString::fromUtf8(c.text)), c.queue) << c.text;
}

TEST(UploadQueueDocument, survivesAWriteAndReadBack)
{
    // 9000000000 does not fit in 32 bits, so ids must stay 64-bit through both directions.
    const UploadQueue queue{{1, 0}, {7, 3}, {9000000000, 1}};
    EXPECT_EQ(decodeUploadQueue(encodeUploadQueue(queue)), queue);
}

TEST(UploadRules, aRetryPassOnlySendsQueuedUploadableFilesWithFewerThanThreeTries)
{
    const UploadQueue queue{{1, 0}, {2, 2}, {3, 3}};
    // The defaults describe a row that qualifies, so each refusal below comes from what its call
    // changes.
    const auto row = [](qint64 id, const char *name, const char *path = "/d/a.jpg",
                        std::optional<QString> remote = std::nullopt) {
        return FakeUploadStore::makeRow(id, QString::fromUtf8(name), QString::fromUtf8(path), remote);
    };
    EXPECT_TRUE(shouldAttemptUpload(row(1, "a.jpg"), queue, true));
    EXPECT_TRUE(shouldAttemptUpload(row(2, "a.jpg"), queue, true));
    EXPECT_FALSE(shouldAttemptUpload(row(3, "a.jpg"), queue, true)) << "three tries";
    EXPECT_FALSE(shouldAttemptUpload(row(4, "a.jpg"), queue, true)) << "not queued";
    EXPECT_FALSE(shouldAttemptUpload(row(1, "a.jpg"), queue, false)) << "no bytes";
    EXPECT_FALSE(shouldAttemptUpload(row(1, "a.jpg", ""), queue, true)) << "no path";
    EXPECT_FALSE(shouldAttemptUpload(row(1, "a.gif", "/d/a.gif"), queue, true)) << "kind";
    // The name alone would qualify; the recording is recognised by the path.
    EXPECT_FALSE(shouldAttemptUpload(row(1, "a.jpg", "/d/r.m4a"), queue, true)) << "recording";
    EXPECT_FALSE(shouldAttemptUpload(row(1, "a.jpg", "/d/a.jpg", QStringLiteral("/api/files/x.jpg")), queue, true))
        << "already uploaded";
    EXPECT_TRUE(shouldAttemptUpload(row(1, "a.jpg", "/d/a.jpg", QString()), queue, true)) << "empty address";
}

}  // namespace
