// What is at a path that a file is offered from (a later start of the program, a share):
// judged before a byte is read, with links followed to their end, so that nothing of /proc,
// /sys or /dev is read whatever a link to it is called; and the names such files are known
// and shown by, a name with a line break included.
#include "core/files/external_file_rules.h"
#include "core/platform/native_path.h"
#include "support/file_fixtures.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeOfferedFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(ExternalPath, EachPathIsJudgedByWhatItLeadsTo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&](const char *name) { return dir.filePath(QString::fromUtf8(name)); };
    writeOfferedFile(at("通知.pdf"), "%PDF");
    writeOfferedFile(at("空.txt"), "");
    writeOfferedFile(at("setup.exe"), "MZ");
    writeOfferedFile(at("锁住.docx"), "x");
    ASSERT_TRUE(QFile::setPermissions(at("锁住.docx"), {}));
    writeOfferedFile(at("会议\n纪要.docx"), "minutes");
    writeOfferedFile(at("\n"), "only a line break");
    QFile big(at("大.zip"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(kExternalFileMaxBytes + 1));
    big.close();
    QFile exact(at("刚好.zip"));
    ASSERT_TRUE(exact.open(QIODevice::WriteOnly) && exact.resize(kExternalFileMaxBytes));
    exact.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("文件夹")));
    ASSERT_EQ(::mkfifo(at("管道").toUtf8().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(at("通知.pdf"), at("链接.pdf")));
    ASSERT_TRUE(QFile::link(at("不在.pdf"), at("断链.pdf")));
    ASSERT_TRUE(QFile::link(at("setup.exe"), at("照片.png")));
    // Links named like documents that lead into the system's trees.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/environ"), at("env.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/sys/kernel"), at("kernel.txt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("zero.bin")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), at("proc")));

    struct Case
    {
        QString path;
        ExternalPathVerdict expected;
    };
    const Case cases[] = {
        {at("通知.pdf"), ExternalPathVerdict::accepted},
        {at("链接.pdf"), ExternalPathVerdict::accepted},
        {at("刚好.zip"), ExternalPathVerdict::accepted},
        {at("会议\n纪要.docx"), ExternalPathVerdict::accepted},
        {at("\n"), ExternalPathVerdict::accepted},
        {at("不在.pdf"), ExternalPathVerdict::vanished},
        {at("断链.pdf"), ExternalPathVerdict::vanished},
        {at("文件夹"), ExternalPathVerdict::folder},
        {at("管道"), ExternalPathVerdict::special},
        {at("空.txt"), ExternalPathVerdict::empty},
        {at("大.zip"), ExternalPathVerdict::oversized},
        {at("setup.exe"), ExternalPathVerdict::refusedType},
        {at("照片.png"), ExternalPathVerdict::refusedType},
        {at("env.txt"), ExternalPathVerdict::systemFile},
        {at("kernel.txt"), ExternalPathVerdict::systemFile},
        {at("zero.bin"), ExternalPathVerdict::systemFile},
        {at("proc") + QStringLiteral("/self/status"), ExternalPathVerdict::systemFile},
        {QStringLiteral("/proc/self/environ"), ExternalPathVerdict::systemFile},
        {QStringLiteral("/dev/null"), ExternalPathVerdict::systemFile},
        {QStringLiteral("relative.pdf"), ExternalPathVerdict::notLocal},
        {QStringLiteral("file://server/share/x.pdf"), ExternalPathVerdict::notLocal},
        {QStringLiteral("/") + QString(kExternalMaxPathLength, QLatin1Char('a')), ExternalPathVerdict::pathTooLong},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.left(80).toStdString());
        EXPECT_EQ(screenExternalPath(c.path), c.expected);
    }
    // Reading past permissions needs a user other than root.
    if (::geteuid() != 0) {
        EXPECT_EQ(screenExternalPath(at("锁住.docx")), ExternalPathVerdict::unreadable);
    }
    EXPECT_EQ(externalPathVerdictText(ExternalPathVerdict::systemFile),
              QStringLiteral("指向系统目录（/proc、/sys 或 /dev），不能接收"));
    EXPECT_EQ(externalPathVerdictText(ExternalPathVerdict::empty), QStringLiteral("是空文件"));
    EXPECT_TRUE(externalPathVerdictText(ExternalPathVerdict::accepted).isEmpty());
}

// A file is judged by what it is, whatever it and a link to it are called, and found
// whatever the bytes of its name: a picture.png that leads to a program is a program, a name
// that is not UTF-8 is no missing file, a name of blanks is a file too.
TEST(ExternalPath, AFileIsJudgedByWhatItIsAndFoundWhateverItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&](const char *name) { return dir.filePath(QString::fromUtf8(name)); };
    const QString program = QStandardPaths::findExecutable(QStringLiteral("env"));
    ASSERT_FALSE(program.isEmpty());
    ASSERT_TRUE(QFile::link(program, at("picture.png")));
    writeOfferedFile(at("report.pdf"), QByteArray("\x7f"
                                                  "ELF\x02\x01\x01",
                                                  7)
                                           + QByteArray(4096, '\0'));
    writeOfferedFile(at("notes.txt"), "#!/bin/sh\necho notes\n");
    QByteArray windows = "MZ" + QByteArray(0x3A, '\0') + QByteArray::fromHex("80000000") + QByteArray(0x40, '\0')
                         + QByteArray("PE\0\0", 4);
    writeOfferedFile(at("setup"), windows);
    writeOfferedFile(at("mz.txt"), "MZ 部门年度总结");
    writeOfferedFile(at("   "), "blank name");
    // A file whose name is the Latin-1 bytes of "café.txt", made through the system's bytes.
    const QString latin1 = writeFileOfBytePath(QFile::encodeName(dir.path()) + "/caf\xe9.txt", "x");

    const struct
    {
        QString path;
        ExternalPathVerdict expected;
    } cases[] = {
        {at("picture.png"), ExternalPathVerdict::program}, {at("report.pdf"), ExternalPathVerdict::program},
        {at("notes.txt"), ExternalPathVerdict::program},   {at("setup"), ExternalPathVerdict::program},
        {at("mz.txt"), ExternalPathVerdict::accepted},     {at("   "), ExternalPathVerdict::accepted},
        {latin1, ExternalPathVerdict::accepted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(externalShownName(c.path).toStdString());
        EXPECT_EQ(screenExternalPath(c.path), c.expected);
    }
    EXPECT_EQ(externalPathVerdictText(ExternalPathVerdict::program), QStringLiteral("是可执行程序，不能接收"));
}

TEST(ExternalPath, OnlyTheSystemsOwnTreesCount)
{
    for (const char *inside : {"/proc", "/proc/1/mem", "/sys/class", "/dev", "/dev/shm/x"})
        EXPECT_TRUE(inSystemTree(QString::fromUtf8(inside))) << inside;
    for (const char *outside : {"/", "/process", "/system/a", "/devices", "/home/clerk/dev/x", "/tmp/proc"})
        EXPECT_FALSE(inSystemTree(QString::fromUtf8(outside))) << outside;
}

TEST(ExternalPath, OddAndLongNamesAreKeptWithTheirExtensionAndShownOnOneLine)
{
    struct Case
    {
        QString given;
        QString name;   // externalFileName
        QString shown;  // externalShownName
    };
    const QChar odd = QChar::ReplacementCharacter;
    const Case cases[] = {
        {QStringLiteral("/d/会议\n纪要.docx"), QStringLiteral("会议纪要.docx"),
         QStringLiteral("会议") + odd + QStringLiteral("纪要.docx")},
        {QStringLiteral("/d/\n"), kUnnamedExternalFile, QString(odd)},
        {QStringLiteral("/d/\t\r\n"), kUnnamedExternalFile, QString(3, odd)},
        {QStringLiteral("/d/   "), kUnnamedExternalFile, kUnnamedExternalFile},
        {QStringLiteral("/d/"), QString(), QStringLiteral("/d/")},
        {QStringLiteral("/d/.env"), QStringLiteral(".env"), QStringLiteral(".env")},
        {QStringLiteral("/d/\u202Efdp.exe"), QStringLiteral("fdp.exe"), odd + QStringLiteral("fdp.exe")},
        {QStringLiteral("/d/\x01.pdf"), kUnnamedExternalFile + QStringLiteral(".pdf"), odd + QStringLiteral(".pdf")},
        // Names whose bytes are not UTF-8 read in their likely encoding.
        {NativePath::fromBytes("/d/caf\xe9.txt"), QStringLiteral("café.txt"), QStringLiteral("café.txt")},
        {NativePath::fromBytes("/d/\xb1\xa8\xb8\xe6.txt"), QStringLiteral("报告.txt"), QStringLiteral("报告.txt")},
        // A long name is cut to 150 bytes before its extension, not through it.
        {QStringLiteral("/d/") + QString(80, QChar(0x957f)) + QStringLiteral(".pdf"),
         QString(50, QChar(0x957f)) + QStringLiteral(".pdf"), QString(80, QChar(0x957f)) + QStringLiteral(".pdf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(externalFileName(c.given), c.name);
        EXPECT_EQ(externalShownName(c.given), c.shown);
    }
}
