// The chat-completion settings dialog and row over a real container and the chat stand-in:
// the test call with the entry as typed, the checks of the save, and the key that goes to
// the credential store.
#include "pages/reports/report_fixture.h"

#include "pages/reports/polish/llm_config_dialog_state.h"
#include "support/chat_stand_in.h"

#include <gtest/gtest.h>

namespace {

struct Dialog : ReportFixture
{
    ChatStandIn service;
    LlmConfigDialogState dialog;
    LlmConfigRowState row;
    QStringList toasts;
    int saves = 0;

    Dialog()
    {
        EXPECT_TRUE(service.start());
        dialog.attach(*container->chatCompletion().llmConfigProvider(), container->chatCompletion().llmChatProvider());
        row.attach(*container->chatCompletion().llmConfigProvider());
        QObject::connect(&dialog, &LlmConfigDialogState::toast, &dialog,
                         [this](const QString &message, const QString &) { toasts.append(message); });
        QObject::connect(&dialog, &LlmConfigDialogState::saved, &dialog, [this] { ++saves; });
    }
};

}  // namespace

TEST(LlmConfigDialogState, TheTestCallsTheServiceWithTheTrimmedEntryAndSavesNothing)
{
    Dialog scene;
    scene.dialog.setBase(QStringLiteral("  ") + scene.service.origin() + QStringLiteral(" "));
    scene.dialog.setModel(QStringLiteral(" test-model "));
    scene.dialog.test();
    EXPECT_TRUE(scene.dialog.testing());
    EXPECT_FALSE(scene.dialog.canSave());
    EXPECT_FALSE(scene.dialog.canTest());
    EXPECT_TRUE(scene.dialog.canCancel());
    ASSERT_TRUE(spinUntil([&] { return !scene.dialog.testing(); }));
    EXPECT_TRUE(scene.dialog.resultOk());
    EXPECT_EQ(scene.dialog.resultText(), QStringLiteral("✓ 连接成功，模型正常回复"));

    ASSERT_EQ(scene.service.requests().size(), 1);
    const RecordedRequest request = scene.service.requests().first();
    const OrderedJson body = request.json();
    EXPECT_EQ(body["model"], "test-model");
    EXPECT_EQ(body["messages"][0]["content"], "你是连接测试助手。");
    EXPECT_EQ(body["messages"][1]["content"], "收到请只回复：OK");
    EXPECT_FALSE(request.hasHeader("authorization")) << "no key, no authorization";
    EXPECT_FALSE(scene.container->chatCompletion().llmConfigProvider()->state().isReady()) << "a test saves nothing";
    EXPECT_EQ(scene.row.valueText(), QStringLiteral("未配置"));
}

TEST(LlmConfigDialogState, AFailedTestShowsTheReasonAndAnIncompleteEntryIsNotSent)
{
    Dialog scene;
    scene.dialog.setModel(QStringLiteral("test-model"));
    scene.dialog.test();
    EXPECT_EQ(scene.dialog.resultText(), QStringLiteral("✗ 请先填写 API 地址和模型名"));
    EXPECT_FALSE(scene.dialog.testing());

    scene.dialog.setBase(scene.service.origin());
    scene.service.failOnce(401, OrderedJson::object());
    scene.dialog.test();
    ASSERT_TRUE(spinUntil([&] { return !scene.dialog.testing(); }));
    EXPECT_FALSE(scene.dialog.resultOk());
    EXPECT_TRUE(scene.dialog.resultText().startsWith(QStringLiteral("✗ ")));
    EXPECT_GT(scene.dialog.resultText().size(), 2);
    EXPECT_EQ(scene.service.requests().size(), 1);
}

TEST(LlmConfigDialogState, SavingChecksAddressThenModelAndKeepsTheKeyInTheCredentialStore)
{
    Dialog scene;
    scene.dialog.save();
    EXPECT_EQ(scene.toasts.last(), QStringLiteral("API 地址不能为空"));
    scene.dialog.setBase(QStringLiteral("https://llm.example/v1"));
    scene.dialog.save();
    EXPECT_EQ(scene.toasts.last(), QStringLiteral("模型名不能为空"));
    EXPECT_EQ(scene.saves, 0);

    scene.dialog.setKey(QStringLiteral(" sk-secret "));
    scene.dialog.setModel(QStringLiteral("deepseek-chat"));
    scene.dialog.save();
    EXPECT_EQ(scene.saves, 1);
    EXPECT_EQ(scene.toasts.last(), QStringLiteral("模型配置已保存（仅存本机）"));
    EXPECT_TRUE(scene.row.ready());
    EXPECT_EQ(scene.row.valueText(), QStringLiteral("deepseek-chat"));
    ASSERT_TRUE(spinUntil([&] {
        return scene.credentials.entries().value(
                   scene.container->chatCompletion().llmConfigProvider()->credentialEntry())
               == QStringLiteral("sk-secret");
    }));
    EXPECT_FALSE(scene.prefs.getString(LlmConfigNotifier::prefsKey)
                     .value_or(QStringLiteral("x"))
                     .contains(QStringLiteral("sk-secret")));
}

TEST(LlmConfigDialogState, WithoutACredentialServiceTheDialogSaysTheKeyLastsForThisRunOnly)
{
    Dialog scene;
    EXPECT_TRUE(scene.dialog.keyNotice().isEmpty());
    scene.credentials.setAvailable(false);
    scene.dialog.setBase(QStringLiteral("https://llm.example/v1"));
    scene.dialog.setModel(QStringLiteral("deepseek-chat"));
    scene.dialog.setKey(QStringLiteral("sk-secret"));
    scene.dialog.save();
    ASSERT_TRUE(spinUntil([&] { return !scene.dialog.keyNotice().isEmpty(); }));
    EXPECT_EQ(scene.dialog.keyNotice(), LlmConfigDialogState::kKeyNotKept);
}
