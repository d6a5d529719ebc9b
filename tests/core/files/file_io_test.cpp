// Saving a file where the clerk chose: what a failed save says, and that a save never puts a
// plain file where a folder or a device was.
#include "core/files/file_io.h"
#include "core/platform/device_error.h"
#include "support/file_fixtures.h"
#include "support/temp_home.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QString shownSavePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The message of the DeviceError that the write throws, or "<written>".
QString fileSaveFailureOf(const QString &path, const QByteArray &bytes)
{
    try {
        writeFileReplacing(path, bytes);
    } catch (const DeviceError &error) {
        return error.message();
    }
    return QStringLiteral("<written>");
}

// A character device that discards nothing and takes no byte: the kernel's "full" device,
// made in the test's own folder when the test may make one (so a save that replaced it would
// not touch the machine's), else the machine's own when the test cannot replace it either.
QString fullDeviceFor(const TempHome &home)
{
    const QString own = home.filePath(QStringLiteral("full"));
    if (::mknod(QFile::encodeName(own).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0)
        return own;
    if (geteuid() != 0 && QFileInfo::exists(QStringLiteral("/dev/full")))
        return QStringLiteral("/dev/full");
    return QString();
}

bool isCharacterDeviceAt(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace

TEST(FileSave, AFailedSaveSaysWhyAndLeavesWhatWasThere)
{
    TempHome home;
    const QString folder = home.filePath(QStringLiteral("周报"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString plainFile = home.filePath(QStringLiteral("plain.txt"));
    writeFile(plainFile, "keep");
    const struct
    {
        const char *name;
        QString path;
        QString message;
    } cases[] = {
        {"a folder", folder, QStringLiteral("所选位置是一个文件夹：") + shownSavePath(folder)},
        {"a missing folder", home.filePath(QStringLiteral("no/such/周报.docx")),
         QStringLiteral("文件夹不存在：") + shownSavePath(home.filePath(QStringLiteral("no/such")))},
        {"a file where the folder should be", plainFile + QStringLiteral("/周报.docx"),
         QStringLiteral("文件夹不存在：") + shownSavePath(plainFile)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileSaveFailureOf(c.path, "bytes"), c.message) << c.name;
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(contentOf(plainFile), QByteArray("keep"));
}

TEST(FileSave, AFullDiskIsNamedAndTheDeviceStaysADevice)
{
    TempHome home;
    const QString device = fullDeviceFor(home);
    if (device.isEmpty())
        GTEST_SKIP() << "no full device: this system lets the test neither make one nor use /dev/full safely";
    EXPECT_EQ(fileSaveFailureOf(device, QByteArray(100'000, 'x')),
              QStringLiteral("磁盘空间不足：") + shownSavePath(QFileInfo(device).absolutePath()));
    // A save file would have put a plain file in the device's place.
    EXPECT_TRUE(isCharacterDeviceAt(device));
    QBuffer source;
    source.setData(QByteArray(3 << 20, 'y'));
    source.open(QIODevice::ReadOnly);
    EXPECT_THROW(copyToFileReplacing(device, source), DeviceError);
    EXPECT_TRUE(isCharacterDeviceAt(device));
}

TEST(FileSave, AFolderOrFileThatMayNotBeWrittenIsNamed)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, which writes read-only files and folders all the same";
    TempHome home;
    const QString folder = home.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString readOnlyFile = home.filePath(QStringLiteral("old.docx"));
    writeFile(readOnlyFile, "old");
    ASSERT_TRUE(QFile::setPermissions(readOnlyFile, QFile::ReadOwner));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(fileSaveFailureOf(folder + QStringLiteral("/周报.docx"), "bytes"),
              QStringLiteral("文件夹没有写入权限：") + shownSavePath(folder));
    EXPECT_EQ(fileSaveFailureOf(readOnlyFile, "bytes"), QStringLiteral("文件是只读的：") + shownSavePath(readOnlyFile));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(readOnlyFile, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(contentOf(readOnlyFile), QByteArray("old"));
}

TEST(FileSave, AReplacedFileTakesTheNewBytesWhole)
{
    TempHome home;
    const QString path = home.filePath(QStringLiteral("a.bin"));
    writeFileReplacing(path, QByteArray(10, 'a'));
    QBuffer source;
    source.setData(QByteArray((3 << 20) + 17, 'b'));
    source.open(QIODevice::ReadOnly);
    copyToFileReplacing(path, source);
    EXPECT_EQ(contentOf(path), QByteArray((3 << 20) + 17, 'b'));
}
