/*
 * Checks the upload progress shown to the user, first the label functions and then the notifier
 * that uses such figures. The notifier is walked through one batch in the order the uploader
 * works: files are queued, each is sent, ticked and finished, and the last finish brings the state
 * back to idle. Every accepted call emits one change signal.
 */
#include "core/sync/attachment_upload_progress.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(UploadProgressLabels, fractionPercentAndBatchFollowTheirBounds)
{
    EXPECT_EQ(uploadFractionOf(50, 200), 0.25);
    // More sent than the total is capped at 1.0. A total of 0 or a negative count gives no
    // fraction, which is different from 0%.
    EXPECT_EQ(uploadFractionOf(300, 200), 1.0);
    EXPECT_EQ(uploadFractionOf(0, 0), std::nullopt);
    EXPECT_EQ(uploadFractionOf(-1, 200), std::nullopt);

    // Rounded to the nearest percent: 42.6 becomes 43 and 0.4 becomes 0.
    EXPECT_EQ(uploadPercentLabelOf(0.426), QStringLiteral("43%"));
    EXPECT_EQ(uploadPercentLabelOf(0.004), QStringLiteral("0%"));
    EXPECT_EQ(uploadPercentLabelOf(std::nullopt), std::nullopt);

    EXPECT_EQ(uploadBatchLabelOf(2, 3), QStringLiteral("2/3"));
    EXPECT_EQ(uploadBatchLabelOf(5, 3), QStringLiteral("3/3"));
    EXPECT_EQ(uploadBatchLabelOf(-1, 3), QStringLiteral("0/3"));
    EXPECT_EQ(uploadBatchLabelOf(0, 0), QString());
}

TEST(UploadProgressNotifier, walksABatchOfThreeFilesBackToIdle)
{
    AttachmentUploadProgressNotifier progress;
    int changes = 0;
    QObject::connect(&progress, &AttachmentUploadProgressNotifier::changed, [&changes] { ++changes; });
    EXPECT_EQ(progress.summaryLabel(), QStringLiteral("无进行中"));

    for (int i = 0; i < 3; ++i)
        progress.taskQueued();
    EXPECT_EQ(progress.summaryLabel(), QStringLiteral("排队中 1/3"));

    progress.tick(10, 20);
    EXPECT_FALSE(progress.state().hasFileInFlight()) << "a tick without a file is ignored";

    progress.sending(1, QStringLiteral("first.jpg"), 100);
    progress.finishOne();
    EXPECT_EQ(progress.summaryLabel(), QStringLiteral("排队中 1/3")) << "one done, none in flight";

    progress.sending(2, QStringLiteral("  会议纪要扫描件第二页最终版本高清彩色版.jpg "), 1000);
    progress.tick(420, 1000);
    // The name is trimmed, then cut to 18 characters and an ellipsis.
    EXPECT_EQ(progress.summaryLabel(), QStringLiteral("会议纪要扫描件第二页最终版本高清彩色… 42%（2/3）"));
    EXPECT_EQ(progress.fractionOrNone(), 0.42);

    // With no known total there is no percentage, so the label falls back to a plain "uploading"
    // text.
    progress.tick(0, 0);
    EXPECT_EQ(progress.summaryLabel(), QStringLiteral("会议纪要扫描件第二页最终版本高清彩色… 上传中（2/3）"));

    progress.finishOne();
    progress.sending(3, QStringLiteral("third.pdf"), 10);
    progress.finishOne();
    EXPECT_EQ(progress.state(), AttachmentUploadProgress::idle());
    EXPECT_FALSE(progress.busy());
    // 3 queued + 3 sending + 2 ticks + 3 finished = 11; the tick sent before any file was in
    // flight emitted nothing.
    EXPECT_EQ(changes, 11);
}

}  // namespace
