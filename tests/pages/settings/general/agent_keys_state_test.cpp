// The agent keys states without a window, against the stand-in service on loopback: a key
// made, shown once, copied, rescoped and revoked, a failed list, and the category options.
#include "pages/settings/settings_fixture.h"
#include "support/fake_device_services.h"
#include "support/utf8_text.h"

#include "core/db/task_dao.h"
#include "core/platform/clipboard.h"
#include "core/platform/file_save_dialog.h"
#include "pages/settings/backup/backup_screen_services.h"
#include "pages/settings/general/agent_keys_state.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>

namespace {

class NoChooser final : public BackupPathChooser
{
public:
    QFuture<std::optional<QString>> chooseOpenPath(const QString &) override { return {}; }
};

class NoSaveDialog final : public FileSaveDialog
{
public:
    QFuture<std::optional<QString>> chooseSavePath(const QString &, const QString &) override { return {}; }
};

// The settings container signed in to the stand-in service, with fakes for the dialogs and
// the clipboard.
class AgentKeysTest : public SettingsContainerTest
{
protected:
    void SetUp() override
    {
        SettingsContainerTest::SetUp();
        ASSERT_TRUE(signIn());
    }

    std::unique_ptr<AgentKeysState> dialog()
    {
        auto state = std::make_unique<AgentKeysState>();
        state->setServices(&services);
        state->attach(*container);
        EXPECT_TRUE(spinUntil([&] { return !state->loading(); }));
        return state;
    }

    int posts() const
    {
        int n = 0;
        for (const auto &request : service.requestsTo(QStringLiteral("/api/agentkey")))
            n += request.method == "POST" ? 1 : 0;
        return n;
    }

    NoChooser chooser;
    NoSaveDialog saveDialog;
    FakeClipboard clipboard;
    BackupScreenServices services{chooser, saveDialog, clipboard};
};

}  // namespace

TEST_F(AgentKeysTest, aKeyIsCreatedShownOnceCopiedRescopedAndRevoked)
{
    auto keys = dialog();
    EXPECT_TRUE(keys->keys().isEmpty());
    EXPECT_TRUE(keys->error().isEmpty());
    AgentAccessState access;
    access.attach(*container);
    drainEvents();
    EXPECT_EQ(access.value(), u8("未创建"));

    keys->startCreate();
    EXPECT_EQ(keys->mode(), u8("create"));
    EXPECT_EQ(keys->chosen(), QStringList{u8("灵感")});
    keys->toggleCreateCategory(u8("灵感"));
    EXPECT_EQ(keys->chosen(), QStringList{u8("灵感")}) << "the last one stays chosen";
    keys->toggleCreateCategory(u8("会议"));
    EXPECT_EQ(keys->chosen(), QStringList({u8("灵感"), u8("会议")}));

    keys->setName(u8("   "));
    keys->create();
    EXPECT_EQ(keys->error(), u8("请输入 Key 名称（如：我的 Vantor）"));
    drainEvents();
    EXPECT_EQ(posts(), 0) << "no request for a blank name";

    QSignalSpy toasts(keys.get(), &AgentKeysState::toast);
    keys->setName(u8(" 我的 Vantor "));
    keys->create();
    ASSERT_TRUE(spinUntil([&] { return keys->mode() == QLatin1String("plain"); })) << keys->error().toStdString();
    const QString plain = keys->plainKey();
    ASSERT_FALSE(plain.isEmpty());
    const QList<StandInService::AgentKey> stored = service.agentKeys(kUser);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, u8("我的 Vantor"));
    EXPECT_EQ(stored[0].categories, QStringList({u8("灵感"), u8("会议")}));
    EXPECT_EQ(stored[0].plainHash, QCryptographicHash::hash(plain.toUtf8(), QCryptographicHash::Sha256));
    EXPECT_TRUE(keys->name().isEmpty());

    keys->copyPlain();
    EXPECT_EQ(clipboard.text, plain);
    EXPECT_EQ(toastTexts(toasts), QStringList{u8("Key 已复制")});

    // The plain key is kept nowhere: not in the preferences, not in the database.
    QFile prefsFile(home.filePath(QStringLiteral("prefs.json")));
    if (prefsFile.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(prefsFile.readAll().contains(plain.toUtf8()));
    }
    // The database file is made by its first job, which may still be on its way: one read
    // makes sure there is a file to look into.
    waitFor(db.taskDao().getAllTasks());
    QFile dbFile(home.filePath(QStringLiteral("ledra.sqlite3")));
    ASSERT_TRUE(dbFile.open(QIODevice::ReadOnly));
    EXPECT_FALSE(dbFile.readAll().contains(plain.toUtf8()));

    keys->closePlain();
    EXPECT_TRUE(keys->plainKey().isEmpty());
    ASSERT_TRUE(spinUntil([&] { return keys->keys().size() == 1; }));
    const QVariantMap tile = keys->keys()[0].toMap();
    EXPECT_EQ(tile.value("lastUsed").toString(), u8("未使用过"));
    for (const QVariant &row : keys->keys()) {
        EXPECT_FALSE(row.toMap().values().contains(plain));
    }
    access.reload();
    ASSERT_TRUE(spinUntil([&] { return access.value() == u8("1 把有效"); }));

    // The whitelist editor: a category the options lack stays offered, after them.
    const qint64 id = tile.value("id").toLongLong();
    keys->startEdit(id);
    EXPECT_EQ(keys->editTitle(), u8("「我的 Vantor」的类目白名单"));
    keys->toggleEditCategory(u8("灵感"));
    keys->toggleEditCategory(u8("会议"));
    keys->saveEdit();
    ASSERT_TRUE(spinUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts[1][0].toString(), u8("类目白名单已更新：会议"));
    EXPECT_EQ(service.agentKeys(kUser).value(0).categories, QStringList{u8("会议")});

    keys->revoke(id);
    ASSERT_TRUE(spinUntil([&] { return toasts.size() == 3; }));
    EXPECT_EQ(toasts[2][0].toString(), u8("已吊销「我的 Vantor」"));
    ASSERT_TRUE(spinUntil([&] { return keys->keys().isEmpty(); }));
    EXPECT_TRUE(service.agentKeys(kUser).isEmpty());
}

TEST_F(AgentKeysTest, aFailedListShowsTheServicesTextAndRefreshRetries)
{
    service.answerOnce(QStringLiteral("/api/agentkey"), 500, OrderedJson::parse(R"({"error":"服务维护中"})"), "GET");
    auto keys = dialog();
    EXPECT_EQ(keys->error(), u8("服务维护中"));
    keys->reload();
    ASSERT_TRUE(spinUntil([&] { return keys->error().isEmpty(); }));
    EXPECT_TRUE(keys->keys().isEmpty());
}

TEST(AgentKeyOptions, inspirationComesFirstOnceAndTheKeysOwnCategoriesAreKept)
{
    const QStringList options{u8("会议"), u8("公文")};
    EXPECT_EQ(AgentKeysState::createOptionsFrom(options), QStringList({u8("灵感"), u8("会议"), u8("公文")}));
    EXPECT_EQ(AgentKeysState::createOptionsFrom({u8("会议"), u8("灵感")}), QStringList({u8("会议"), u8("灵感")}));
    EXPECT_EQ(AgentKeysState::editOptionsFrom(options, {u8("旧类目"), u8("会议")}),
              QStringList({u8("灵感"), u8("会议"), u8("公文"), u8("旧类目")}));
    EXPECT_EQ(AgentKeysState::editOptionsFrom(options, {u8("灵感")}), QStringList({u8("会议"), u8("公文"), u8("灵感")}))
        << "a whitelisted 灵感 the options lack stands last";
}
