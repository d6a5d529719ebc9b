#include "core/network/token_store.h"
#include "core/platform/keychain_credential_store.h"
#include "core/platform/preference_store.h"
#include "support/wait_for.h"
#include "support/in_memory_credential_store.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"
#include "support/test_file.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kUser = QStringLiteral(R"({"id":7,"username":"alice"})");

class TokenStoreTest : public ::testing::Test
{
protected:
    // A token store as the program builds it at start: fresh preferences, then load().
    std::unique_ptr<TokenStore> start(CredentialStore &store)
    {
        prefs = std::make_unique<PreferenceStore>(PreferenceStore::openDefault());
        auto tokens = std::make_unique<TokenStore>(store, *prefs);
        QObject::connect(tokens.get(), &TokenStore::sessionOnly, [this](const QString &message) {
            notices << message;
        });
        waitFor(tokens->load());
        return tokens;
    }

    QByteArray prefsFile() const { return testFileContent(prefs->filePath()); }

    TempHome home;
    InMemoryCredentialStore credentials;
    std::unique_ptr<PreferenceStore> prefs;
    QStringList notices;
};

TEST_F(TokenStoreTest, ValuesOlderVersionsLeftInThePreferencesMoveToTheCredentialStoreOnce)
{
    {
        PreferenceStore old = PreferenceStore::openDefault();
        old.setString(QStringLiteral("auth_token"), QStringLiteral("legacy-token"));
        old.setString(QStringLiteral("auth_user_json"), kUser);
        old.setBool(QStringLiteral("dark"), true);
    }
    auto tokens = start(credentials);

    EXPECT_EQ(tokens->token(), QStringLiteral("legacy-token"));
    EXPECT_EQ(tokens->userJson(), kUser);
    EXPECT_EQ(credentials.entries().value(QStringLiteral("auth_token")), QStringLiteral("legacy-token"));
    EXPECT_EQ(credentials.entries().value(QStringLiteral("auth_user_json")), kUser);
    EXPECT_FALSE(prefs->contains(QStringLiteral("auth_token")));
    EXPECT_FALSE(prefs->contains(QStringLiteral("auth_user_json")));
    EXPECT_FALSE(prefsFile().contains("legacy-token"));
    EXPECT_EQ(prefs->getBool(QStringLiteral("dark")), true);

    // The next start reads them from the credential store.
    tokens.reset();
    tokens = start(credentials);
    EXPECT_EQ(tokens->token(), QStringLiteral("legacy-token"));
    EXPECT_EQ(tokens->userJson(), kUser);
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(TokenStoreTest, ACredentialEntryWinsAndAClearTextLeftoverIsRemoved)
{
    credentials.put(QStringLiteral("auth_token"), QStringLiteral("current"));
    PreferenceStore::openDefault().setString(QStringLiteral("auth_token"), QStringLiteral("stale"));

    auto tokens = start(credentials);

    EXPECT_EQ(tokens->token(), QStringLiteral("current"));
    EXPECT_FALSE(tokens->userJson().has_value());
    EXPECT_EQ(credentials.entries().value(QStringLiteral("auth_token")), QStringLiteral("current"));
    EXPECT_FALSE(prefsFile().contains("stale"));
}

TEST_F(TokenStoreTest, SaveAndClearChangeTheCredentialStoreAndNeverThePreferences)
{
    auto tokens = start(credentials);
    waitFor(tokens->save(QStringLiteral("t-1"), kUser));
    EXPECT_EQ(credentials.entries().value(QStringLiteral("auth_token")), QStringLiteral("t-1"));
    EXPECT_EQ(credentials.entries().value(QStringLiteral("auth_user_json")), kUser);
    EXPECT_FALSE(prefsFile().contains("t-1"));

    waitFor(tokens->saveUserJson(QStringLiteral(R"({"id":7,"username":"alice","phone":"13800000000"})")));
    EXPECT_TRUE(credentials.entries().value(QStringLiteral("auth_user_json")).contains("13800000000"));
    EXPECT_EQ(tokens->token(), QStringLiteral("t-1"));

    waitFor(tokens->clear());
    EXPECT_TRUE(credentials.entries().isEmpty());
    EXPECT_FALSE(tokens->token().has_value());
    EXPECT_FALSE(tokens->userJson().has_value());
    EXPECT_TRUE(tokens->persistent());
}

TEST_F(TokenStoreTest, WithoutACredentialServiceTheSignInLastsForThisRunOnlyAndThatIsSaidOnce)
{
    credentials.setAvailable(false);
    PreferenceStore::openDefault().setString(QStringLiteral("auth_token"), QStringLiteral("legacy"));

    auto tokens = start(credentials);
    EXPECT_EQ(tokens->token(), QStringLiteral("legacy"));
    EXPECT_FALSE(tokens->persistent());
    // The clear-text copy goes even though it could not be moved.
    EXPECT_FALSE(prefsFile().contains("legacy"));

    waitFor(tokens->save(QStringLiteral("fresh"), kUser));
    EXPECT_EQ(tokens->token(), QStringLiteral("fresh"));
    EXPECT_FALSE(prefsFile().contains("fresh"));
    waitFor(tokens->clear());
    waitFor(tokens->save(QStringLiteral("again"), kUser));

    EXPECT_EQ(notices, QStringList{TokenStore::sessionOnlyMessage()});
    EXPECT_TRUE(credentials.entries().isEmpty());

    // The next run starts without them.
    tokens.reset();
    tokens = start(credentials);
    EXPECT_FALSE(tokens->token().has_value());
}

#ifdef Q_OS_LINUX
TEST_F(TokenStoreTest, TheKeychainStoreReportsAnUnreachableSecretServiceInsteadOfStoringInTheClear)
{
    // Point D-Bus at nothing, so that no real keyring of the machine is touched.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ledra-test-bus");
    qunsetenv("DISPLAY");
    KeychainCredentialStore keychain(QStringLiteral("OmbrelTest"));

    const CredentialReply reply = waitFor(keychain.write(QStringLiteral("auth_token"), QStringLiteral("x")));
    EXPECT_EQ(reply.status, CredentialReply::Status::unavailable);

    auto tokens = start(keychain);
    waitFor(tokens->save(QStringLiteral("secret-token"), kUser));
    EXPECT_FALSE(tokens->persistent());
    EXPECT_EQ(tokens->token(), QStringLiteral("secret-token"));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_FALSE(prefsFile().contains("secret-token"));
}
#endif

}  // namespace
