/*
 * Reads files from a temporary home through readChosenFileInBackground() and checks the name, the
 * bytes, the size limit and the failure texts. Errors travel inside the future: waitFor() rethrows
 * them, and pickReadFailureOf() turns a DeviceError into its message so that it can be compared.
 */
#include "core/platform/device_error.h"
#include "core/platform/file_open_picker.h"
#include "support/file_fixtures.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The message of the DeviceError the read ended with, or nothing when it succeeded.
std::optional<QString> pickReadFailureOf(QFuture<PickedFile> read)
{
    try {
        waitFor(read);
    } catch (const DeviceError &error) {
        return error.message();
    }
    return std::nullopt;
}

TEST(ChosenFileReadTest, AChosenFileIsReadWithItsOwnNameUnlessItIsMissingOrTooLarge)
{
    TempHome home;
    constexpr qint64 kMiB = 1024 * 1024;
    writeFile(home.filePath(QStringLiteral("docs/通知.txt")), "请于3月20日前报送");
    // One byte over the limit, 1048577 bytes, next to a file of exactly 1048576. Together they
    // show that the limit itself is still allowed.
    writeFile(home.filePath(QStringLiteral("docs/big.pdf")), QByteArray(kMiB + 1, 'x'));
    writeFile(home.filePath(QStringLiteral("docs/limit.pdf")), QByteArray(kMiB, 'x'));

    const PickedFile read = waitFor(readChosenFileInBackground(home.filePath(QStringLiteral("docs/通知.txt"))));
    EXPECT_EQ(read.name, QStringLiteral("通知.txt"));
    EXPECT_EQ(read.bytes, QByteArray("请于3月20日前报送"));

    EXPECT_EQ(waitFor(readChosenFileInBackground(home.filePath(QStringLiteral("docs/limit.pdf")), kMiB)).bytes.size(),
              kMiB);
    // The text gives the limit in MB and the file's own name, without its folder.
    EXPECT_EQ(pickReadFailureOf(readChosenFileInBackground(home.filePath(QStringLiteral("docs/big.pdf")), kMiB)),
              QStringLiteral("文件过大（超过 1 MB）：big.pdf"));
    // Without a limit any size is read.
    EXPECT_EQ(waitFor(readChosenFileInBackground(home.filePath(QStringLiteral("docs/big.pdf")))).bytes.size(),
              kMiB + 1);
    EXPECT_EQ(pickReadFailureOf(readChosenFileInBackground(home.filePath(QStringLiteral("docs/gone.txt")))),
              QStringLiteral("无法读取所选文件：gone.txt"));
}

}  // namespace
