#include "home_shell_scene.h"
#include "design_system/task_line_row.h"
#include "design_system/theme.h"
#include "pages/account/login_page_state.h"
#include "pages/account/profile_edit_state.h"
#include "pages/calendar/board/calendar_board_state.h"
#include "pages/cabinet/desktop/file_manager_desktop_state.h"
#include "pages/cabinet/desktop/fm_file_actions.h"
#include "pages/shell/boot/boot_state.h"
#include "support/qt_test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRegularExpression>
#include <QtTest>

// Loads every QML file of the Ledra module on its own, in a scene of its own (its own engine,
// so that no file sees what another left in the engine's singletons) over a fixture provider
// container, and fails on any QML warning.
namespace {

// What files with required properties are given when they are made on their own.
QVariantMap requiredProperties(const QString &url, QObject *owner)
{
    if (url.endsWith(QStringLiteral("/BootApp.qml"))) {
        // A boot that has not started: the splash alone.
        auto *boot = new BootState(BootState::Environment{}, owner);
        return {{QStringLiteral("boot"), QVariant::fromValue(boot)}};
    }
    if (url.endsWith(QStringLiteral("/AppToastCard.qml"))) {
        return {{QStringLiteral("index"), 0},
                {QStringLiteral("message"), QStringLiteral("已删除")},
                {QStringLiteral("icon"), QStringLiteral("delete_outline")},
                {QStringLiteral("actionLabel"), QStringLiteral("撤销")},
                {QStringLiteral("hasAction"), true},
                {QStringLiteral("leaving"), false},
                {QStringLiteral("key"), QStringLiteral("app-toast-已删除")}};
    }
    if (url.endsWith(QStringLiteral("/CategoryRuleRow.qml"))) {
        return {{QStringLiteral("modelData"), QVariantMap{{QStringLiteral("id"), QStringLiteral("r1")},
                                                          {QStringLiteral("keyword"), QStringLiteral("例会")},
                                                          {QStringLiteral("category"), QStringLiteral("会议")},
                                                          {QStringLiteral("on"), true},
                                                          {QStringLiteral("orphan"), false},
                                                          {QStringLiteral("first"), true},
                                                          {QStringLiteral("last"), true}}}};
    }
    // List lines take their model's roles; made on their own, a plain task row.
    if (url.endsWith(QStringLiteral("/TimelineRow.qml"))) {
        return {{QStringLiteral("index"), 0},
                {QStringLiteral("isHead"), false},
                {QStringLiteral("bucket"), QStringLiteral("later")},
                {QStringLiteral("group"), 0},
                {QStringLiteral("title"), QString()},
                {QStringLiteral("itemCount"), 0},
                {QStringLiteral("expanded"), true},
                {QStringLiteral("collapsible"), false},
                {QStringLiteral("isFirst"), true},
                {QStringLiteral("row"), QVariant::fromValue(TaskLineRow())},
                {QStringLiteral("lastInGroup"), true},
                {QStringLiteral("lineInGroup"), 0},
                {QStringLiteral("linesInGroup"), 0}};
    }
    if (url.endsWith(QStringLiteral("/DesktopTaskEntry.qml"))) {
        return {{QStringLiteral("kind"), QStringLiteral("task")},
                {QStringLiteral("row"), QVariant::fromValue(TaskLineRow())},
                {QStringLiteral("taskId"), 0.0},
                {QStringLiteral("bucket"), QStringLiteral("later")},
                {QStringLiteral("title"), QString()},
                {QStringLiteral("itemCount"), 0},
                {QStringLiteral("expanded"), true},
                {QStringLiteral("collapsible"), false},
                {QStringLiteral("first"), false},
                {QStringLiteral("lastInGroup"), false},
                {QStringLiteral("todo"), false},
                {QStringLiteral("selected"), false},
                {QStringLiteral("current"), false}};
    }
    if (url.endsWith(QStringLiteral("/TodoListLine.qml"))) {
        return {{QStringLiteral("isDoneHeader"), false},
                {QStringLiteral("row"), QVariant::fromValue(TaskLineRow())},
                {QStringLiteral("showHairline"), false},
                {QStringLiteral("doneCount"), 0},
                {QStringLiteral("expanded"), false}};
    }
    if (url.endsWith(QStringLiteral("/LoginFormBox.qml")) || url.endsWith(QStringLiteral("/LoginBrandPane.qml")))
        return {{QStringLiteral("form"), QVariant::fromValue(new LoginPageState(owner))}};
    if (url.endsWith(QStringLiteral("/ProfileWorkTile.qml"))) {
        return {{QStringLiteral("edit"), QVariant::fromValue(new ProfileEditState(owner))},
                {QStringLiteral("index"), 0},
                {QStringLiteral("editorPeriod"), QStringLiteral("2019-07 — 至今")},
                {QStringLiteral("orgLine"), QStringLiteral("市政府办公室")},
                {QStringLiteral("org"), QStringLiteral("市政府办公室")},
                {QStringLiteral("title"), QStringLiteral("科员")},
                {QStringLiteral("first"), true},
                {QStringLiteral("last"), true}};
    }
    // The document tools' list lines, made on their own.
    if (url.endsWith(QStringLiteral("/reports/doc_tools/DocSuggestionRow.qml"))) {
        return {{QStringLiteral("index"), 0},
                {QStringLiteral("title"), QStringLiteral("报送总结")},
                {QStringLiteral("detail"), QString()},
                {QStringLiteral("showDetail"), false},
                {QStringLiteral("category"), QStringLiteral("类目 任务")},
                {QStringLiteral("checked"), true},
                {QStringLiteral("hasDeadline"), false},
                {QStringLiteral("deadlineLabel"), QStringLiteral("不限时")}};
    }
    if (url.endsWith(QStringLiteral("/reports/doc_tools/DocTemplateCard.qml"))) {
        return {{QStringLiteral("index"), 0},
                {QStringLiteral("name"), QStringLiteral("会议通知")},
                {QStringLiteral("category"), QStringLiteral("通知")},
                {QStringLiteral("summary"), QStringLiteral("{{标题}}")},
                {QStringLiteral("red"), false}};
    }
    if (url.endsWith(QStringLiteral("/reports/doc_tools/NotifyTemplateRow.qml"))) {
        return {{QStringLiteral("index"), 0},
                {QStringLiteral("name"), QStringLiteral("周通知")},
                {QStringLiteral("countText"), QStringLiteral("0 家单位")},
                {QStringLiteral("summary"), QStringLiteral("（未录单位）")}};
    }
    if (url.endsWith(QStringLiteral("/reports/knowledge/KnowledgeFileRow.qml"))) {
        return {{QStringLiteral("index"), 0},
                {QStringLiteral("fileId"), 1},
                {QStringLiteral("name"), QStringLiteral("通知.pdf")},
                {QStringLiteral("extension"), QStringLiteral("pdf")},
                {QStringLiteral("typeText"), QStringLiteral("PDF")},
                {QStringLiteral("source"), QStringLiteral("文件柜 · 依据")},
                {QStringLiteral("tags"), QStringList{QStringLiteral("依据")}},
                {QStringLiteral("uploaded"), false}};
    }
    if (url.endsWith(QStringLiteral("/RecycleBinRow.qml"))) {
        return {{QStringLiteral("taskId"), 1.0},
                {QStringLiteral("name"), QStringLiteral("整理台账")},
                {QStringLiteral("detail"), QStringLiteral("登记 03-01 · 删除 03-02 · 剩 28 天")},
                {QStringLiteral("urgent"), false}};
    }
    if (url.endsWith(QStringLiteral("/ShareInTile.qml"))) {
        return {{QStringLiteral("itemId"), QStringLiteral("s1")},
                {QStringLiteral("name"), QStringLiteral("通知.pdf")},
                {QStringLiteral("detail"), QStringLiteral("2 KB")},
                {QStringLiteral("image"), false}};
    }
    if (url.endsWith(QStringLiteral("/ShareInCandidateRow.qml"))) {
        return {{QStringLiteral("taskId"), 1.0},
                {QStringLiteral("name"), QStringLiteral("整理台账")},
                {QStringLiteral("code"), QString()}};
    }
    // The rows of the task detail's checklist and partners cards take their model's roles.
    if (url.endsWith(QStringLiteral("/TaskDetailChecklistRow.qml"))) {
        return {{QStringLiteral("index"), 1},
                {QStringLiteral("rowId"), QStringLiteral("c1")},
                {QStringLiteral("rowText"), QStringLiteral("起草方案")},
                {QStringLiteral("done"), true},
                {QStringLiteral("ordinal"), QStringLiteral("2.")},
                {QStringLiteral("linkedCount"), 2},
                {QStringLiteral("thumbUrl"), QString()}};
    }
    if (url.endsWith(QStringLiteral("/TaskDetailPartnerRow.qml"))) {
        return {{QStringLiteral("index"), 0},
                {QStringLiteral("name"), QStringLiteral("宣传股")},
                {QStringLiteral("contact"), QStringLiteral("王科长")},
                {QStringLiteral("received"), true},
                {QStringLiteral("headcount"), 2},
                {QStringLiteral("notifiedText"), QStringLiteral("通知 03-04")},
                {QStringLiteral("showFeedback"), true},
                {QStringLiteral("feedbackText"), QStringLiteral("补记反馈…")},
                {QStringLiteral("feedbackIsPrompt"), true}};
    }
    static const QStringList calendarParts{"DayViewBoard",  "WeekViewBoard", "MonthGridBoard",
                                           "YearHeatBoard", "DrillPanel",    "LunarBanner"};
    for (const QString &part : calendarParts) {
        if (url.endsWith(QStringLiteral("/calendar/board/%1.qml").arg(part)))
            return {{QStringLiteral("board"), QVariant::fromValue(new CalendarBoardState(owner))}};
    }
    if (url.endsWith(QStringLiteral("/calendar/duty/DutyMemberRow.qml"))) {
        return {{QStringLiteral("index"), 0},
                {QStringLiteral("memberId"), QStringLiteral("m-1-0")},
                {QStringLiteral("name"), QStringLiteral("张三")},
                {QStringLiteral("leaderOnly"), false},
                {QStringLiteral("isSelf"), false},
                {QStringLiteral("linkText"), QStringLiteral("是我")}};
    }
    // A field's hint, over an empty field.
    if (url.endsWith(QStringLiteral("/FieldHint.qml"))) {
        return {{QStringLiteral("input"),
                 QVariantMap{{QStringLiteral("text"), QString()}, {QStringLiteral("preeditText"), QString()}}}};
    }
    if (url.endsWith(QStringLiteral("/calendar/stats/StatsDomainCard.qml")))
        return {{QStringLiteral("card"), QVariantMap{{QStringLiteral("key"), QStringLiteral("meeting")}}}};
    // The module record screens' list row and form field take their model's roles.
    if (url.endsWith(QStringLiteral("/records/modules/ModuleRow.qml"))) {
        return {{QStringLiteral("index"), 0},
                {QStringLiteral("recordId"), 1},
                {QStringLiteral("title"), QStringLiteral("主任办公会")},
                {QStringLiteral("summary"), QStringLiteral("全体 · 三楼会议室")},
                {QStringLiteral("dateText"), QStringLiteral("03-07 09:00")},
                {QStringLiteral("demo"), true}};
    }
    if (url.endsWith(QStringLiteral("/records/modules/ModuleFormField.qml"))) {
        return {{QStringLiteral("index"), 0},
                {QStringLiteral("fieldKey"), QStringLiteral("direction")},
                {QStringLiteral("label"), QStringLiteral("收发类型")},
                {QStringLiteral("fieldType"), QStringLiteral("select")},
                {QStringLiteral("required"), true},
                {QStringLiteral("hint"), QStringLiteral("选填")},
                {QStringLiteral("options"), QStringList{QStringLiteral("发文"), QStringLiteral("收文")}},
                {QStringLiteral("value"), QStringLiteral("收文")},
                {QStringLiteral("display"), QStringLiteral("收文")},
                {QStringLiteral("error"), QString()},
                {QStringLiteral("errorRoom"), QString()},
                {QStringLiteral("shown"), true},
                {QStringLiteral("counter"), QString()},
                {QStringLiteral("overLimit"), false}};
    }
    // The desktop file manager's parts take its state and actions; its rows take their roles.
    if (url.contains(QStringLiteral("/cabinet/desktop/Fm"))
        || url.contains(QStringLiteral("/cabinet/desktop/dialogs/Fm"))
        || url.endsWith(QStringLiteral("/cabinet/desktop/detail/DesktopFileDetailPane.qml"))) {
        const QVariant fm = QVariant::fromValue(new FileManagerDesktopState(owner));
        const QVariant actions = QVariant::fromValue(new FmFileActions(owner));
        const QVariantMap file{{QStringLiteral("fileId"), 1.0},
                               {QStringLiteral("name"), QStringLiteral("通知.pdf")},
                               {QStringLiteral("typeLabel"), QStringLiteral("PDF")},
                               {QStringLiteral("typeColor"), QColor(0xDC2626)},
                               {QStringLiteral("category"), QStringLiteral("PDF 文档")},
                               {QStringLiteral("sizeText"), QStringLiteral("12 KB")},
                               {QStringLiteral("star"), true},
                               {QStringLiteral("red"), true},
                               {QStringLiteral("dueText"), QStringLiteral("剩 2 天")},
                               {QStringLiteral("dueStyle"), QStringLiteral("soon")}};
        static const QHash<QString, QStringList> parts{
            {QStringLiteral("FmFolderTreePane"), {QStringLiteral("fm")}},
            {QStringLiteral("FmFileListPane"), {QStringLiteral("fm"), QStringLiteral("actions")}},
            {QStringLiteral("FmDueBanner"), {QStringLiteral("fm"), QStringLiteral("actions")}},
            {QStringLiteral("FmStagingList"), {QStringLiteral("fm"), QStringLiteral("actions")}},
            {QStringLiteral("FmFileArea"), {QStringLiteral("fm"), QStringLiteral("actions")}},
            {QStringLiteral("FmAreaHead"), {QStringLiteral("fm")}},
            {QStringLiteral("FmViewSwitch"), {QStringLiteral("fm")}},
            {QStringLiteral("FmSortMenu"), {QStringLiteral("fm")}},
            {QStringLiteral("FmTagChips"), {QStringLiteral("fm")}},
            {QStringLiteral("FmFolderNameDialog"), {QStringLiteral("fm"), QStringLiteral("actions")}},
            {QStringLiteral("FmMoveDialog"), {QStringLiteral("actions")}},
            {QStringLiteral("FmDueDialog"), {QStringLiteral("actions")}},
            {QStringLiteral("FmTagDialogs"), {QStringLiteral("actions")}},
            {QStringLiteral("DesktopFileDetailPane"), {QStringLiteral("actions")}}};
        const QString part = url.section(QLatin1Char('/'), -1).chopped(4);
        if (parts.contains(part)) {
            QVariantMap given;
            for (const QString &name : parts.value(part))
                given.insert(name, name == QLatin1String("fm") ? fm : actions);
            return given;
        }
        if (part == QLatin1String("FmTreeRow")) {
            return {{QStringLiteral("folderId"), QStringLiteral("cabinet-root")},
                    {QStringLiteral("name"), QStringLiteral("文件柜")},
                    {QStringLiteral("depth"), 0},
                    {QStringLiteral("glyph"), QStringLiteral("🗄️")},
                    {QStringLiteral("count"), 3},
                    {QStringLiteral("hasChildren"), true},
                    {QStringLiteral("expanded"), true},
                    {QStringLiteral("red"), false}};
        }
        if (part == QLatin1String("FmFolderCard")) {
            return {{QStringLiteral("folderId"), QStringLiteral("fl-1")},
                    {QStringLiteral("name"), QStringLiteral("合同")},
                    {QStringLiteral("glyph"), QStringLiteral("📁")},
                    {QStringLiteral("summary"), QStringLiteral("2 个文件")},
                    {QStringLiteral("red"), true}};
        }
        if (part == QLatin1String("FmThumbCard"))
            return file;
        if (part == QLatin1String("FmFileTableRow")) {
            QVariantMap row = file;
            row.insert(QStringLiteral("createdText"), QStringLiteral("03-01"));
            row.insert(QStringLiteral("lastOpenText"), QStringLiteral("—"));
            row.insert(QStringLiteral("tags"), QStringList{QStringLiteral("依据")});
            row.insert(QStringLiteral("moreTags"), QString());
            return row;
        }
        if (part == QLatin1String("FmDueRow")) {
            QVariantMap row = file;
            row.remove(QStringLiteral("category"));
            row.remove(QStringLiteral("sizeText"));
            row.remove(QStringLiteral("star"));
            row.remove(QStringLiteral("red"));
            row.insert(QStringLiteral("isTitle"), false);
            row.insert(QStringLiteral("group"), QStringLiteral("soon"));
            row.insert(QStringLiteral("title"), QString());
            return row;
        }
    }
    return {};
}

}  // namespace

class RootSceneTest : public QObject
{
    Q_OBJECT
    // ctest runs the files in parts, each part a process of its own.
    Q_CLASSINFO("ShardBy", "rows")

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void loadsEveryModuleFileWithoutWarnings_data()
    {
        QTest::addColumn<QString>("url");
        QDirIterator files(QStringLiteral(":/qt/qml/Ledra"), {QStringLiteral("*.qml")}, QDir::Files,
                           QDirIterator::Subdirectories);
        QStringList paths;
        while (files.hasNext())
            paths.append(files.next());
        QVERIFY(!paths.isEmpty());
        paths.sort();
        for (int i = 0; i < paths.size(); ++i) {
            if (QtTestPrograms::rowInShard(i))
                QTest::newRow(qPrintable(paths[i].mid(QStringLiteral(":/qt/qml/Ledra/").size())))
                    << QStringLiteral("qrc") + paths[i];
        }
    }

    // Each file is made on its own in a window and drawn once, in light and in dark.
    void loadsEveryModuleFileWithoutWarnings()
    {
        QFETCH(QString, url);
        if (url.endsWith(QStringLiteral("/GlassBackdropBlur.qml")) && !Theme::rendererCanBlur())
            QSKIP("Shader effects cannot be drawn by this renderer; glass loads this file only where they can.");
        for (bool dark : {false, true}) {
            // Owns what the required properties are given; it outlives the scene.
            QObject owner;
            ShellScene scene(QSize(640, 480));
            Theme::of(&scene.engine)->setDark(dark);
            QQmlComponent component(&scene.engine, QUrl(url));
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
            QVERIFY2(scene.show(component, requiredProperties(url, &owner), false),
                     qPrintable(component.errorString()));
            QVERIFY(!scene.window.grabWindow().isNull());
        }
    }
};

LEDRA_QTEST_MAIN(RootSceneTest)
#include "root_scene_test.moc"
