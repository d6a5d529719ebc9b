#include "core/platform/preference_store.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

#include <gtest/gtest.h>

TEST(PreferenceStore, ValuesSurviveReopeningWithTheirTypes)
{
    TempHome home;
    {
        PreferenceStore prefs = PreferenceStore::openDefault();
        EXPECT_TRUE(prefs.setString("name", "值班表"));
        EXPECT_TRUE(prefs.setInt("last_sync_ms", 1'780'000'000'123));
        EXPECT_TRUE(prefs.setDouble("scale", 1.25));
        EXPECT_TRUE(prefs.setBool("dark", true));
        EXPECT_TRUE(prefs.setStringList("recent", {"a", "b"}));
        EXPECT_TRUE(prefs.setString("gone", "x"));
        EXPECT_TRUE(prefs.remove("gone"));
    }
    PreferenceStore prefs = PreferenceStore::openDefault();
    EXPECT_EQ(prefs.getString("name"), QString("值班表"));
    EXPECT_EQ(prefs.getInt("last_sync_ms"), 1'780'000'000'123);
    EXPECT_EQ(prefs.getDouble("scale"), 1.25);
    EXPECT_EQ(prefs.getBool("dark"), true);
    EXPECT_EQ(prefs.getStringList("recent"), QStringList({"a", "b"}));
    EXPECT_FALSE(prefs.contains("gone"));
    // A key read as the wrong type gives nothing rather than a made-up value.
    EXPECT_FALSE(prefs.getInt("name").has_value());
    EXPECT_FALSE(prefs.getString("dark").has_value());
    EXPECT_FALSE(prefs.getBool("missing").has_value());
}

TEST(PreferenceStore, ADamagedFileIsKeptAsideAndReadsAsEmpty)
{
    TempHome home;
    const QString path = PreferenceStore::openDefault().filePath();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"dark\": tru");
    }
    PreferenceStore prefs = PreferenceStore::openDefault();
    EXPECT_TRUE(prefs.keys().isEmpty());
    const QStringList aside =
        QDir(QFileInfo(path).path()).entryList({QStringLiteral("prefs.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path).path() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{\"dark\": tru"));

    // The program goes on: the next write replaces the damaged file with a good one.
    EXPECT_TRUE(prefs.setBool("dark", false));
    EXPECT_EQ(PreferenceStore::openDefault().getBool("dark"), false);
}

TEST(PreferenceStore, AFileHoldingAnArrayIsTreatedAsDamaged)
{
    TempHome home;
    const QString path = PreferenceStore::openDefault().filePath();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[1,2]");
    }
    EXPECT_TRUE(PreferenceStore::openDefault().keys().isEmpty());
    // A file nested 100,000 levels deep is damaged too, not a crash.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"a\":" + QByteArray(100'000, '[') + QByteArray(100'000, ']') + "}");
    }
    EXPECT_TRUE(PreferenceStore::openDefault().keys().isEmpty());
}

TEST(PreferenceStore, AFileThatCannotBeReadIsNeverReplacedAndTakenBackOnceReadable)
{
    TempHome home;
    const QString path = PreferenceStore::openDefault().filePath();
    // A folder in the file's place cannot be read by anyone, root included.
    ASSERT_TRUE(QDir().mkpath(path));
    PreferenceStore prefs = PreferenceStore::openDefault();
    EXPECT_FALSE(prefs.setString("theme", "dark"));
    EXPECT_TRUE(prefs.lastError().startsWith(QStringLiteral("偏好设置文件无法读取")))
        << prefs.lastError().toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(prefs.getString("theme"), QString("dark"));
    EXPECT_FALSE(prefs.remove("old"));

    // Once the file reads again, its keys come back with the changes made meanwhile.
    ASSERT_TRUE(QDir().rmdir(path));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"keep":1,"old":2,"theme":"light"})");
    }
    EXPECT_TRUE(prefs.setBool("dark", true));
    EXPECT_TRUE(prefs.lastError().isEmpty());
    PreferenceStore reopened = PreferenceStore::openDefault();
    EXPECT_EQ(reopened.getInt("keep"), 1);
    EXPECT_FALSE(reopened.contains("old"));
    EXPECT_EQ(reopened.getString("theme"), QString("dark"));
    EXPECT_EQ(reopened.getBool("dark"), true);
}

TEST(PreferenceStore, AFileWithoutReadPermissionKeepsEveryKey)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads a file of mode 0200 all the same; the folder case covers it";
    TempHome home;
    const QString path = PreferenceStore::openDefault().filePath();
    {
        PreferenceStore prefs = PreferenceStore::openDefault();
        ASSERT_TRUE(prefs.setString("a", "1"));
        ASSERT_TRUE(prefs.setString("b", "2"));
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    {
        PreferenceStore prefs = PreferenceStore::openDefault();
        EXPECT_FALSE(prefs.setString("c", "3"));
        EXPECT_FALSE(prefs.lastError().isEmpty());
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    PreferenceStore prefs = PreferenceStore::openDefault();
    EXPECT_EQ(prefs.getString("a"), QString("1"));
    EXPECT_EQ(prefs.getString("b"), QString("2"));
}

namespace {

// The file's values as they are on disk at this moment, read without a store.
QJsonObject preferenceFileOnDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

TEST(PreferenceStore, ValuesWrittenSoonInQuickSuccessionEndOnDiskWithTheLastOfEach)
{
    TempHome home;
    const QString path = PreferenceStore::openDefault().filePath();
    {
        PreferenceStore prefs = PreferenceStore::openDefault();
        ASSERT_TRUE(prefs.setString("name", "值班表"));
        for (int i = 1; i <= 300; ++i) {
            prefs.setBoolSoon("collapsed", i % 2 == 0);
            prefs.setDoubleSoon("width", 180 + i);
        }
        // Memory has the newest values at once.
        EXPECT_EQ(prefs.getDouble("width"), 480);
        // Closed right after: nothing handed to the worker is lost.
    }
    PreferenceStore reopened = PreferenceStore::openDefault();
    EXPECT_EQ(reopened.getBool("collapsed"), true);
    EXPECT_EQ(reopened.getDouble("width"), 480);
    EXPECT_EQ(reopened.getString("name"), QString("值班表"));
}

TEST(PreferenceStore, APlainWriteAfterWritesInTheBackgroundIsNeverOvertakenByThem)
{
    TempHome home;
    PreferenceStore prefs = PreferenceStore::openDefault();
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 50; ++i)
            prefs.setDoubleSoon("width", round * 100 + i);
        // The plain setter returns with the file holding its value and every earlier one.
        ASSERT_TRUE(prefs.setInt("round", round));
        QJsonObject disk = preferenceFileOnDisk(prefs.filePath());
        EXPECT_EQ(disk.value("round").toInt(-1), round);
        EXPECT_EQ(disk.value("width").toDouble(), round * 100 + 49);
        // Nothing older lands after it.
        prefs.flush();
        disk = preferenceFileOnDisk(prefs.filePath());
        EXPECT_EQ(disk.value("round").toInt(-1), round);
        EXPECT_EQ(disk.value("width").toDouble(), round * 100 + 49);
    }
    // A plain removal is not undone by a background write still on its way either.
    prefs.setBoolSoon("collapsed", true);
    ASSERT_TRUE(prefs.remove("collapsed"));
    prefs.flush();
    EXPECT_FALSE(preferenceFileOnDisk(prefs.filePath()).contains("collapsed"));
}

TEST(PreferenceStore, AFailedWriteInTheBackgroundShowsInLastErrorAndTheValueStaysInMemory)
{
    TempHome home;
    // A plain file where the store's folder should be: no file can be made below it.
    const QString blocker = home.filePath(QStringLiteral("blocked"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    PreferenceStore prefs(blocker + QStringLiteral("/prefs.json"));
    prefs.setBoolSoon("collapsed", true);
    prefs.flush();
    EXPECT_TRUE(prefs.lastError().startsWith(QStringLiteral("偏好设置无法保存"))) << prefs.lastError().toStdString();
    EXPECT_EQ(prefs.getBool("collapsed"), true);

    // Once the folder can be made, the next write in the background succeeds and clears it.
    ASSERT_TRUE(QFile::remove(blocker));
    ASSERT_TRUE(QDir().mkpath(blocker));
    prefs.setDoubleSoon("width", 250);
    prefs.flush();
    EXPECT_TRUE(prefs.lastError().isEmpty()) << prefs.lastError().toStdString();
    const QJsonObject disk = preferenceFileOnDisk(prefs.filePath());
    EXPECT_EQ(disk.value("collapsed").toBool(), true);
    EXPECT_EQ(disk.value("width").toDouble(), 250);
}
