#include "pages/account/profile_edit_state.h"
#include "support/utf8_text.h"

#include "profile_fixture.h"

#include <QFile>
#include <QSignalSpy>

namespace {

class ProfileEditStateTest : public ProfileContainerTest
{
protected:
    // Opens the editor over what is stored now.
    ProfileEditState &open()
    {
        edit = std::make_unique<ProfileEditState>();
        edit->setContainer(container.get());
        return *edit;
    }

    QList<WorkRecord> rows() const { return edit->works()->records(); }

    std::unique_ptr<ProfileEditState> edit;
};

}  // namespace

TEST_F(ProfileEditStateTest, OpensWithTheSignInStateAndTheStoredResumeNewestWorkFirst)
{
    ProfileResume resume;
    resume.bio = u8("十年文秘");
    resume.political = u8("群众");
    resume.works = {work("2012.7", "2019.6", "区财政局", ""), work("2019.7", "", "市政府办公室", "科员")};
    storeResume(resume);
    ProfileEditState &state = open();
    EXPECT_EQ(state.name(), QStringLiteral("clerk"));
    EXPECT_TRUE(state.account());
    EXPECT_EQ(state.bio(), u8("十年文秘"));
    EXPECT_EQ(rows().first().org, u8("市政府办公室"));
    // The chip equal to the field's text is left out; the others keep their order.
    EXPECT_EQ(state.politicalChips(),
              QStringList({u8("中共党员"), u8("中共预备党员"), u8("共青团员"), u8("民主党派成员")}));
    EXPECT_EQ(state.educationChips(), ProfileEditState::kEducationOptions);
}

TEST_F(ProfileEditStateTest, ABlankNameCannotBeSaved)
{
    ProfileEditState &state = open();
    state.setName(QStringLiteral("   "));
    EXPECT_FALSE(state.nameValid());
    state.save();
    EXPECT_FALSE(state.saving());
    EXPECT_FALSE(prefs.contains(ProfilePrefs::nameKey));
    state.setName(QStringLiteral("王"));
    EXPECT_TRUE(state.nameValid());
}

TEST_F(ProfileEditStateTest, TheBiographyStopsAtFiveHundredCharacters)
{
    ProfileEditState &state = open();
    state.setBio(QString(600, QLatin1Char('x')));
    EXPECT_EQ(state.bio().size(), 500);
}

TEST_F(ProfileEditStateTest, OneRecordIsOpenAtATimeAndEveryStepCommitsItFirst)
{
    storeResume(ProfileResume{{}, {}, {}, {}, {}, {}, {}, {work("2020", "", "甲", ""), work("2015", "", "乙", "")}});
    ProfileEditState &state = open();

    state.expand(0);
    state.setWorkOrg(u8(" 甲局 "));
    state.addWork();  // commits the open one, then the new empty one is open at the top
    EXPECT_EQ(state.openIndex(), 0);
    ASSERT_EQ(rows().size(), 3);
    EXPECT_EQ(rows().at(0), WorkRecord());
    EXPECT_EQ(rows().at(1).org, u8("甲局"));

    // Deleting a record above the open one keeps it open with its texts.
    state.setWorkFrom(QStringLiteral("2023"));
    state.moveWork(0, -1);  // the first cannot move up: nothing changes, it stays open
    EXPECT_EQ(state.openIndex(), 0);
    state.expand(2);
    state.setWorkTitle(u8("科员"));
    state.deleteWork(0);
    EXPECT_EQ(state.openIndex(), 1);
    EXPECT_EQ(state.workTitle(), u8("科员"));
    // Deleting below changes nothing else; the open one itself cannot be deleted.
    state.deleteWork(1);
    EXPECT_EQ(rows().size(), 2);

    // Moving commits and closes.
    state.moveWork(1, -1);
    EXPECT_EQ(state.openIndex(), -1);
    EXPECT_EQ(rows().at(0), work("2015", "", "乙", "科员"));
    EXPECT_EQ(rows().at(1).org, u8("甲局"));
}

TEST_F(ProfileEditStateTest, AnAccountsSaveStoresTheDossierWritesTheDocumentAndAsksForAPush)
{
    ProfileEditState &state = open();
    QSignalSpy saved(&state, &ProfileEditState::saved);
    state.setName(u8(" 王小明 "));
    state.setOrg(u8("办公室"));
    state.setEducation(u8(" 大学本科 "));
    state.addWork();  // left empty: dropped
    state.addWork();
    state.setWorkTo(u8("2020"));  // only an end: dropped
    state.addWork();
    state.setWorkOrg(u8("区财政局"));  // only an employer: kept
    state.setWorkTitle(u8("科员"));    // still open while saving
    state.save();
    EXPECT_TRUE(state.saving());
    ASSERT_TRUE(spinUntil([&] { return saved.count() == 1; }));

    EXPECT_EQ(container->account().authStateProvider()->name(), u8("王小明"));
    const std::optional<ProfileResume> stored = AuthController::profileResumeFromPrefs(prefs);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->education, u8("大学本科"));
    EXPECT_EQ(stored->works, QList<WorkRecord>({work("", "", "区财政局", "科员")}));
    const std::optional<UserProfileKv> document = syncedProfile();
    ASSERT_TRUE(document);
    EXPECT_EQ(document->name, u8("王小明"));
    EXPECT_EQ(document->resume, stored);
    EXPECT_EQ(pushedKeys, QStringList{QStringLiteral("user_profile")});

    // The record saved with only an employer and a post is read back by the next editor.
    ProfileEditState &again = open();
    EXPECT_EQ(again.works()->records(), QList<WorkRecord>({work("", "", "区财政局", "科员")}));
}

TEST_F(ProfileEditStateTest, AGuestsSaveStaysOnTheDevice)
{
    credentials.remove(TokenStore::tokenKey);
    signIn(true);
    ProfileEditState &state = open();
    EXPECT_FALSE(state.account());
    QSignalSpy saved(&state, &ProfileEditState::saved);
    state.setName(u8("小李"));
    state.save();
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(prefs.getString(ProfilePrefs::nameKey), u8("小李"));
    EXPECT_EQ(syncedProfile(), std::nullopt);
    EXPECT_TRUE(pushedKeys.isEmpty());
}

TEST_F(ProfileEditStateTest, ASaveThatCannotWriteThePreferencesSaysSoAndCanBeRetried)
{
    ProfileEditState &state = open();
    QSignalSpy saved(&state, &ProfileEditState::saved);
    QSignalSpy failed(&state, &ProfileEditState::failed);
    state.setName(u8("王小明"));
    // The preference file's place becomes a folder: every write fails.
    QFile::remove(prefs.filePath());
    ASSERT_TRUE(QDir().mkpath(prefs.filePath()));
    state.save();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), u8("本机保存失败，请检查磁盘空间后重试"));
    EXPECT_FALSE(state.saving());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(container->account().authStateProvider()->name(), QStringLiteral("clerk"));
    EXPECT_TRUE(pushedKeys.isEmpty());

    ASSERT_TRUE(QDir(prefs.filePath()).removeRecursively());
    state.save();
    ASSERT_TRUE(spinUntil([&] { return saved.count() == 1; }));
}
