// The weekly template dialog's state: saving checked JSON, the exact refusals, the clipboard
// copy and paste, and restoring the default.
#include "pages/reports/report_fixture.h"

#include "core/reports/weekly_state.h"
#include "pages/reports/weekly/weekly_template_dialog_state.h"

#include <gtest/gtest.h>

namespace {

struct TemplateDialog : ReportFixture
{
    WeeklyTemplateDialogState dialog;
    QStringList toasts;

    TemplateDialog()
    {
        dialog.setServices(reportServices.get());
        dialog.attach(*container->reports().weeklyTemplateProvider());
        QObject::connect(&dialog, &WeeklyTemplateDialogState::toast, &dialog,
                         [this](const QString &message) { toasts.append(message); });
    }
};

}  // namespace

TEST(WeeklyTemplateDialogState, RejectedJsonKeepsTheTextAndTheTemplate)
{
    const struct
    {
        QString text;
        QString message;
    } cases[] = {
        {"[1]", "顶层应为对象"},
        {"{}", "缺少 sections 数组"},
        {"{\"sections\":[]}", "sections 不能为空"},
        {"{\"sections\":[{\"heading\":\"  \"}]}", "存在空的节标题（heading）"},
    };
    for (const auto &c : cases) {
        TemplateDialog scene;
        scene.dialog.setText(c.text);
        EXPECT_FALSE(scene.dialog.save());
        ASSERT_EQ(scene.toasts.size(), 1);
        EXPECT_TRUE(scene.toasts.last().endsWith(c.message)) << scene.toasts.last().toStdString();
        EXPECT_EQ(scene.dialog.text(), c.text);
        EXPECT_EQ(scene.container->reports().weeklyTemplateProvider()->state(), WeeklyTemplate::defaultTemplate());
        EXPECT_FALSE(scene.prefs.getString(QString::fromLatin1(kWeeklyTemplatePrefKey)));
    }
    TemplateDialog scene;
    scene.dialog.setText(QStringLiteral("{oops"));
    EXPECT_FALSE(scene.dialog.save());
    EXPECT_TRUE(scene.toasts.last().startsWith(QStringLiteral("JSON 解析失败：")));
}

TEST(WeeklyTemplateDialogState, ValidJsonIsSavedAndTakesEffect)
{
    TemplateDialog scene;
    EXPECT_FALSE(scene.dialog.dirty());
    scene.dialog.setText(
        QStringLiteral("{\"name\":\"简版\",\"sections\":[{\"heading\":\"一、工作\",\"source\":\"summary\"}]}"));
    EXPECT_TRUE(scene.dialog.dirty());
    EXPECT_TRUE(scene.dialog.save());
    EXPECT_EQ(scene.toasts.last(), QStringLiteral("模板已保存并生效"));
    EXPECT_EQ(scene.container->reports().weeklyTemplateProvider()->name(), QStringLiteral("简版"));
    EXPECT_EQ(scene.container->reports().weeklyTemplateProvider()->sectionCount(), 1);

    scene.dialog.restoreDefault();
    EXPECT_EQ(scene.toasts.last(), QStringLiteral("已恢复默认模板"));
    EXPECT_EQ(scene.container->reports().weeklyTemplateProvider()->state(), WeeklyTemplate::defaultTemplate());
}

TEST(WeeklyTemplateDialogState, CopyAndPasteGoThroughTheClipboard)
{
    TemplateDialog scene;
    scene.dialog.copyJson();
    EXPECT_EQ(scene.clipboard.text, scene.dialog.text());
    EXPECT_EQ(scene.toasts.last(), QStringLiteral("已复制到剪贴板（可粘贴到文件存档）"));

    const QString before = scene.dialog.text();
    scene.clipboard.text = QStringLiteral("  \n ");
    scene.dialog.pasteImport();
    EXPECT_EQ(scene.toasts.last(), QStringLiteral("剪贴板为空"));
    EXPECT_EQ(scene.dialog.text(), before);

    scene.clipboard.text = QStringLiteral("{\"sections\":[{\"heading\":\"一、其他\"}]}");
    scene.dialog.pasteImport();
    EXPECT_EQ(scene.toasts.last(), QStringLiteral("已读入剪贴板 JSON，请检查后点「保存生效」"));
    EXPECT_EQ(scene.dialog.text(), scene.clipboard.text);
    EXPECT_EQ(scene.container->reports().weeklyTemplateProvider()->state(), WeeklyTemplate::defaultTemplate())
        << "nothing saved";
}
