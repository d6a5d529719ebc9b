/*
 * Checks how installer packages are recognised by file name, listed and deleted in one folder, and
 * how sizes are shown as text. The fixture writes real files with chosen sizes and times into a
 * temporary home. The service gets its folder from a callback, which lets a test point it at that
 * home, at a folder that does not exist or at a lookup that throws. Scans and deletions are
 * asynchronous, so each result is awaited before it is checked.
 */
#include "core/update/installer_space.h"

#include "support/wait_for.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(InstallerNames, versionedOlderAndForeignNames)
{
    // Letter case is ignored in matching, and the label is rebuilt in lower case. A .part ending
    // marks an unfinished zip but makes an apk name foreign, and the name has to begin with the
    // known prefix, so one that merely contains it is refused.
    const struct
    {
        const char *name;
        bool package;
        const char *version;
        std::optional<qint64> build;
        bool partial;
        const char *label;
    } cases[] = {
        {"ombrel-update-v2.2.46-b106.zip", true, "2.2.46", 106, false, "v2.2.46 (b106)"},
        {"ombrel-update-v2.2.46-b106.zip.part", true, "2.2.46", 106, true, "v2.2.46 (b106)"},
        {"OMBREL-MAC-V2.2.46-B106.DMG", true, "2.2.46", 106, false, "v2.2.46 (b106)"},
        {"ombrel-2.1.0-macos.dmg", true, "2.1.0", std::nullopt, false, "v2.1.0"},
        {"ombrel-2.1.0.apk", true, "2.1.0", std::nullopt, false, "v2.1.0"},
        {"ombrel-2.1.0.apk.part", false, "", std::nullopt, false, ""},
        {"ombrel-setup-2.2.46.exe", false, "", std::nullopt, false, ""},
        {"notes-ombrel-2.1.0.zip", false, "", std::nullopt, false, ""},
        {"ombrel-.zip", false, "", std::nullopt, false, ""},
    };
    for (const auto &c : cases) {
        const std::optional<InstallerPkg> pkg = parseInstallerName(QString::fromUtf8(c.name));
        ASSERT_EQ(pkg.has_value(), c.package) << c.name;
        if (!pkg)
            continue;
        EXPECT_EQ(pkg->version, QString::fromUtf8(c.version)) << c.name;
        EXPECT_EQ(pkg->build, c.build) << c.name;
        EXPECT_EQ(pkg->partial, c.partial) << c.name;
        EXPECT_EQ(pkg->versionLabel(), QString::fromUtf8(c.label)) << c.name;
        // A name alone tells nothing about size or place; those are filled in when a folder is
        // scanned.
        EXPECT_EQ(pkg->size, 0);
        EXPECT_TRUE(pkg->path.isEmpty());
    }
    EXPECT_EQ(InstallerPkg().versionLabel(), QStringLiteral("未知版本"));
}

TEST(FormatBytes, stepsOf1024WithTheUnitsDecimals)
{
    // The unit changes exactly at a power of 1024 and before rounding: 1048575 is one byte short
    // of a megabyte, so it is divided by 1024 and rounds to 1024.0KB instead of becoming 1.0MB.
    // Bytes have no decimals, KB and MB one, GB two.
    const struct
    {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "0B"},          {1023, "1023B"},        {1024, "1.0KB"},       {1536, "1.5KB"}, {1048575, "1024.0KB"},
        {1048576, "1.0MB"}, {1073741824, "1.00GB"}, {5368709120, "5.00GB"}};
    for (const auto &c : cases)
        EXPECT_EQ(formatBytes(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

class PkgSpaceTest : public ::testing::Test
{
protected:
    // Creates missing parent folders, so a relative path may contain a subfolder. The open is
    // checked with EXPECT because ASSERT can only be used in a function returning void.
    QString write(const QString &relative, qint64 size, const QDateTime &modified)
    {
        const QString path = home.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        // Buffered bytes written after the time is set would move the modification time to the
        // present, so they go out first.
        file.flush();
        file.setFileTime(modified, QFileDevice::FileModificationTime);
        return path;
    }

    TempHome home;
    // The callback reads home each time it is called, so home is declared first and outlives the
    // service.
    PkgSpaceService service{[this] { return home.path(); }};
    QDateTime day = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
};

TEST_F(PkgSpaceTest, findsThePackagesDirectlyInTheFolderNewestFirst)
{
    write(QStringLiteral("ombrel-update-v2.2.45-b105.zip"), 300, day);
    write(QStringLiteral("ombrel-update-v2.2.46-b106.zip.part"), 200, day.addDays(2));
    write(QStringLiteral("ombrel-2.1.0-macos.dmg"), 100, day.addDays(1));
    write(QStringLiteral("ombrel-setup.exe"), 50, day);
    write(QStringLiteral("notes.txt"), 50, day);
    // This file is the newest of all, so a scan that went into subfolders would list it first.
    write(QStringLiteral("nested/ombrel-update-v2.2.47-b107.zip"), 50, day.addDays(3));

    const PkgScanResult result = waitFor(service.scan());
    QStringList names;
    for (const InstallerPkg &pkg : result.packages)
        names << pkg.name;
    EXPECT_EQ(names, (QStringList{"ombrel-update-v2.2.46-b106.zip.part", "ombrel-2.1.0-macos.dmg",
                                  "ombrel-update-v2.2.45-b105.zip"}));
    // 300 + 200 + 100: the three 50-byte files, two with foreign names and one in a subfolder, add
    // nothing.
    EXPECT_EQ(result.totalBytes, 600);
    EXPECT_EQ(result.packages.front().size, 200);
    EXPECT_TRUE(result.packages.front().partial);
    EXPECT_EQ(result.packages.front().modified, day.addDays(2));
    EXPECT_EQ(result.packages.front().path, home.filePath(QStringLiteral("ombrel-update-v2.2.46-b106.zip.part")));
}

TEST_F(PkgSpaceTest, aMissingOrUnavailableFolderIsAnEmptyResult)
{
    PkgSpaceService missing([this] { return home.filePath(QStringLiteral("nowhere")); });
    EXPECT_TRUE(waitFor(missing.scan()).isEmpty());
    // An exception from the folder lookup must not reach the caller; the scan comes back empty and
    // a deletion reports zero files.
    PkgSpaceService failing([]() -> QString { throw std::runtime_error("no temp folder"); });
    const PkgScanResult none = waitFor(failing.scan());
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.totalBytes, 0);
    EXPECT_EQ(waitFor(failing.deleteFiles({home.filePath(QStringLiteral("x"))})), 0);
}

TEST_F(PkgSpaceTest, deletesOnlyPackagesThatStillExistInTheFolder)
{
    const QString first = write(QStringLiteral("ombrel-update-v2.2.45-b105.zip"), 10, day);
    const QString second = write(QStringLiteral("ombrel-mac-v2.2.46-b106.dmg.part"), 10, day);
    const QString other = write(QStringLiteral("report.docx"), 10, day);
    const QString nested = write(QStringLiteral("nested/ombrel-2.0.0.zip"), 10, day);

    // The first path looks like a package but no such file exists. It comes first to show that a
    // miss neither stops the remaining deletions nor counts towards the result.
    const int deleted = waitFor(
        service.deleteFiles({home.filePath(QStringLiteral("ombrel-update-v9-b9.zip")), first, second, other, nested}));
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(other)) << "not a package";
    EXPECT_TRUE(QFile::exists(nested)) << "not in the scanned folder";
}

}  // namespace
