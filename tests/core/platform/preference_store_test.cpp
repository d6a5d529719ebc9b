#include "core/platform/preference_store.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>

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
    const QStringList aside = QDir(QFileInfo(path).path())
                                  .entryList({QStringLiteral("prefs.json.damaged-*")}, QDir::Files);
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
}
