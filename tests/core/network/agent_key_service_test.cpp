#include "core/network/agent_key_service.h"

#include "support/service_harness.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

// Listing and creating use this path as it is; changing categories adds the id and "/categories"
// to it.
const QString kKeys = QStringLiteral("/api/agentkey");

TEST(AgentKeyInfo, readsTheListedFieldsLeniently)
{
    const auto read = [](const char *text) { return AgentKeyInfo::fromJson(OrderedJson::parse(text)); };

    // The id 7.9 is cut to 7, and the 3 among the categories is skipped because it is not text.
    const std::optional<AgentKeyInfo> full =
        read(R"({"id":7.9,"name":"周报助手","categories":["会议",3,"公文"],"createdAt":1,"lastUsedAt":1709602200123})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->id, 7);
    EXPECT_EQ(full->name, QStringLiteral("周报助手"));
    EXPECT_EQ(full->categories, (QStringList{"会议", "公文"}));
    EXPECT_EQ(full->lastUsedAt, 1709602200123);

    // A missing id reads as 0, a numeric name as its text, and categories that are not an array as
    // an empty list.
    const std::optional<AgentKeyInfo> bare = read(R"({"name":12,"categories":"会议","lastUsedAt":null})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->id, 0);
    EXPECT_EQ(bare->name, QStringLiteral("12"));
    EXPECT_TRUE(bare->categories.isEmpty());
    EXPECT_EQ(bare->lastUsedAt, std::nullopt);

    // Text where a number belongs refuses the whole key, even for createdAt, which the checks
    // above do not read back.
    for (const char *bad : {R"({"id":"7"})", R"({"lastUsedAt":"yesterday"})", R"({"createdAt":"2024"})", "[]"})
        EXPECT_EQ(read(bad), std::nullopt) << bad;
}

// The account "clerk" signed in against the stand-in service.
class AgentKeyServiceTest : public ::testing::Test
{
protected:
    AgentKeyServiceTest()
    {
        harness.service().seedAccount(QStringLiteral("clerk"), QStringLiteral("secret1"));
        waitFor(harness.tokens().save(harness.service().issueToken(QStringLiteral("clerk")), QStringLiteral("{}")));
    }

    // Reads the service's own records, so a test can tell a real change from an answer that just
    // claims one.
    QList<StandInService::AgentKey> storedKeys() { return harness.service().agentKeys(QStringLiteral("clerk")); }

    // Has to be declared before keys: members are initialized in declaration order, and keys is
    // built from the client of the harness.
    ServiceHarness harness;
    AgentKeyService keys{harness.client()};
};

TEST_F(AgentKeyServiceTest, aKeyIsCreatedListedRescopedAndRevoked)
{
    const ServiceResult<AgentKeyCreated> created =
        waitFor(keys.create(QStringLiteral("  Vantor  "), {QStringLiteral("会议"), QStringLiteral("公文")}));
    ASSERT_TRUE(created.succeeded()) << created.error.toStdString();
    EXPECT_EQ(created.value->key.name, QStringLiteral("Vantor"));
    EXPECT_EQ(created.value->key.categories, (QStringList{"会议", "公文"}));
    ASSERT_EQ(storedKeys().size(), 1);
    // The service's record offers a hash, so the plain key from the answer is hashed with SHA-256
    // for the comparison.
    EXPECT_EQ(QCryptographicHash::hash(created.value->plain.toUtf8(), QCryptographicHash::Sha256),
              storedKeys().front().plainHash)
        << "the plain key is the one the service hashed";

    const ServiceResult<QList<AgentKeyInfo>> listed = waitFor(keys.list());
    ASSERT_TRUE(listed.succeeded());
    ASSERT_EQ(listed.value->size(), 1);
    EXPECT_EQ(listed.value->front(), created.value->key);
    EXPECT_EQ(listed.value->front().lastUsedAt, std::nullopt);

    const qint64 id = created.value->key.id;
    const ServiceResult<AgentKeyInfo> rescoped = waitFor(keys.updateCategories(id, {QStringLiteral("外出")}));
    ASSERT_TRUE(rescoped.succeeded());
    EXPECT_EQ(rescoped.value->categories, QStringList{"外出"});
    EXPECT_EQ(storedKeys().front().categories, QStringList{"外出"});
    // The path contains the id and the method is checked separately, since the result alone would
    // not show how the change was sent.
    EXPECT_EQ(harness.service().requestsTo(kKeys + QStringLiteral("/%1/categories").arg(id)).front().method,
              QByteArray("PUT"));

    // For revoke, no value means success and a text is the failure. The second call on the same id
    // gets the service's message because the key is gone.
    EXPECT_EQ(waitFor(keys.revoke(id)), std::nullopt);
    EXPECT_TRUE(storedKeys().isEmpty());
    EXPECT_EQ(waitFor(keys.revoke(id)), QStringLiteral("Key 不存在"));
}

TEST_F(AgentKeyServiceTest, failedChecksSendNothing)
{
    EXPECT_EQ(waitFor(keys.create(QStringLiteral("   "), {QStringLiteral("会议")})).error,
              QStringLiteral("请输入 Key 名称"));
    EXPECT_EQ(waitFor(keys.updateCategories(1, {})).error, QStringLiteral("至少勾选一个类目"));
    // One check at the end covers both calls; it also relies on the fixture's sign-in not going
    // through a request.
    EXPECT_TRUE(harness.service().requests().isEmpty());
}

TEST_F(AgentKeyServiceTest, answersAreReadAsTheCallPromises)
{
    // Prepares the answer for one request, so it has to be called again before each call under
    // test.
    const auto answer = [this](const QString &path, int status, const char *body) {
        harness.service().answerOnce(path, {status, QByteArray(body), "application/json"});
    };

    answer(kKeys, 200, R"({"ok":true,"keys":[{"id":1,"name":"a"},5,{"id":2,"name":"b"}]})");
    const ServiceResult<QList<AgentKeyInfo>> listed = waitFor(keys.list());
    ASSERT_TRUE(listed.succeeded());
    EXPECT_EQ(listed.value->size(), 2) << "entries that are not objects are skipped";

    // Without a plain key in the answer the call still succeeds and plain is empty. It also shows
    // that create accepts an empty category list, which updateCategories refuses.
    answer(kKeys, 200, R"({"ok":true,"key":{"id":3,"name":"n"}})");
    const ServiceResult<AgentKeyCreated> noPlain = waitFor(keys.create(QStringLiteral("n"), {}));
    ASSERT_TRUE(noPlain.succeeded());
    EXPECT_EQ(noPlain.value->plain, QString());

    // An answer of the wrong shape gives the general text, and so does an ok that is the text
    // "true". A message from the service is shown as it stands, with status 200 or 403. A 500
    // without a message gets a text built from the status.
    const struct
    {
        int status;
        const char *body;
        const char *text;
    } failures[] = {
        {200, R"([{"id":1}])", "操作失败，请重试"},
        {200, R"({"ok":true,"keys":{}})", "操作失败，请重试"},
        {200, R"({"ok":true,"keys":[{"id":"x"}]})", "操作失败，请重试"},
        {200, R"({"ok":false,"error":"Key 数量已达上限"})", "Key 数量已达上限"},
        {200, R"({"ok":"true","keys":[]})", "操作失败，请重试"},
        {500, R"({"ok":false})", "服务器开小差了（500），请稍后重试"},
        {403, R"({"ok":false,"error":"无权操作"})", "无权操作"},
    };
    for (const auto &f : failures) {
        answer(kKeys, f.status, f.body);
        const ServiceResult<QList<AgentKeyInfo>> result = waitFor(keys.list());
        EXPECT_FALSE(result.succeeded()) << f.body;
        EXPECT_EQ(result.error, QString::fromUtf8(f.text)) << f.body;
    }
}

TEST_F(AgentKeyServiceTest, anExpiredSignInIsReportedAndShown)
{
    int expiries = 0;
    harness.events().addListener(this, [&expiries](AuthEvent) { ++expiries; });
    // The tokens are revoked after the sign-in, so the expiry comes to light in the list call
    // itself.
    harness.service().revokeTokens(QStringLiteral("clerk"));
    const ServiceResult<QList<AgentKeyInfo>> result = waitFor(keys.list());
    EXPECT_EQ(result.error, QStringLiteral("登录已失效，请重新登录"));
    // One refused call must report one event, not several.
    EXPECT_EQ(expiries, 1);
}

}  // namespace
