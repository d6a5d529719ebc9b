#include "core/auth/auth_controller.h"
#include "core/auth/auth_service.h"
#include "support/service_harness.h"

#include <QException>
#include <QPromise>

#include <gtest/gtest.h>

#include <memory>

namespace {

using MaybeText = AuthController::MaybeText;

// A wipe that has already failed: waiting on it throws at once. The future shares its state with
// the promise, so it stays usable after the promise goes out of scope.
QFuture<void> failedWipe()
{
    QPromise<void> promise;
    promise.start();
    promise.setException(QException());
    promise.finish();
    return promise.future();
}

// Each boot() is one run of the program: the client side and the controller are built again
// from what the previous run stored, against the same stand-in service.
class AuthControllerTest : public ::testing::Test
{
protected:
    AuthControllerTest()
    {
        aliceId = harness.service().seedAccount(QStringLiteral("alice"), QStringLiteral("secret1"));
        boot();
    }

    void boot()
    {
        // Taken down from the top: the controller is built on the service and the service on the
        // harness's client, which restart() is about to replace. Restarting first would leave both
        // on a client that is gone.
        controller.reset();
        service.reset();
        harness.restart();
        service = std::make_unique<AuthService>(harness.client());
        controller = std::make_unique<AuthController>(
            *service, harness.tokens(), harness.prefs(), harness.events(),
            [this] {
                ++wipes;
                // Copied at the moment of the wipe, since the state afterwards cannot tell what
                // came first. The pointer is set only once make_unique has returned, so the wipe
                // must not be called from the controller's constructor.
                stateAtWipe = controller->state();
                return wipeFails ? failedWipe() : QtFuture::makeReadyFuture();
            },
            clock);
        // Connected after construction, so the state loaded at start is not counted. The
        // connection ends with its controller, but the count runs on across boots.
        QObject::connect(controller.get(), &AuthController::stateChanged, [this] { ++changes; });
    }

    void signInAsAlice()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(waitFor(controller->login(QStringLiteral("alice"), QStringLiteral("secret1"))), MaybeText());
    }

    // Any account call that the service answers with 401.
    void provoke401()
    {
        // Only the next call to this path gets the 401; later ones are answered as usual.
        harness.service().answerOnce(QStringLiteral("/api/data"), 401, {{"ok", false}});
        // The request's own failure is expected and dropped: the tests look at what the 401 did to
        // the sign-in.
        try {
            waitFor(harness.client().get(QStringLiteral("/api/data")));
        } catch (const std::exception &) {
        }
        // The forced sign-out is not awaited by the failing request; let it finish.
        ASSERT_TRUE(spinUntil([this] { return !controller->state().isAccount(); }, 2'000));
    }

    // Refers into the current controller, which boot() destroys; a test that compares across a
    // boot or a change takes a copy first.
    const AuthState &state() const { return controller->state(); }
    PreferenceStore &prefs() { return harness.prefs(); }

    // Moves only when a test advances it, so time stamps can be compared exactly.
    FixedClock clock{QDateTime(QDate(2024, 5, 6), QTime(9, 30))};
    // Members are destroyed in reverse order, so the harness and the clock must stay declared
    // before the service and the controller that use them.
    ServiceHarness harness;
    std::unique_ptr<AuthService> service;
    std::unique_ptr<AuthController> controller;
    qint64 aliceId = 0;
    int changes = 0;
    int wipes = 0;
    // Read when the wipe is called, so a test can set it after boot().
    bool wipeFails = false;
    AuthState stateAtWipe;
};

TEST_F(AuthControllerTest, ASignInSurvivesARestart)
{
    EXPECT_EQ(state(), AuthState::signedOut());
    signInAsAlice();

    EXPECT_TRUE(state().isAccount());
    EXPECT_EQ(state().name, QStringLiteral("alice"));
    EXPECT_EQ(state().userId, aliceId);
    ASSERT_TRUE(state().token.has_value());
    // Name, user and token arrive in one change; listeners never see a half-filled sign-in.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(prefs().getString(QStringLiteral("auth_name")), QStringLiteral("alice"));
    EXPECT_EQ(prefs().getBool(QStringLiteral("auth_guest")), false);
    // The token is kept in the credential store alone and must not turn up among the preferences,
    // as the check two lines down makes sure.
    EXPECT_EQ(harness.credentials().entries().value(harness.tokens().tokenEntry()), *state().token);
    EXPECT_FALSE(prefs().contains(QStringLiteral("auth_token")));

    const AuthState before = state();
    boot();
    EXPECT_EQ(state(), before);
}

TEST_F(AuthControllerTest, TheProfileNameShowsFromTheNextStartAndABlankOneCountsAsUnset)
{
    prefs().setString(QStringLiteral("profile.name.v1"), QStringLiteral(" 王小明 "));
    prefs().setString(QStringLiteral("profile.org.v1"), QStringLiteral(" 办公室 "));
    signInAsAlice();
    // The sign-in takes the organisation from the profile at once, trimmed, but shows the
    // account's own name until the next start.
    EXPECT_EQ(state().name, QStringLiteral("alice"));
    EXPECT_EQ(state().org, QStringLiteral("办公室"));

    boot();
    EXPECT_EQ(state().name, QStringLiteral("王小明"));

    prefs().setString(QStringLiteral("profile.name.v1"), QStringLiteral("   "));
    boot();
    EXPECT_EQ(state().name, QStringLiteral("alice"));
}

TEST_F(AuthControllerTest, GuestModeWinsOverAStoredToken)
{
    signInAsAlice();
    // Set by hand next to a live token, a pair that a sign-in does not leave, as it stores the
    // flag as false.
    prefs().setBool(QStringLiteral("auth_guest"), true);
    boot();

    EXPECT_TRUE(state().loggedIn);
    EXPECT_TRUE(state().guest);
    EXPECT_EQ(state().name, QStringLiteral("游客"));
    EXPECT_FALSE(state().token.has_value());
    EXPECT_EQ(state().userId, 0);
}

TEST_F(AuthControllerTest, ATokenWithoutAReadableUserFallsBackToTheSavedName)
{
    const struct
    {
        // An empty userJson or authName means that the entry is missing from its store. In the
        // last case the user is there, but its id is a text instead of a number.
        std::optional<QString> userJson;
        std::optional<QString> authName;
        const char *name;
    } cases[] = {
        {std::nullopt, QStringLiteral("老王"), "老王"},
        {std::nullopt, std::nullopt, "用户"},
        {QStringLiteral("{\"id\":\"x\"}"), QStringLiteral("老王"), "老王"},
    };
    for (const auto &c : cases) {
        // The token is put straight into the store, with no sign-in, so boot() has nothing else to
        // learn the user from.
        harness.credentials().put(harness.tokens().tokenEntry(), QStringLiteral("t"));
        if (c.userJson)
            harness.credentials().put(harness.tokens().userEntry(), *c.userJson);
        else
            harness.credentials().remove(harness.tokens().userEntry());
        // The stores carry over from case to case, so a missing value has to be removed, not just
        // left unset.
        if (c.authName)
            prefs().setString(QStringLiteral("auth_name"), *c.authName);
        else
            prefs().remove(QStringLiteral("auth_name"));
        boot();
        EXPECT_TRUE(state().isAccount()) << c.name;
        EXPECT_EQ(state().name, QString::fromUtf8(c.name));
        // An id of 0 stands for an unknown user, yet the token alone still makes this an account.
        EXPECT_EQ(state().userId, 0);
        EXPECT_FALSE(state().phone.has_value());
    }
}

TEST_F(AuthControllerTest, A401WhileSignedInExpiresTheSignInAndKeepsTheName)
{
    signInAsAlice();
    prefs().setString(QStringLiteral("profile.name.v1"), QStringLiteral("王小明"));
    // The profile name replaces the account name only at a start, and the test needs the two to
    // differ.
    boot();
    ASSERT_EQ(state().name, QStringLiteral("王小明"));

    provoke401();

    EXPECT_FALSE(state().loggedIn);
    EXPECT_TRUE(state().expired);
    EXPECT_EQ(state().name, QStringLiteral("王小明"));
    EXPECT_FALSE(state().token.has_value());
    EXPECT_EQ(state().userId, 0);
    // The sign-in had saved alice here; the expiry stores the name last shown instead.
    EXPECT_EQ(prefs().getString(QStringLiteral("auth_name")), QStringLiteral("王小明"));
    EXPECT_TRUE(harness.credentials().entries().isEmpty());

    // Later 401s change nothing, and the next start is plainly signed out.
    const int changesBefore = changes;
    provoke401();
    EXPECT_EQ(changes, changesBefore);
    boot();
    EXPECT_EQ(state(), AuthState::signedOut());
}

TEST_F(AuthControllerTest, A401ForAGuestOrWhenSignedOutChangesNothing)
{
    // A refused password comes back as a text to show, not as an exception.
    EXPECT_EQ(waitFor(controller->login(QStringLiteral("alice"), QStringLiteral("wrong1"))),
              QStringLiteral("用户名或密码错误"));
    EXPECT_EQ(state(), AuthState::signedOut());
    EXPECT_FALSE(prefs().contains(QStringLiteral("auth_name")));

    waitFor(controller->enterAsGuest());
    const AuthState guest = state();
    provoke401();
    EXPECT_EQ(state(), guest);
    EXPECT_TRUE(prefs().getBool(QStringLiteral("auth_guest")).value_or(false));
}

TEST_F(AuthControllerTest, SigningOutForgetsTheAccountButKeepsTheProfile)
{
    signInAsAlice();
    prefs().setString(QStringLiteral("profile.name.v1"), QStringLiteral("王小明"));
    waitFor(controller->logout());

    EXPECT_EQ(state(), AuthState::signedOut());
    EXPECT_TRUE(harness.credentials().entries().isEmpty());
    // Unlike an expiry, which keeps the name, a sign-out the user asked for removes it together
    // with the guest flag.
    EXPECT_FALSE(prefs().contains(QStringLiteral("auth_name")));
    EXPECT_FALSE(prefs().contains(QStringLiteral("auth_guest")));
    EXPECT_EQ(prefs().getString(QStringLiteral("profile.name.v1")), QStringLiteral("王小明"));
    boot();
    EXPECT_EQ(state(), AuthState::signedOut());
}

TEST_F(AuthControllerTest, GuestEntryReplacesTheAccountAndASignInLeavesGuestMode)
{
    signInAsAlice();
    prefs().setString(QStringLiteral("profile.avatar.v1"), QStringLiteral("iVBORw0KGgo="));
    waitFor(controller->enterAsGuest());
    EXPECT_TRUE(state().guest);
    // The picture was stored behind the controller's back, so guest entry does not show it; the
    // boot below reads it in.
    EXPECT_TRUE(state().avatar.isEmpty());
    EXPECT_TRUE(harness.credentials().entries().isEmpty());
    EXPECT_FALSE(prefs().contains(QStringLiteral("auth_name")));

    boot();
    EXPECT_TRUE(state().guest);
    EXPECT_EQ(state().avatar, QStringLiteral("iVBORw0KGgo="));

    signInAsAlice();
    // This start also proves that the sign-in cleared the guest flag, because a flag left behind
    // would win over the token.
    boot();
    EXPECT_TRUE(state().isAccount());
    EXPECT_EQ(state().userId, aliceId);
}

TEST_F(AuthControllerTest, DeletingTheAccountSignsOutBeforeTheLocalDataIsWiped)
{
    signInAsAlice();
    EXPECT_EQ(waitFor(controller->deleteAccount()), MaybeText());

    EXPECT_FALSE(harness.service().account(QStringLiteral("alice")).has_value());
    EXPECT_EQ(wipes, 1);
    // The order shows only in this copy: at the end the state is signed out whichever step came
    // first.
    EXPECT_EQ(stateAtWipe, AuthState::signedOut());
    EXPECT_EQ(state(), AuthState::signedOut());
    EXPECT_TRUE(harness.credentials().entries().isEmpty());
}

TEST_F(AuthControllerTest, AFailedDeletionChangesNothingAndAFailedWipeIsNotHidden)
{
    signInAsAlice();
    const AuthState signedIn = state();
    // The refusal arrives with status 200, so the controller has to go by "ok" in the body, and
    // the service's own text reaches the caller. Answered in place of the service, it leaves the
    // account there for the second deletion.
    harness.service().answerOnce(QStringLiteral("/api/account/delete"), 200,
                                 {{"ok", false}, {"error", "请先解绑设备"}});
    EXPECT_EQ(waitFor(controller->deleteAccount()), QStringLiteral("请先解绑设备"));
    EXPECT_EQ(state(), signedIn);
    EXPECT_EQ(wipes, 0);

    wipeFails = true;
    // The account is already gone from the service by now, so the sign-out stands even though the
    // wipe failed, and the message tells both halves.
    EXPECT_EQ(waitFor(controller->deleteAccount()), QStringLiteral("账号已注销，但本机数据未能清除"));
    EXPECT_EQ(state(), AuthState::signedOut());
    EXPECT_EQ(wipes, 1);
}

TEST_F(AuthControllerTest, ABoundPhoneIsKeptWithTheStoredUser)
{
    signInAsAlice();
    EXPECT_EQ(waitFor(controller->setPhone(QStringLiteral(" 13800000000 "))), MaybeText());
    EXPECT_EQ(state().phone, QStringLiteral("13800000000"));
    EXPECT_EQ(controller->phone(), QStringLiteral("13800000000"));

    boot();
    // The number comes back from the user kept in the store, not from a new request.
    EXPECT_EQ(state().phone, QStringLiteral("13800000000"));
    EXPECT_EQ(state().userId, aliceId);

    // A number of the wrong form is turned down with a text and leaves the one bound before in
    // place.
    EXPECT_EQ(waitFor(controller->setPhone(QStringLiteral("123"))),
              QStringLiteral("手机号格式不正确（1 开头 11 位数字）"));
    EXPECT_EQ(state().phone, QStringLiteral("13800000000"));
}

// Fills the bio alone and leaves the rest at its defaults, so résumés made from the same text
// compare equal.
ProfileResume resumeWithBio(const char *bio)
{
    ProfileResume resume;
    resume.bio = QString::fromUtf8(bio);
    return resume;
}

TEST_F(AuthControllerTest, SavingTheProfileStoresItAndGivesTheDocumentOnlyForAnAccount)
{
    // The guest round comes first and leaves its profile stored, so the account round saves over
    // existing values.
    for (const bool asGuest : {true, false}) {
        SCOPED_TRACE(asGuest ? "guest" : "account");
        if (asGuest)
            waitFor(controller->enterAsGuest());
        else
            signInAsAlice();
        // Gives each round a stamp of its own; without it the second round could pass on the stamp
        // left by the first.
        clock.advanceMillis(60'000);

        // The spaces around the name, organisation and role must be gone in the preferences, the
        // state and the document alike.
        const std::optional<UserProfileKv> kv =
            controller->updateFullProfile(QStringLiteral(" 王小明 "), QStringLiteral(" 办公室 "),
                                          QStringLiteral(" 科员 "), resumeWithBio("十年文秘"));

        const qint64 stamped = prefs().getInt(QStringLiteral("profile.updatedAt.v1")).value_or(0);
        EXPECT_EQ(stamped, clock.nowMillis());
        EXPECT_EQ(prefs().getString(QStringLiteral("profile.name.v1")), QStringLiteral("王小明"));
        EXPECT_EQ(prefs().getString(QStringLiteral("profile.org.v1")), QStringLiteral("办公室"));
        EXPECT_EQ(prefs().getString(QStringLiteral("profile.role.v1")), QStringLiteral("科员"));
        EXPECT_EQ(controller->profileResumeFromPrefs(prefs()), resumeWithBio("十年文秘"));
        EXPECT_EQ(state().name, QStringLiteral("王小明"));
        EXPECT_EQ(state().subtitle(),
                  asGuest ? QStringLiteral("办公室 · 科员 · 游客") : QStringLiteral("办公室 · 科员 · 负责人"));
        if (asGuest) {
            // A guest's profile is stored on the device just the same, but there is no document to
            // hand on.
            EXPECT_FALSE(kv.has_value());
            continue;
        }
        ASSERT_TRUE(kv.has_value());
        EXPECT_EQ(kv->updatedAt, stamped);
        EXPECT_EQ(kv->name, QStringLiteral("王小明"));
        EXPECT_EQ(kv->org, QStringLiteral("办公室"));
        EXPECT_EQ(kv->role, QStringLiteral("科员"));
        EXPECT_EQ(kv->resume, resumeWithBio("十年文秘"));
    }
}

TEST_F(AuthControllerTest, ABlankProfileNameFallsBackAndAnEmptyResumeIsRemoved)
{
    signInAsAlice();
    controller->updateFullProfile(QStringLiteral("王小明"), {}, {}, resumeWithBio("简介"));
    // A bio of spaces counts as nothing written, so the stored résumé is removed rather than
    // replaced by a blank one.
    ProfileResume blank = resumeWithBio("   ");
    const std::optional<UserProfileKv> kv = controller->updateFullProfile(QStringLiteral("  "), {}, {}, blank);

    EXPECT_FALSE(prefs().contains(QStringLiteral("profile.resume.v1")));
    EXPECT_EQ(controller->profileResumeFromPrefs(prefs()), std::nullopt);
    // The account's current display name stays when no profile name is set.
    EXPECT_EQ(state().name, QStringLiteral("王小明"));
    ASSERT_TRUE(kv.has_value());
    // The document carries the name on display, so a blank entry does not send an empty name.
    EXPECT_EQ(kv->name, QStringLiteral("王小明"));
    EXPECT_FALSE(kv->resume.has_value());

    waitFor(controller->enterAsGuest());
    controller->updateFullProfile(QStringLiteral(" "), {}, {}, {});
    // A guest has no account name to fall back on and gets the fixed guest name.
    EXPECT_EQ(state().name, QStringLiteral("游客"));
}

TEST_F(AuthControllerTest, ChangingTheAvatarStampsTheProfile)
{
    waitFor(controller->enterAsGuest());
    // No document for a guest, though the picture itself is taken.
    EXPECT_FALSE(controller->updateAvatar(QStringLiteral("R1VFU1Q=")).has_value());
    EXPECT_EQ(state().avatar, QStringLiteral("R1VFU1Q="));

    signInAsAlice();
    clock.advanceMillis(5'000);
    // A change of picture alone still gives a whole document: it carries the account name, as no
    // profile name is set, and the new stamp.
    const std::optional<UserProfileKv> kv = controller->updateAvatar(QStringLiteral("QUxJQ0U="));
    ASSERT_TRUE(kv.has_value());
    EXPECT_EQ(kv->avatar, QStringLiteral("QUxJQ0U="));
    EXPECT_EQ(kv->name, QStringLiteral("alice"));
    EXPECT_EQ(kv->updatedAt, clock.nowMillis());
    EXPECT_EQ(prefs().getInt(QStringLiteral("profile.updatedAt.v1")), clock.nowMillis());
    EXPECT_EQ(state().avatar, QStringLiteral("QUxJQ0U="));

    boot();
    EXPECT_EQ(state().avatar, QStringLiteral("QUxJQ0U="));
}

TEST_F(AuthControllerTest, TheSynchronisedProfileIsTakenOverOnlyWhenNewer)
{
    // The stamp of the local profile in every case: a document at 2000 is newer, one at 1000 equal
    // and one at 500 older.
    const qint64 localTime = 1'000;
    const struct
    {
        const char *what;
        bool guest;
        qint64 docTime;
        const char *docAvatar;
        // Absent and empty differ: a newer document without a résumé leaves the local one alone,
        // while one with an empty résumé removes it.
        std::optional<ProfileResume> docResume;
        std::optional<ProfileResume> localResume;
        // Expected afterwards.
        bool takenOver;
        // The résumé expected in the preferences. It has a rule of its own: for an account, a
        // missing one is filled from the document even when the document is older and nothing else
        // is taken.
        std::optional<ProfileResume> resume;
    } cases[] = {
        {"newer document with a picture", false, 2'000, "Q0xPVUQ=", std::nullopt, std::nullopt, true, std::nullopt},
        {"newer document without a picture keeps the local one", false, 2'000, "", resumeWithBio("云端"),
         resumeWithBio("本机"), true, resumeWithBio("云端")},
        {"newer document with an empty resume removes the local one", false, 2'000, "", ProfileResume(),
         resumeWithBio("本机"), true, std::nullopt},
        {"newer document without a resume keeps the local one", false, 2'000, "", std::nullopt, resumeWithBio("本机"),
         true, resumeWithBio("本机")},
        {"equal time only fills a missing resume", false, localTime, "Q0xPVUQ=", resumeWithBio("云端"), std::nullopt,
         false, resumeWithBio("云端")},
        {"equal time keeps a local resume", false, localTime, "Q0xPVUQ=", resumeWithBio("云端"), resumeWithBio("本机"),
         false, resumeWithBio("本机")},
        {"older document is ignored", false, 500, "Q0xPVUQ=", resumeWithBio("云端"), resumeWithBio("本机"), false,
         resumeWithBio("本机")},
        {"older document still fills a missing resume", false, 500, "Q0xPVUQ=", resumeWithBio("云端"), std::nullopt,
         false, resumeWithBio("云端")},
        {"a guest ignores it", true, 2'000, "Q0xPVUQ=", resumeWithBio("云端"), std::nullopt, false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // One store serves all the cases, so the whole local profile is written again each time; a
        // document taken over earlier would otherwise still be there.
        prefs().setString(QStringLiteral("profile.name.v1"), QStringLiteral("本机名"));
        prefs().setString(QStringLiteral("profile.org.v1"), QStringLiteral("本机单位"));
        prefs().setString(QStringLiteral("profile.role.v1"), QStringLiteral("本机职务"));
        prefs().setString(QStringLiteral("profile.avatar.v1"), QStringLiteral("TE9DQUw="));
        prefs().setInt(QStringLiteral("profile.updatedAt.v1"), localTime);
        if (c.localResume)
            prefs().setString(QStringLiteral("profile.resume.v1"), c.localResume->encode());
        else
            prefs().remove(QStringLiteral("profile.resume.v1"));
        if (c.guest)
            waitFor(controller->enterAsGuest());
        else
            signInAsAlice();
        // The stored name reaches the state only at a start. Without this, the copy below would
        // not hold the local profile set up above.
        boot();
        const AuthState before = state();

        UserProfileKv doc;
        doc.name = QStringLiteral("云端名");
        doc.org = QStringLiteral("云端单位");
        doc.role = QStringLiteral("云端职务");
        doc.updatedAt = c.docTime;
        doc.avatar = QString::fromUtf8(c.docAvatar);
        doc.resume = c.docResume;
        controller->applyCloudProfile(doc);

        // An empty picture in the document never clears the local one, so the second case is taken
        // over but still expects the local picture.
        const char *expectedAvatar = c.takenOver && *c.docAvatar ? c.docAvatar : "TE9DQUw=";
        EXPECT_EQ(prefs().getString(QStringLiteral("profile.name.v1")),
                  c.takenOver ? QStringLiteral("云端名") : QStringLiteral("本机名"));
        EXPECT_EQ(prefs().getString(QStringLiteral("profile.avatar.v1")), QString::fromUtf8(expectedAvatar));
        // A profile taken over gets the document's time, not the clock's, so the same document
        // would next count as equal, not newer.
        EXPECT_EQ(prefs().getInt(QStringLiteral("profile.updatedAt.v1")), c.takenOver ? c.docTime : localTime);
        EXPECT_EQ(controller->profileResumeFromPrefs(prefs()), c.resume);
        if (c.takenOver) {
            EXPECT_EQ(state().name, QStringLiteral("云端名"));
            EXPECT_EQ(state().org, QStringLiteral("云端单位"));
            EXPECT_EQ(state().role, QStringLiteral("云端职务"));
            EXPECT_EQ(state().avatar, QString::fromUtf8(expectedAvatar));
        } else {
            // Holds even where a missing résumé was filled in: that reaches the preferences
            // without altering the state.
            EXPECT_EQ(state(), before);
        }
    }
}

}  // namespace
