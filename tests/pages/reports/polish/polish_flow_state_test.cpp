// The AI polish flow against the chat-completion stand-in: the scope tiles, the requests of
// each scope, the block exchange and its refusals, every failure ending the loading phase,
// and "采用" handing over exactly what was polished.
#include "pages/reports/polish/polish_exchange.h"
#include "pages/reports/polish/polish_flow_state.h"

#include "core/network/llm_chat.h"
#include "support/chat_stand_in.h"
#include "support/wait_for.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

const QString kIndent = QStringLiteral("\u3000\u3000");

QList<PolishBlockView> draft()
{
    return {{"title", "工作梳理汇总"},  {"dateLine", "（2026年03月02日 — 2026年03月06日）"},
            {"h1", "一、本周工作概述"}, {"body", kIndent + "本周开了三个会。"},
            {"h1", "二、下周工作计划"}, {"body", kIndent + "（待补充）"}};
}

struct Flow
{
    ChatStandIn service;
    PolishFlowState flow;
    std::optional<PolishOutcome> adopted;
    QStringList toasts;

    Flow()
    {
        EXPECT_TRUE(service.start());
        QObject::connect(&flow, &PolishFlowState::toast, &flow,
                         [this](const QString &message, const QString &) { toasts.append(message); });
    }

    void start(QList<PolishBlockView> blocks, std::optional<int> focused = {},
               std::optional<PolishSelection> selection = {}, bool ready = true)
    {
        PolishFlowState::Input input;
        input.blocks = std::move(blocks);
        input.focused = focused;
        input.selection = selection;
        input.config = LlmConfig(ready ? service.origin() : QString(), QString(), QStringLiteral("test-model"));
        input.chat = llmChatFunction();
        input.apply = [this](const PolishOutcome &outcome) { adopted = outcome; };
        flow.start(std::move(input));
    }

    int tileOf(const QString &key) const
    {
        const QVariantList tiles = flow.tiles();
        for (int i = 0; i < tiles.size(); ++i) {
            if (tiles[i].toMap().value(QStringLiteral("key")) == key)
                return i;
        }
        return -1;
    }

    bool ran()
    {
        return spinUntil([this] { return flow.phase() != PolishFlowState::Phase::Loading; });
    }

    QString sentUserText() const
    {
        return QString::fromStdString(service.requests().last().json()["messages"][1]["content"].get<std::string>());
    }
};

}  // namespace

TEST(PolishFlowState, WithoutAConfiguredServiceOnlyTheGuideShows)
{
    Flow flow;
    flow.start(draft(), {}, {}, false);
    EXPECT_EQ(flow.flow.stage(), PolishFlowState::Stage::Guide);
    EXPECT_TRUE(flow.service.requests().isEmpty());
}

TEST(PolishFlowState, TheTilesOfferTheSelectionOnlyWhenItIsUsable)
{
    Flow flow;
    flow.start(draft());
    ASSERT_EQ(flow.flow.stage(), PolishFlowState::Stage::Scope);
    EXPECT_EQ(flow.tileOf(QStringLiteral("polish-scope-selection")), -1) << "no block was ever focused";
    const QVariantMap whole = flow.flow.tiles().at(0).toMap();
    EXPECT_EQ(whole.value(QStringLiteral("subtitle")), QStringLiteral("全部 6 段一起送模型，逐段对照"));
    EXPECT_TRUE(whole.value(QStringLiteral("enabled")).toBool());
    EXPECT_EQ(flow.flow.tiles().size(), 7);
    EXPECT_EQ(flow.flow.tiles().at(1).toMap().value(QStringLiteral("title")), QStringLiteral("润色此段 · 标题"));
    EXPECT_EQ(flow.flow.tiles().at(2).toMap().value(QStringLiteral("title")), QStringLiteral("润色此段 · 日期行"));

    const struct
    {
        std::optional<int> focused;
        std::optional<PolishSelection> selection;
        bool offered;
    } cases[] = {
        {3, PolishSelection{2, 6}, true},   {3, PolishSelection{4, 4}, false},
        {3, PolishSelection{2, 99}, false}, {9, PolishSelection{0, 1}, false},
        {3, std::nullopt, false},           {std::nullopt, PolishSelection{0, 2}, false},
        {3, PolishSelection{-1, 2}, false},
    };
    for (const auto &c : cases) {
        flow.start(draft(), c.focused, c.selection);
        EXPECT_EQ(flow.tileOf(QStringLiteral("polish-scope-selection")) == 0, c.offered);
    }
}

TEST(PolishFlowState, TheWholeDocumentIsOffWhenNoHeadingOrParagraphHasText)
{
    Flow flow;
    flow.start({{"title", "工作梳理汇总"}, {"dateLine", "（日期）"}, {"h1", "  "}, {"body", kIndent}});
    const int whole = flow.tileOf(QStringLiteral("polish-scope-whole"));
    EXPECT_FALSE(flow.flow.tiles().at(whole).toMap().value(QStringLiteral("enabled")).toBool());
    flow.flow.chooseTile(whole);
    EXPECT_EQ(flow.flow.stage(), PolishFlowState::Stage::Scope);
    EXPECT_TRUE(flow.service.requests().isEmpty());
}

TEST(PolishFlowState, WholeDocumentSendsHeadingsAndParagraphsAndAdoptsThemInPlace)
{
    Flow flow;
    flow.service.replyOnce(
        QStringLiteral("好的，以下是润色稿\n<<<BLOCK h1>>>\n一、本周工作综述\n<<<BLOCK  body  >>>\n本周召开会议三次。\n"
                       "<<<BLOCK h1>>>\n二、下周工作安排\n<<<BLOCK body>>>\n"));
    flow.start(draft());
    flow.flow.chooseTile(flow.tileOf(QStringLiteral("polish-scope-whole")));
    EXPECT_EQ(flow.flow.title(), QStringLiteral("整篇润色 · 前后对照"));
    ASSERT_TRUE(flow.ran());
    ASSERT_EQ(flow.flow.phase(), PolishFlowState::Phase::Compare) << flow.flow.errorMessage().toStdString();
    EXPECT_EQ(flow.sentUserText(),
              QStringLiteral("<<<BLOCK h1>>>\n一、本周工作概述\n<<<BLOCK body>>>\n本周开了三个会。\n"
                             "<<<BLOCK h1>>>\n二、下周工作计划\n<<<BLOCK body>>>\n（待补充）"));
    EXPECT_EQ(
        QString::fromStdString(flow.service.requests().last().json()["messages"][0]["content"].get<std::string>()),
        kPolishBlockProtocolPrompt);
    const QVariantList rows = flow.flow.compareRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].toMap().value(QStringLiteral("before")), QStringLiteral("本周开了三个会。"));
    EXPECT_EQ(rows[1].toMap().value(QStringLiteral("after")), QStringLiteral("本周召开会议三次。"));

    flow.flow.adopt();
    ASSERT_TRUE(flow.adopted);
    EXPECT_EQ(flow.adopted->kind, PolishScope::Whole);
    EXPECT_EQ(flow.adopted->texts,
              (QStringList{"工作梳理汇总", "（2026年03月02日 — 2026年03月06日）", "一、本周工作综述",
                           kIndent + "本周召开会议三次。", "二、下周工作安排", ""}));
    EXPECT_EQ(flow.flow.stage(), PolishFlowState::Stage::Closed);
    EXPECT_EQ(flow.toasts, QStringList{QStringLiteral("润色稿已落稿")});
}

TEST(PolishFlowState, AReplyThatChangesTheStructureIsRefusedWhole)
{
    const struct
    {
        QString reply;
        QString message;
    } cases[] = {
        {"<<<BLOCK h1>>>\n一、概述\n<<<BLOCK body>>>\n合并后的段落", "模型改变了段落结构（2 段 \u2260 原 4 段）"},
        {"<<<BLOCK body>>>\na\n<<<BLOCK h1>>>\nb\n<<<BLOCK h1>>>\nc\n<<<BLOCK body>>>\nd",
         "模型改变了段落结构（块顺序错乱）"},
        {"润色后的全文，没有标记", "模型未按结构返回（缺少块标记）"},
    };
    for (const auto &c : cases) {
        Flow flow;
        flow.service.replyOnce(c.reply);
        flow.start(draft());
        flow.flow.chooseTile(flow.tileOf(QStringLiteral("polish-scope-whole")));
        ASSERT_TRUE(flow.ran());
        EXPECT_EQ(flow.flow.phase(), PolishFlowState::Phase::Error);
        EXPECT_EQ(flow.flow.errorMessage(), c.message + QStringLiteral("\n建议改用「润色此段」逐段处理。"));
        flow.flow.adopt();
        EXPECT_FALSE(flow.adopted);
    }
}

TEST(PolishFlowState, ASelectionAtTheStartOfABodyKeepsItsIndent)
{
    Flow flow;
    flow.service.replyOnce(QStringLiteral("本周召开"));
    flow.start(draft(), 3, PolishSelection{0, 6});
    flow.flow.chooseTile(flow.tileOf(QStringLiteral("polish-scope-selection")));
    EXPECT_EQ(flow.flow.title(), QStringLiteral("选中片段 · 前后对照"));
    ASSERT_TRUE(flow.ran());
    EXPECT_EQ(flow.sentUserText(), QStringLiteral("本周开了"));
    flow.flow.adopt();
    ASSERT_TRUE(flow.adopted);
    EXPECT_EQ(flow.adopted->kind, PolishScope::Selection);
    EXPECT_EQ(flow.adopted->start, 0);
    EXPECT_EQ(flow.adopted->end, 6);
    EXPECT_EQ(flow.adopted->text, kIndent + QStringLiteral("本周召开"));

    // Inside the paragraph, no indent is added.
    Flow inner;
    inner.service.replyOnce(QStringLiteral("召开"));
    inner.start(draft(), 3, PolishSelection{4, 6});
    inner.flow.chooseTile(0);
    ASSERT_TRUE(inner.ran());
    inner.flow.adopt();
    EXPECT_EQ(inner.adopted->text, QStringLiteral("召开"));
}

TEST(PolishFlowState, ABlankSelectionFailsWithoutARequest)
{
    Flow flow;
    flow.start(draft(), 3, PolishSelection{0, 2});
    flow.flow.chooseTile(0);
    EXPECT_EQ(flow.flow.phase(), PolishFlowState::Phase::Error);
    EXPECT_EQ(flow.flow.errorMessage(), QStringLiteral("选中内容为空，请重新选择"));
    EXPECT_TRUE(flow.service.requests().isEmpty());
}

TEST(PolishFlowState, ABlockIsSentAloneAndABodyGetsItsIndentBack)
{
    Flow flow;
    flow.service.replyOnce(QStringLiteral("本周召开会议三次。"));
    flow.start(draft());
    flow.flow.chooseTile(flow.tileOf(QStringLiteral("polish-scope-block-3")));
    EXPECT_EQ(flow.flow.title(), QStringLiteral("润色此段 · 前后对照"));
    ASSERT_TRUE(flow.ran());
    EXPECT_EQ(flow.sentUserText(), QStringLiteral("本周开了三个会。"));
    EXPECT_EQ(flow.flow.compareRows().at(0).toMap().value(QStringLiteral("kindLabel")), QStringLiteral("正文"));
    flow.flow.adopt();
    EXPECT_EQ(flow.adopted->index, 3);
    EXPECT_EQ(flow.adopted->text, kIndent + QStringLiteral("本周召开会议三次。"));
}

TEST(PolishFlowState, AServiceFailureEndsLoadingAndARetryCanSucceed)
{
    Flow flow;
    flow.service.failOnce(500, OrderedJson::object());
    flow.start(draft());
    flow.flow.chooseTile(flow.tileOf(QStringLiteral("polish-scope-block-2")));
    ASSERT_TRUE(flow.ran());
    EXPECT_EQ(flow.flow.phase(), PolishFlowState::Phase::Error);
    EXPECT_FALSE(flow.flow.errorMessage().isEmpty());

    flow.service.replyOnce(QStringLiteral("一、本周工作综述"));
    flow.flow.run();
    EXPECT_EQ(flow.flow.phase(), PolishFlowState::Phase::Loading);
    ASSERT_TRUE(flow.ran());
    EXPECT_EQ(flow.flow.phase(), PolishFlowState::Phase::Compare);
}

TEST(PolishFlowState, AFailureThatIsNoServiceErrorStillEndsLoading)
{
    Flow flow;
    flow.start(draft());
    PolishFlowState::Input input;
    input.blocks = draft();
    input.config = LlmConfig(QStringLiteral("http://127.0.0.1:9"), QString(), QStringLiteral("m"));
    input.chat = [](const LlmConfig &, const QString &, const QString &) {
        return QtFuture::makeExceptionalFuture<QString>(std::make_exception_ptr(std::runtime_error("boom")));
    };
    flow.flow.start(input);
    flow.flow.chooseTile(1);
    ASSERT_TRUE(flow.ran());
    EXPECT_EQ(flow.flow.phase(), PolishFlowState::Phase::Error);
    EXPECT_TRUE(flow.flow.errorMessage().isEmpty()) << "the sheet then says only 润色失败";
}

TEST(PolishFlowState, ClosingWhileARequestRunsDropsItsAnswer)
{
    Flow flow;
    flow.service.replyOnce(QStringLiteral("润色稿"), 300);
    flow.start(draft());
    flow.flow.chooseTile(flow.tileOf(QStringLiteral("polish-scope-block-3")));
    flow.flow.close();
    ASSERT_TRUE(spinUntil([&] { return flow.service.requests().size() == 1; }));
    // Long enough for the held-back answer to arrive and be dropped.
    const QDeadlineTimer later(600);
    (void)spinUntil([&] { return later.hasExpired(); });
    EXPECT_EQ(flow.flow.stage(), PolishFlowState::Stage::Closed);
    EXPECT_EQ(flow.flow.phase(), PolishFlowState::Phase::Loading);
    flow.flow.adopt();
    EXPECT_FALSE(flow.adopted);
}

TEST(PolishExchange, PreviewsAreFlattenedAndCut)
{
    EXPECT_EQ(polishPreviewOf(QStringLiteral("  一段\n\t文字  ")), QStringLiteral("「一段 文字」"));
    EXPECT_EQ(polishPreviewOf(QString(30, QLatin1Char('a'))),
              QStringLiteral("「") + QString(24, 'a') + QStringLiteral("…」"));
    EXPECT_EQ(polishPreviewOf(QString(24, QLatin1Char('b'))),
              QStringLiteral("「") + QString(24, 'b') + QStringLiteral("」"));
    EXPECT_EQ(polishKindLabel(QStringLiteral("other")), QStringLiteral("段落"));
}
