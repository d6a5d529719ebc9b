// What is at a path that a file is offered from (a later start of the program, a share):
// judged before a byte is read, with links followed to their end, so that nothing of /proc,
// /sys or /dev is read whatever a link to it is called; and the names such files are known
// and shown by, a name with a line break included.
#include "core/files/external_file_rules.h"

#include <QDir>
#include <QFile>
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
        {QStringLiteral("/d/会议\n纪要.docx"), QStringLiteral("会议纪要.docx"), QStringLiteral("会议") + odd + QStringLiteral("纪要.docx")},
        {QStringLiteral("/d/\n"), kUnnamedExternalFile, QString(odd)},
        {QStringLiteral("/d/\t\r\n"), kUnnamedExternalFile, QString(3, odd)},
        {QStringLiteral("/d/   "), QString(), QStringLiteral("   ")},
        {QStringLiteral("/d/"), QString(), QStringLiteral("/d/")},
        {QStringLiteral("/d/.env"), QStringLiteral(".env"), QStringLiteral(".env")},
        {QStringLiteral("/d/\u202Efdp.exe"), QStringLiteral("fdp.exe"), odd + QStringLiteral("fdp.exe")},
        {QStringLiteral("/d/\x01.pdf"), kUnnamedExternalFile + QStringLiteral(".pdf"), odd + QStringLiteral(".pdf")},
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
