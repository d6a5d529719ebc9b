/*
 * Drives TokenStore through whole program starts, with an in-memory credential store and
 * preferences in a temporary home. start() opens the preferences, builds the store, listens for
 * its session-only notice and waits for load(), which is where leftovers in the preferences and
 * shared entries are taken over. The tests then compare three places: what the store answers,
 * which credential entries exist and what the preferences file holds on disk. Calling start()
 * again on the same credentials plays the next run.
 */
#include "core/network/token_store.h"
#include "core/platform/keychain_credential_store.h"
#include "core/platform/preference_store.h"
#include "support/wait_for.h"
#include "support/in_memory_credential_store.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"
#include "support/test_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace {

const QString kUser = QStringLiteral(R"({"id":7,"username":"alice"})");
const QString kOrigin = QStringLiteral("https://service.example");

class TokenStoreTest : public ::testing::Test
{
protected:
    // A token store as the program builds it at start: fresh preferences, then load().
    std::unique_ptr<TokenStore> start(CredentialStore &store, const QString &origin = kOrigin)
    {
        prefs = std::make_unique<PreferenceStore>(PreferenceStore::openDefault());
        auto tokens = std::make_unique<TokenStore>(store, *prefs, origin);
        // Connected before load(), because the missing credential service can already be noticed
        // while loading.
        QObject::connect(tokens.get(), &TokenStore::sessionOnly,
                         [this](const QString &message) { notices << message; });
        waitFor(tokens->load());
        return tokens;
    }

    // Reads the file itself rather than asking PreferenceStore, so a token left on disk is found
    // even if the object no longer reports it.
    QByteArray prefsFile() const { return testFileContent(prefs->filePath()); }

    // Declared first, so the temporary home is in place before any test opens the default
    // preferences and is removed after the other members are gone.
    TempHome home;
    InMemoryCredentialStore credentials;
    // Owned by the fixture because TokenStore receives it by reference. Each start() replaces it.
    std::unique_ptr<PreferenceStore> prefs;
    QStringList notices;
};

TEST_F(TokenStoreTest, ValuesOlderVersionsLeftInThePreferencesMoveToTheCredentialStoreOnce)
{
    {
        // The block ends this object's life before start() opens the same preferences for itself.
        PreferenceStore old = PreferenceStore::openDefault();
        old.setString(QStringLiteral("auth_token"), QStringLiteral("legacy-token"));
        old.setString(QStringLiteral("auth_user_json"), kUser);
        old.setBool(QStringLiteral("dark"), true);
    }
    auto tokens = start(credentials);

    EXPECT_EQ(tokens->token(), QStringLiteral("legacy-token"));
    EXPECT_EQ(tokens->userJson(), kUser);
    EXPECT_EQ(credentials.entries().value(tokens->tokenEntry()), QStringLiteral("legacy-token"));
    EXPECT_EQ(credentials.entries().value(tokens->userEntry()), kUser);
    EXPECT_FALSE(prefs->contains(QStringLiteral("auth_token")));
    EXPECT_FALSE(prefs->contains(QStringLiteral("auth_user_json")));
    EXPECT_FALSE(prefsFile().contains("legacy-token"));
    // Only the two sign-in values are taken out; an unrelated preference survives the move.
    EXPECT_EQ(prefs->getBool(QStringLiteral("dark")), true);

    // The next start reads them from the credential store.
    tokens.reset();
    // The previous token store was released first, since start() now replaces the PreferenceStore
    // it was built on.
    tokens = start(credentials);
    EXPECT_EQ(tokens->token(), QStringLiteral("legacy-token"));
    EXPECT_EQ(tokens->userJson(), kUser);
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(TokenStoreTest, ACredentialEntryWinsAndAClearTextLeftoverIsRemoved)
{
    // The entry has to exist before load() runs, so its name is worked out here from the key, the
    // origin and the data folder instead of being asked of a token store.
    const QString entry =
        TokenStore::entryName(TokenStore::tokenKey, kOrigin, TokenStore::dataFolderOf(PreferenceStore::openDefault()));
    credentials.put(entry, QStringLiteral("current"));
    PreferenceStore::openDefault().setString(QStringLiteral("auth_token"), QStringLiteral("stale"));

    auto tokens = start(credentials);

    EXPECT_EQ(tokens->token(), QStringLiteral("current"));
    // Neither place held a user, so the token loads without one.
    EXPECT_FALSE(tokens->userJson().has_value());
    EXPECT_EQ(credentials.entries().value(entry), QStringLiteral("current"));
    EXPECT_FALSE(prefsFile().contains("stale"));
}

TEST_F(TokenStoreTest, SaveAndClearChangeTheCredentialStoreAndNeverThePreferences)
{
    auto tokens = start(credentials);
    waitFor(tokens->save(QStringLiteral("t-1"), kUser));
    EXPECT_EQ(credentials.entries().value(tokens->tokenEntry()), QStringLiteral("t-1"));
    EXPECT_EQ(credentials.entries().value(tokens->userEntry()), kUser);
    EXPECT_FALSE(prefsFile().contains("t-1"));

    // Replaces the user entry alone; the token from the earlier save() stays as it was.
    waitFor(tokens->saveUserJson(QStringLiteral(R"({"id":7,"username":"alice","phone":"13800000000"})")));
    EXPECT_TRUE(credentials.entries().value(tokens->userEntry()).contains("13800000000"));
    EXPECT_EQ(tokens->token(), QStringLiteral("t-1"));

    waitFor(tokens->clear());
    EXPECT_TRUE(credentials.entries().isEmpty());
    EXPECT_FALSE(tokens->token().has_value());
    EXPECT_FALSE(tokens->userJson().has_value());
    // Signing out does not count as losing the credential store: a later sign-in would still be
    // kept.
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

    // Load, save, clear and save again each meet the unavailable store, giving four chances to
    // repeat the notice.
    waitFor(tokens->save(QStringLiteral("fresh"), kUser));
    EXPECT_EQ(tokens->token(), QStringLiteral("fresh"));
    EXPECT_FALSE(prefsFile().contains("fresh"));
    waitFor(tokens->clear());
    waitFor(tokens->save(QStringLiteral("again"), kUser));

    // Comparing with a one-element list checks the text and the count together.
    EXPECT_EQ(notices, QStringList{TokenStore::sessionOnlyMessage()});
    EXPECT_TRUE(credentials.entries().isEmpty());

    // The next run starts without them.
    tokens.reset();
    // The credential store is still unavailable and the clear-text copy is gone, so there is
    // nothing left to load.
    tokens = start(credentials);
    EXPECT_FALSE(tokens->token().has_value());
}

// One credential store, two data folders and two services.
TEST_F(TokenStoreTest, EachDataFolderAndServiceKeepsItsOwnSignIn)
{
    QTemporaryDir other;
    // A preference file in another directory stands for a second data folder, while the credential
    // store is shared.
    PreferenceStore otherPrefs(other.filePath(QStringLiteral("prefs.json")));
    auto here = start(credentials);
    waitFor(here->save(QStringLiteral("token-here"), kUser));

    TokenStore elsewhere(credentials, otherPrefs, kOrigin);
    waitFor(elsewhere.load());
    EXPECT_FALSE(elsewhere.token().has_value()) << "a folder never signed in comes up signed out";

    // This folder pointed at another service: no token goes there, and its sign-out (what a
    // 401 of that service leads to) leaves the first service's sign-in alone.
    auto otherService = start(credentials, QStringLiteral("https://other.example"));
    EXPECT_FALSE(otherService->token().has_value());
    waitFor(otherService->clear());
    // Starting again with the first origin shows that clear() removed only entries belonging to
    // the other service.
    EXPECT_EQ(start(credentials)->token(), QStringLiteral("token-here"));

    // Without a service there is no sign-in at all.
    EXPECT_FALSE(start(credentials, QString())->token().has_value());
}

// The previous version kept one entry pair for every data folder and service.
TEST_F(TokenStoreTest, TheSharedEntryOfThePreviousVersionMovesOnlyToAFolderSignedInAsItsAccount)
{
    struct Case
    {
        const char *what;
        std::optional<QString> authName;
        bool guest;
        bool takenOver;
    };
    // The shared user entry names alice. Only the last case passes both conditions: auth_name is
    // "alice" and the folder is not a guest's. The second has the right name but is a guest, and
    // the third has the wrong name.
    for (const Case &c : {Case{"a folder never signed in", std::nullopt, false, false},
                          Case{"a guest folder", QStringLiteral("alice"), true, false},
                          Case{"a folder signed in as another account", QStringLiteral("bob"), false, false},
                          Case{"the folder signed in as alice", QStringLiteral("alice"), false, true}}) {
        // The cases share one fixture, so the credentials start afresh here and the preferences
        // are emptied below. Otherwise an entry moved by one case could sign in the next.
        credentials = InMemoryCredentialStore();
        credentials.put(TokenStore::tokenKey, QStringLiteral("shared-token"));
        credentials.put(TokenStore::userKey, kUser);
        {
            PreferenceStore old = PreferenceStore::openDefault();
            for (const QString &key : old.keys())
                old.remove(key);
            // Without a name the key stays absent, which is how a folder that was not signed in
            // looks.
            if (c.authName)
                old.setString(QStringLiteral("auth_name"), *c.authName);
            old.setBool(QStringLiteral("auth_guest"), c.guest);
        }
        auto tokens = start(credentials);
        EXPECT_EQ(tokens->token().has_value(), c.takenOver) << c.what;
        if (c.takenOver) {
            EXPECT_EQ(tokens->token(), QStringLiteral("shared-token"));
            EXPECT_EQ(tokens->userJson(), kUser);
            // The complete key list is compared, so this also shows that the two shared entries
            // are gone.
            EXPECT_EQ(credentials.entries().keys(), (QStringList{tokens->tokenEntry(), tokens->userEntry()}))
                << "moved, so no other folder takes it";
        } else {
            EXPECT_EQ(credentials.entries().keys(), (QStringList{TokenStore::tokenKey, TokenStore::userKey})) << c.what;
        }
    }
}

#ifdef Q_OS_LINUX
TEST_F(TokenStoreTest, TheKeychainStoreReportsAnUnreachableSecretServiceInsteadOfStoringInTheClear)
{
    // Point D-Bus at nothing, so that no real keyring of the machine is touched.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ledra-test-bus");
    // D-Bus can also look for a session bus through the X display, so that way is closed too.
    qunsetenv("DISPLAY");
    KeychainCredentialStore keychain(QStringLiteral("OmbrelTest"));

    const CredentialReply reply = waitFor(keychain.write(QStringLiteral("auth_token"), QStringLiteral("x")));
    EXPECT_EQ(reply.status, CredentialReply::Status::unavailable);

    // The same unreachable keychain behind a TokenStore: the token is kept in memory for this run,
    // with one notice and nothing written to the preferences file.
    auto tokens = start(keychain);
    waitFor(tokens->save(QStringLiteral("secret-token"), kUser));
    EXPECT_FALSE(tokens->persistent());
    EXPECT_EQ(tokens->token(), QStringLiteral("secret-token"));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_FALSE(prefsFile().contains("secret-token"));
}
#endif

}  // namespace
