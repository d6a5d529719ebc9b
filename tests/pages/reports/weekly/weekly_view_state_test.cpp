// The weekly report view's state over a real container: material counts and category
// choice, draft generation, the dirty check, block edits, the Word export through a fake
// save dialog, and applying a polish outcome.
#include "pages/reports/report_fixture.h"

#include "core/reports/weekly_state.h"
#include "pages/reports/weekly/weekly_view_state.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QString kParagraphIndent = QStringLiteral("\u3000\u3000");

struct Scene : ReportFixture
{
    WeeklyViewState view;
    QStringList toasts;

    Scene()
    {
        view.setServices(reportServices.get());
        QObject::connect(&view, &WeeklyViewState::toast, &view,
                         [this](const QString &message, const QString &) { toasts.append(message); });
    }

    bool open()
    {
        view.attach(*container);
        return settle() && spinUntil([this] { return !view.loading(); });
    }

    int chipCount(const QString &name) const
    {
        for (const QVariant &chip : view.chips()) {
            const QVariantMap map = chip.toMap();
            if (map.value(QStringLiteral("name")) == name)
                return map.value(QStringLiteral("count")).toInt();
        }
        return -1;
    }

    QList<GovBlockKind> kinds() const
    {
        QList<GovBlockKind> kinds;
        for (const EditableBlock &block : view.blocks()->blocks())
            kinds.append(block.kind);
        return kinds;
    }

    QString text(int row) const { return view.blocks()->blocks().at(row).text; }
};

}  // namespace

TEST(WeeklyViewState, WithoutMaterialEveryCountIsZeroAndTheDraftHoldsThePlaceholders)
{
    Scene scene;
    ASSERT_TRUE(scene.open());
    EXPECT_EQ(scene.view.materialText(), QStringLiteral("圈内素材 0 条"));
    EXPECT_TRUE(scene.view.preview().isEmpty());
    EXPECT_EQ(scene.view.options(), (QStringList{"会议", "公文", "外出", "用章", "物资"}));
    for (const QString &option : scene.view.options())
        EXPECT_EQ(scene.chipCount(option), 0) << option.toStdString();
    EXPECT_EQ(scene.view.selectionBadge(), QStringLiteral("5/5"));
    EXPECT_EQ(scene.view.startLabel(), QStringLiteral("03-02 周一"));
    EXPECT_EQ(scene.view.endLabel(), QStringLiteral("03-06 周五"));
    EXPECT_EQ(scene.view.templateCaption(), QStringLiteral("5 节 · JSON 可编辑"));

    scene.view.generate();
    ASSERT_TRUE(scene.view.editing());
    using K = GovBlockKind;
    EXPECT_EQ(scene.kinds(), (QList<K>{K::title, K::dateLine, K::h1, K::body, K::h1, K::body, K::h1, K::body, K::h1,
                                       K::body, K::h1, K::body}));
    EXPECT_EQ(scene.text(0), QStringLiteral("工作梳理汇总"));
    EXPECT_EQ(scene.text(1), QStringLiteral("（2026年03月02日 — 2026年03月06日）"));
    EXPECT_EQ(scene.text(2), QStringLiteral("一、本周工作概述"));
    EXPECT_EQ(scene.text(3), kParagraphIndent + QStringLiteral("（本期无相关记录）"));
    EXPECT_EQ(scene.text(11), kParagraphIndent + QStringLiteral("（待补充）"));
    EXPECT_FALSE(scene.view.dirty());
}

TEST(WeeklyViewState, MaterialIsCountedPerCategoryAndADeselectedCategoryLeavesTheDraft)
{
    Scene scene;
    scene.addTask(QStringLiteral("汛期检查"), QStringLiteral("防汛"), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
    scene.addTask(QStringLiteral("上周的事"), QStringLiteral("防汛"), QDateTime(QDate(2026, 2, 24), QTime(9, 0)));
    scene.addRecord(WorkModule::meeting, QStringLiteral("周例会"), QDateTime(QDate(2026, 3, 6), QTime(15, 0)));
    ASSERT_TRUE(scene.open());
    ASSERT_TRUE(spinUntil([&] { return scene.view.materialCount() == 2; }));
    EXPECT_EQ(scene.chipCount(QStringLiteral("防汛")), 1);
    EXPECT_EQ(scene.chipCount(QStringLiteral("会议")), 1);
    EXPECT_EQ(scene.view.preview().size(), 2);

    // From "everything", tapping one chip deselects only that one.
    scene.view.toggleCategory(QStringLiteral("会议"));
    EXPECT_EQ(scene.container->reports().weeklyCatFilterProvider()->chosen(),
              (QStringList{"防汛", "公文", "外出", "用章", "物资"}));
    EXPECT_EQ(scene.view.materialCount(), 1);
    EXPECT_EQ(scene.view.selectionBadge(), QStringLiteral("5/6"));
    EXPECT_EQ(scene.view.preview().size(), 2) << "the preview keeps every category with material";

    scene.view.generate();
    const QStringList texts = scene.view.blocks()->texts();
    EXPECT_TRUE(texts.join('\n').contains(QStringLiteral("汛期检查")));
    EXPECT_FALSE(texts.join('\n').contains(QStringLiteral("周例会")));
    EXPECT_FALSE(texts.join('\n').contains(QStringLiteral("上周的事")));

    scene.view.selectAll();
    EXPECT_EQ(scene.container->reports().weeklyCatFilterProvider()->chosen().size(), 6);
    EXPECT_EQ(scene.view.materialCount(), 2);
}

TEST(WeeklyViewState, PickingAStartAfterTheEndSwapsTheRange)
{
    Scene scene;
    ASSERT_TRUE(scene.open());
    scene.view.pickStart(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    EXPECT_EQ(scene.view.startDate().date(), QDate(2026, 3, 6));
    EXPECT_EQ(scene.view.endDate().date(), QDate(2026, 3, 10));
    scene.view.resetToThisWeek();
    EXPECT_EQ(scene.view.startDate().date(), QDate(2026, 3, 2));
}

TEST(WeeklyViewState, OnlyTextsDecideWhetherTheDraftIsDirty)
{
    Scene scene;
    ASSERT_TRUE(scene.open());
    scene.view.generate();
    const int count = scene.view.blocks()->count();
    QSignalSpy dirtyChanges(&scene.view, &WeeklyViewState::dirtyChanged);

    const QString original = scene.text(3);
    scene.view.editBlock(3, original + QStringLiteral("补充"));
    EXPECT_TRUE(scene.view.dirty());
    scene.view.editBlock(3, original);
    EXPECT_FALSE(scene.view.dirty()) << "restoring the exact text makes the draft clean again";

    scene.view.addBodyBlock();
    EXPECT_EQ(scene.view.blocks()->count(), count + 1);
    EXPECT_EQ(scene.text(count), kParagraphIndent);
    EXPECT_TRUE(scene.view.dirty());
    scene.view.removeBlock(count);
    EXPECT_FALSE(scene.view.dirty());
    EXPECT_EQ(dirtyChanges.count(), 4);

    // The title and the date line cannot be removed.
    scene.view.removeBlock(0);
    scene.view.removeBlock(1);
    EXPECT_EQ(scene.view.blocks()->count(), count);
}

TEST(WeeklyViewState, RemovingTheFocusedBlockForgetsTheFocus)
{
    Scene scene;
    ASSERT_TRUE(scene.open());
    scene.view.generate();
    scene.view.noteFocus(5);
    EXPECT_EQ(scene.view.focusedRow(), 5);
    scene.view.removeBlock(3);
    EXPECT_EQ(scene.view.focusedRow(), 4) << "the focus stays with its block, not its row";
    scene.view.removeBlock(4);
    EXPECT_FALSE(scene.view.focusedRow());
}

TEST(WeeklyViewState, BackToInputDiscardsTheDraftAndAFreshOneIsBuilt)
{
    Scene scene;
    ASSERT_TRUE(scene.open());
    scene.view.generate();
    scene.view.editBlock(3, QStringLiteral("改过"));
    scene.view.backToInput();
    EXPECT_FALSE(scene.view.editing());
    EXPECT_EQ(scene.view.blocks()->count(), 0);
    EXPECT_FALSE(scene.view.dirty());
    scene.view.generate();
    EXPECT_EQ(scene.text(3), kParagraphIndent + QStringLiteral("（本期无相关记录）"));
}

TEST(WeeklyViewState, ExportWritesTheDocumentAndCleansTheDraftOnlyWhenSaved)
{
    Scene scene;
    ASSERT_TRUE(scene.open());
    scene.view.generate();
    scene.view.editBlock(0, QStringLiteral("  "));
    ASSERT_TRUE(scene.view.dirty());

    // Cancelled: nothing written, still dirty.
    scene.view.exportWord();
    ASSERT_TRUE(spinUntil([&] { return !scene.toasts.isEmpty(); }));
    EXPECT_EQ(scene.toasts.last(), QStringLiteral("已取消导出"));
    EXPECT_EQ(scene.saveDialog.askedTitle, QStringLiteral("导出周报 Word"));
    EXPECT_EQ(scene.saveDialog.askedName, QStringLiteral("周报_2026-03-02_03-06.docx"));
    EXPECT_TRUE(scene.view.dirty());

    // The range read at export time names the file.
    scene.container->reports().weeklyRangeProvider()->set(QDateTime(QDate(2026, 3, 9), QTime()),
                                                          QDateTime(QDate(2026, 3, 13), QTime()));
    const QString path = scene.home.filePath(QStringLiteral("周报.docx"));
    scene.saveDialog.chosenPath = path;
    scene.view.exportWord();
    ASSERT_TRUE(spinUntil([&] { return scene.toasts.size() == 2; }));
    EXPECT_EQ(scene.toasts.last(), QStringLiteral("已导出：") + path);
    EXPECT_EQ(scene.saveDialog.askedName, QStringLiteral("周报_2026-03-09_03-13.docx"));
    EXPECT_FALSE(scene.view.dirty());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(2) == "PK");

    // A failing write is reported and leaves the draft as it was.
    scene.view.editBlock(3, QStringLiteral("再改"));
    scene.saveDialog.chosenPath = scene.home.filePath(QStringLiteral("no/such/folder/周报.docx"));
    scene.view.exportWord();
    ASSERT_TRUE(spinUntil([&] { return scene.toasts.size() == 3; }));
    EXPECT_EQ(scene.toasts.last(),
              QStringLiteral("导出失败：文件夹不存在：")
                  + QDir::toNativeSeparators(scene.home.filePath(QStringLiteral("no/such/folder"))));
    EXPECT_TRUE(scene.view.dirty());
}

TEST(WeeklyViewState, AnAdoptedOutcomeReplacesExactlyWhatWasPolished)
{
    Scene scene;
    ASSERT_TRUE(scene.open());
    scene.view.generate();
    QList<int> ids;
    for (const EditableBlock &block : scene.view.blocks()->blocks())
        ids.append(block.id);

    scene.view.editBlock(3, kParagraphIndent + QStringLiteral("今天开了会议"));
    PolishOutcome selection{PolishScope::Selection, 3, 4, 6, QStringLiteral("召开"), {}};
    scene.view.applyOutcome(selection, ids);
    EXPECT_EQ(scene.text(3), kParagraphIndent + QStringLiteral("今天召开会议"));
    EXPECT_EQ(scene.view.blocks()->blocks().at(3).selectionStart, 6);
    EXPECT_EQ(scene.view.blocks()->blocks().at(3).selectionEnd, 6);

    // Offsets past the end are clamped to the text.
    PolishOutcome tooFar{PolishScope::Selection, 2, 3, 99, QStringLiteral("概况"), {}};
    scene.view.applyOutcome(tooFar, ids);
    EXPECT_EQ(scene.text(2), QStringLiteral("一、本概况"));

    PolishOutcome block{PolishScope::Block, 5, 0, 0, kParagraphIndent + QStringLiteral("新段"), {}};
    scene.view.applyOutcome(block, ids);
    EXPECT_EQ(scene.text(5), kParagraphIndent + QStringLiteral("新段"));

    // A whole-document outcome skips blocks deleted meanwhile.
    QStringList texts = scene.view.blocks()->texts();
    texts[4] = QStringLiteral("二、改后标题");
    texts[11] = kParagraphIndent + QStringLiteral("改后计划");
    scene.view.removeBlock(4);
    scene.view.applyOutcome({PolishScope::Whole, -1, 0, 0, {}, texts}, ids);
    EXPECT_FALSE(scene.view.blocks()->texts().contains(QStringLiteral("二、改后标题")));
    EXPECT_EQ(scene.view.blocks()->texts().last(), kParagraphIndent + QStringLiteral("改后计划"));
    EXPECT_TRUE(scene.view.dirty());
}
