// The account dialogs' state against the stand-in service: the refusals made before any
// request, the service's answers, and the account deletion that ends signed out with the
// device's data gone (and nothing outside the data folders touched).
#include "pages/settings/settings_fixture.h"
#include "support/utf8_text.h"

#include "core/db/attachments_table.h"
#include "core/network/token_store.h"
#include "core/platform/app_paths.h"
#include "pages/settings/account/account_dialog_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class AccountDialogStateTest : public SettingsContainerTest
{
protected:
    void SetUp() override
    {
        SettingsContainerTest::SetUp();
        ASSERT_TRUE(signIn());
        service.clearRequests();
    }

    // Submits and waits until the request has come back.
    void submit(AccountDialogState &dialog)
    {
        dialog.submit();
        ASSERT_TRUE(spinUntil([&] { return !dialog.busy(); }));
    }

    std::unique_ptr<AccountDialogState> dialog(const char *kind)
    {
        auto state = std::make_unique<AccountDialogState>();
        state->setKind(QString::fromLatin1(kind));
        state->attach(*container);
        return state;
    }
};

}  // namespace

TEST_F(AccountDialogStateTest, ThePasswordChecksComeBeforeAnyRequestAndTheServiceHasTheLastWord)
{
    auto password = dialog("password");
    QSignalSpy succeeded(password.get(), &AccountDialogState::succeeded);
    EXPECT_EQ(password->title(), u8("修改密码"));
    EXPECT_EQ(password->submitLabel(), u8("确认修改"));

    password->setNewPassword(QStringLiteral("secret-2"));
    submit(*password);
    EXPECT_EQ(password->error(), u8("请输入旧密码"));
    password->setCurrentPassword(kPassword);
    password->setNewPassword(QStringLiteral("12345"));
    submit(*password);
    EXPECT_EQ(password->error(), u8("新密码至少 6 位"));
    EXPECT_TRUE(service.requests().isEmpty());

    password->setCurrentPassword(QStringLiteral("wrong-1"));
    password->setNewPassword(QStringLiteral("secret-2"));
    submit(*password);
    EXPECT_EQ(password->error(), u8("旧密码不正确"));
    // What was typed stays for another try.
    EXPECT_EQ(password->newPassword(), QStringLiteral("secret-2"));
    EXPECT_EQ(succeeded.count(), 0);

    password->setCurrentPassword(kPassword);
    submit(*password);
    ASSERT_EQ(succeeded.count(), 1);
    EXPECT_EQ(succeeded.at(0).at(0).toString(), u8("密码已修改，下次登录请使用新密码"));
    EXPECT_EQ(service.account(kUser)->password, QStringLiteral("secret-2"));
    EXPECT_TRUE(password->currentPassword().isEmpty());
    EXPECT_TRUE(password->newPassword().isEmpty());
}

TEST_F(AccountDialogStateTest, APhoneNumberIsCheckedCutAtElevenAndBindingShowsItAtOnce)
{
    auto phone = dialog("phone");
    QSignalSpy succeeded(phone.get(), &AccountDialogState::succeeded);
    EXPECT_EQ(phone->title(), u8("绑定手机号"));
    EXPECT_EQ(phone->submitLabel(), u8("绑定"));
    EXPECT_TRUE(phone->currentPhoneLine().isEmpty());
    for (const char *wrong : {"1380013800", "23800138000", "1380013800a", ""}) {
        phone->setPhone(QString::fromLatin1(wrong));
        submit(*phone);
        EXPECT_EQ(phone->error(), u8("手机号格式不正确（1 开头 11 位数字）")) << wrong;
    }
    EXPECT_TRUE(service.requests().isEmpty());
    phone->setPhone(QStringLiteral("138001380001"));
    EXPECT_EQ(phone->phone(), QStringLiteral("13800138000"));

    submit(*phone);
    ASSERT_EQ(succeeded.count(), 1);
    EXPECT_EQ(succeeded.at(0).at(0).toString(), u8("手机号已绑定，之后可用手机号登录"));
    EXPECT_EQ(service.account(kUser)->phone, QStringLiteral("13800138000"));
    EXPECT_EQ(auth()->phone(), QStringLiteral("13800138000"));
    auto again = dialog("phone");
    EXPECT_EQ(again->title(), u8("更换手机号"));
    EXPECT_EQ(again->submitLabel(), u8("更换"));
    EXPECT_EQ(again->currentPhoneLine(), u8("当前绑定：138****8000"));
}

TEST_F(AccountDialogStateTest, OnlyTheTrimmedWordArmsTheDeletion)
{
    auto deletion = dialog("delete");
    const struct
    {
        const char *word;
        bool armed;
    } cases[] = {{"注销", true},      {"  注销 ", true}, {"\t注销\n", true},
                 {"注销账号", false}, {"", false},       {"注 销", false}};
    for (const auto &c : cases) {
        deletion->setConfirmWord(u8(c.word));
        EXPECT_EQ(deletion->armed(), c.armed) << c.word;
        EXPECT_EQ(deletion->canSubmit(), c.armed) << c.word;
    }
    deletion->setConfirmWord(u8("注销账号"));
    deletion->submit();
    EXPECT_FALSE(deletion->busy());
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(auth()->loggedIn());
}

TEST_F(AccountDialogStateTest, ARefusedDeletionChangesNothingOnTheDevice)
{
    waitFor(db.taskDao().insertTask(TasksCompanion::insert(QStringLiteral("周会"), TaskSource::other, kNow, kNow,
                                                           TaskStatus::progress, TaskPriority::mid)));
    service.answerOnce(QStringLiteral("/api/account/delete"), 500, OrderedJson{{"ok", false}, {"error", "稍后再试"}});
    auto deletion = dialog("delete");
    deletion->setConfirmWord(u8("注销"));
    submit(*deletion);
    EXPECT_EQ(deletion->error(), u8("稍后再试"));
    EXPECT_TRUE(auth()->state().isAccount());
    EXPECT_EQ(waitFor(db.taskDao().getAllTasks()).size(), 1u);
    EXPECT_TRUE(service.account(kUser).has_value());
}

TEST_F(AccountDialogStateTest, DeletingTheAccountEndsOnTheSignInPageWithTheDevicesDataGone)
{
    // Data of the account: a task, an attachment in the documents folder and one whose path
    // lies outside the application's folders, and preferences.
    waitFor(db.taskDao().insertTask(TasksCompanion::insert(QStringLiteral("周会"), TaskSource::other, kNow, kNow,
                                                           TaskStatus::progress, TaskPriority::mid)));
    QDir().mkpath(AppPaths::documentsDir());
    const QString inside = QDir(AppPaths::documentsDir()).filePath(QStringLiteral("minutes.txt"));
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("own.txt"));
    for (const QString &path : {inside, outside}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("notes");
        file.close();
        waitFor(db.taskDao().insertAttachment(AttachmentsCompanion::insert(QFileInfo(path).fileName(), path)));
    }
    container->account().authStateProvider()->updateFullProfile(u8("王小明"), u8("办公室"), u8("科员"),
                                                                ProfileResume());
    prefs.setBool(QStringLiteral("calendar_duty_enabled"), true);
    prefs.setString(QStringLiteral("theme_mode"), QStringLiteral("dark"));
    prefs.setString(QStringLiteral("accent_preset"), QStringLiteral("green"));

    QSignalSpy replaced(container->shell().navigator(), &AppNavigator::replaceAllRequested);
    auto deletion = dialog("delete");
    QSignalSpy succeeded(deletion.get(), &AccountDialogState::succeeded);
    deletion->setConfirmWord(u8("注销"));
    EXPECT_EQ(deletion->submitLabel(), u8("永久注销"));
    deletion->submit();
    EXPECT_EQ(deletion->submitLabel(), u8("注销中…"));
    EXPECT_FALSE(deletion->canSubmit());
    ASSERT_TRUE(spinUntil([&] { return succeeded.count() == 1; }));

    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.at(0).at(0).toUrl().fileName(), QStringLiteral("LoginPage.qml"));
    EXPECT_FALSE(auth()->loggedIn());
    EXPECT_FALSE(service.account(kUser).has_value());
    EXPECT_FALSE(credentials.entries().contains(TokenStore::tokenKey));
    EXPECT_TRUE(waitFor(db.taskDao().getAllTasks()).empty());
    EXPECT_TRUE(waitFor(db.taskDao().getAllAttachments()).empty());
    EXPECT_FALSE(QFile::exists(inside));
    EXPECT_TRUE(QFile::exists(outside));
    // Only the device's appearance is left, in memory and in the file.
    QStringList keys = PreferenceStore(prefs.filePath()).keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("accent_preset"), QStringLiteral("theme_mode")}));
    EXPECT_EQ(prefs.keys().size(), 2);
}
