/*
 * Drives HttpSyncApi over a ServiceHarness and checks both sides of each exchange: what the caller
 * gets back or catches, and what the service received and stored. The fixture seeds one account
 * and saves a token for it before each test. Tests then either use the service's own documents or
 * queue a single canned answer for /api/data to reach the malformed and refused cases.
 */
#include "core/sync/sync_api.h"

#include "core/network/service_error.h"
#include "support/service_harness.h"

#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral("/api/data");

class HttpSyncApiTest : public ::testing::Test
{
protected:
    HttpSyncApiTest()
    {
        harness.service().seedAccount(user, QStringLiteral("secret1"));
        waitFor(harness.tokens().save(harness.service().issueToken(user), QStringLiteral("{}")));
    }

    // Declared before api, whose initializer calls harness.client(): members are built in
    // declaration order.
    ServiceHarness harness;
    HttpSyncApi api{harness.client()};
    QString user = QStringLiteral("clerk");
};

TEST_F(HttpSyncApiTest, pullGivesEveryDocumentOfTheAccount)
{
    harness.service().putDocument(user, QStringLiteral("departments"), QStringLiteral(R"({"items":["办公室"]})"));
    harness.service().putDocument(user, QStringLiteral("work_tasks_data"), QStringLiteral("[]"));
    const SyncDocuments documents = waitFor(api.pull());
    // Each document stays JSON text inside a string and is not parsed. The extra parentheses keep
    // the macro from splitting the braced list at its commas.
    EXPECT_EQ(documents, (OrderedJson{{"departments", R"({"items":["办公室"]})"}, {"work_tasks_data", "[]"}}));
}

TEST_F(HttpSyncApiTest, pullOfABodyWithoutDataGivesNoDocuments)
{
    // ok is true but data is a string, not an object: this counts as no documents, not as an
    // error.
    harness.service().answerOnce(kData, 200, OrderedJson{{"ok", true}, {"data", "x"}});
    EXPECT_EQ(waitFor(api.pull()), OrderedJson::object());
}

TEST_F(HttpSyncApiTest, pullRefusesABodyThatIsNotOk)
{
    // Only a boolean true passes: the text "true" is refused, and so is an array, which has no ok
    // member.
    for (const OrderedJson &body : {OrderedJson{{"ok", false}}, OrderedJson{{"ok", "true"}}, OrderedJson::array()}) {
        harness.service().answerOnce(kData, 200, body);
        try {
            waitFor(api.pull());
            ADD_FAILURE() << body.dump();
        } catch (const SyncFormatError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("pull 响应异常"));
        }
    }
}

TEST_F(HttpSyncApiTest, pushPostsTheDocumentsWithTheExtraHeaders)
{
    SyncOutgoing outgoing;
    outgoing.set(QStringLiteral("work_tasks_data"), QStringLiteral(R"([{"id":1}])"));
    outgoing.set(QStringLiteral("departments"), QStringLiteral(R"({"items":[]})"));
    waitFor(api.push(outgoing, SyncHeaders{{"x-ws-conn", "c99"}}));

    const auto posts = harness.service().requestsTo(kData);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.front().header("x-ws-conn"), QByteArray("c99"));
    // The bytes keep the order of the set calls, not alphabetical order, and each document is
    // escaped as a string: [{"id":1}] travels as "[{\"id\":1}]".
    EXPECT_EQ(posts.front().body,
              QByteArray(R"({"data":{"work_tasks_data":"[{\"id\":1}]","departments":"{\"items\":[]}"}})"));
    EXPECT_EQ(harness.service().documents(user).value(QStringLiteral("departments")),
              QStringLiteral(R"({"items":[]})"));

    // Pushing again through the same api shows that the first call's header does not stick.
    waitFor(api.push(outgoing, std::nullopt));
    EXPECT_FALSE(harness.service().requestsTo(kData).back().headers.contains("x-ws-conn"));
}

TEST_F(HttpSyncApiTest, aRefusedPushFailsWithTheStatus)
{
    harness.service().answerOnce(kData, 503, OrderedJson{{"ok", false}});
    try {
        waitFor(api.push(SyncOutgoing{{QStringLiteral("a"), QStringLiteral("[]")}}, std::nullopt));
        ADD_FAILURE();
    } catch (const ServiceError &error) {
        EXPECT_EQ(error.status(), 503);
    }
}

}  // namespace
