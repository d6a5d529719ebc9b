#include "core/network/llm_config_notifier.h"
#include "core/network/token_store.h"
#include "core/platform/preference_store.h"
#include "support/wait_for.h"
#include "support/in_memory_credential_store.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"
#include "support/test_file.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kPrefsKey = QStringLiteral("llm_config_v1");
const QString kSecret = QStringLiteral("sk-secret-123");

class LlmConfigNotifierTest : public ::testing::Test
{
protected:
    // The notifier as the program builds it at start: fresh preferences, then load().
    std::unique_ptr<LlmConfigNotifier> start()
    {
        prefs = std::make_unique<PreferenceStore>(PreferenceStore::openDefault());
        auto notifier = std::make_unique<LlmConfigNotifier>(*prefs, credentials);
        waitFor(notifier->load());
        return notifier;
    }

    void storePreference(const QString &text)
    {
        PreferenceStore old = PreferenceStore::openDefault();
        old.setString(kPrefsKey, text);
    }

    QByteArray prefsFile() const { return testFileContent(prefs->filePath()); }

    // The key's entry of this data folder.
    static QString folderEntry()
    {
        return LlmConfigNotifier::credentialKey + u' ' + TokenStore::dataFolderOf(PreferenceStore::openDefault());
    }

    TempHome home;
    InMemoryCredentialStore credentials;
    std::unique_ptr<PreferenceStore> prefs;
};

TEST_F(LlmConfigNotifierTest, ASavedConfigurationComesBackAtTheNextStartWithTheKeyOnlyInTheCredentialStore)
{
    const LlmConfig config(QStringLiteral("https://api.example.com/v1"), kSecret, QStringLiteral("qwen-plus"));
    {
        auto notifier = start();
        int changes = 0;
        QObject::connect(notifier.get(), &LlmConfigNotifier::stateChanged, [&changes] { ++changes; });
        QFuture<void> written = notifier->save(config);
        EXPECT_EQ(notifier->state(), config);
        EXPECT_EQ(changes, 1);
        waitFor(written);
    }
    EXPECT_EQ(prefs->getString(kPrefsKey),
              QStringLiteral(R"({"base":"https://api.example.com/v1","key":"","model":"qwen-plus"})"));
    EXPECT_FALSE(prefsFile().contains(kSecret.toUtf8()));
    EXPECT_EQ(credentials.entries().value(folderEntry()), kSecret);

    EXPECT_EQ(start()->state(), config);
}

TEST_F(LlmConfigNotifierTest, AKeyOlderVersionsLeftInThePreferenceIsTakenOverOnceAndRemovedThere)
{
    storePreference(QStringLiteral(R"({"base":"https://x","key":"sk-secret-123","model":"m"})"));
    auto notifier = start();

    EXPECT_EQ(notifier->state(), LlmConfig(QStringLiteral("https://x"), kSecret, QStringLiteral("m")));
    EXPECT_EQ(credentials.entries().value(folderEntry()), kSecret);
    EXPECT_EQ(prefs->getString(kPrefsKey), QStringLiteral(R"({"base":"https://x","key":"","model":"m"})"));
    EXPECT_FALSE(prefsFile().contains(kSecret.toUtf8()));
}

TEST_F(LlmConfigNotifierTest, TheCredentialStoreKeyWinsOverAPreferenceLeftoverWhichIsRemoved)
{
    credentials.put(folderEntry(), QStringLiteral("sk-current"));
    storePreference(QStringLiteral(R"({"base":"https://x","key":"sk-old","model":"m"})"));
    auto notifier = start();

    EXPECT_EQ(notifier->state().key(), QStringLiteral("sk-current"));
    EXPECT_EQ(credentials.entries().value(folderEntry()), QStringLiteral("sk-current"));
    EXPECT_FALSE(prefsFile().contains("sk-old"));
}

TEST_F(LlmConfigNotifierTest, WithoutACredentialServiceTheKeyLivesForThisRunOnlyAndLeavesThePreferenceFile)
{
    storePreference(QStringLiteral(R"({"base":"https://x","key":"sk-old","model":"m"})"));
    credentials.setAvailable(false);
    auto notifier = start();
    EXPECT_EQ(notifier->state().key(), QStringLiteral("sk-old"));
    EXPECT_FALSE(notifier->keyPersistent());
    // The clear-text leftover is gone from the file; the rest of the configuration stays.
    EXPECT_FALSE(prefsFile().contains("sk-old"));
    EXPECT_EQ(prefs->getString(kPrefsKey), QStringLiteral(R"({"base":"https://x","key":"","model":"m"})"));

    waitFor(notifier->save(LlmConfig(QStringLiteral("https://x"), kSecret, QStringLiteral("m"))));
    EXPECT_EQ(notifier->state().key(), kSecret);
    EXPECT_FALSE(prefsFile().contains(kSecret.toUtf8()));
    EXPECT_TRUE(credentials.entries().isEmpty());
}

TEST_F(LlmConfigNotifierTest, SavingABlankKeyRemovesTheStoredOne)
{
    credentials.put(folderEntry(), kSecret);
    auto notifier = start();
    waitFor(notifier->save(LlmConfig(QStringLiteral("http://127.0.0.1:11434"), QString(), QStringLiteral("m"))));
    EXPECT_FALSE(credentials.entries().contains(folderEntry()));
}

TEST_F(LlmConfigNotifierTest, ASaveBeforeTheKeyHasBeenReadIsNotOverwrittenByTheRead)
{
    credentials.put(folderEntry(), QStringLiteral("sk-old"));
    prefs = std::make_unique<PreferenceStore>(PreferenceStore::openDefault());
    LlmConfigNotifier notifier(*prefs, credentials);
    QFuture<void> loading = notifier.load();
    const LlmConfig saved(QStringLiteral("https://x"), kSecret, QStringLiteral("m"));
    notifier.save(saved);
    waitFor(loading);
    drainEvents();
    EXPECT_EQ(notifier.state(), saved);
    EXPECT_EQ(credentials.entries().value(folderEntry()), kSecret);
}

// The previous version kept one key for every data folder.
TEST_F(LlmConfigNotifierTest, TheSharedKeyOfThePreviousVersionMovesOnlyToAFolderConfiguredForChat)
{
    credentials.put(LlmConfigNotifier::credentialKey, kSecret);
    EXPECT_TRUE(start()->state().key().isEmpty()) << "a folder without chat settings";
    EXPECT_EQ(credentials.entries().keys(), QStringList{LlmConfigNotifier::credentialKey});

    storePreference(QStringLiteral(R"({"base":"https://x","key":"","model":"m"})"));
    EXPECT_EQ(start()->state().key(), kSecret);
    EXPECT_EQ(credentials.entries().keys(), QStringList{folderEntry()}) << "moved, not copied";
    EXPECT_FALSE(prefsFile().contains(kSecret.toUtf8()));
}

TEST_F(LlmConfigNotifierTest, AMissingOrMalformedPreferenceGivesTheEmptyConfiguration)
{
    for (const char *stored : {"", "   ", "not json", "[1,2]", "\"text\""}) {
        storePreference(QString::fromUtf8(stored));
        EXPECT_EQ(start()->state(), LlmConfig()) << stored;
    }
    storePreference(QStringLiteral(R"({"base":"https://x"})"));
    const LlmConfig onlyBase = start()->state();
    EXPECT_EQ(onlyBase, LlmConfig(QStringLiteral("https://x"), QString(), QString()));
    EXPECT_FALSE(onlyBase.isReady());
}

}  // namespace
