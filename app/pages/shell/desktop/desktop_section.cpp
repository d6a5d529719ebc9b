#include "pages/shell/desktop/desktop_section.h"

#include "core/records/module_schema.h"

QString nameOf(DesktopSection section)
{
    switch (section) {
    case DesktopSection::workbench:
        return QStringLiteral("workbench");
    case DesktopSection::records:
        return QStringLiteral("records");
    case DesktopSection::calendar:
        return QStringLiteral("calendar");
    case DesktopSection::cabinet:
        return QStringLiteral("cabinet");
    case DesktopSection::knowledge:
        return QStringLiteral("knowledge");
    case DesktopSection::moduleMeeting:
        return QStringLiteral("moduleMeeting");
    case DesktopSection::moduleDocument:
        return QStringLiteral("moduleDocument");
    case DesktopSection::moduleTrip:
        return QStringLiteral("moduleTrip");
    case DesktopSection::moduleSeal:
        return QStringLiteral("moduleSeal");
    case DesktopSection::moduleSupply:
        return QStringLiteral("moduleSupply");
    case DesktopSection::moduleSchedule:
        return QStringLiteral("moduleSchedule");
    case DesktopSection::dataStats:
        return QStringLiteral("dataStats");
    case DesktopSection::dataWeekly:
        return QStringLiteral("dataWeekly");
    case DesktopSection::profile:
        return QStringLiteral("profile");
    }
    return QStringLiteral("workbench");
}

std::optional<WorkModule> moduleOf(DesktopSection section)
{
    switch (section) {
    case DesktopSection::moduleMeeting:
        return WorkModule::meeting;
    case DesktopSection::moduleDocument:
        return WorkModule::document;
    case DesktopSection::moduleTrip:
        return WorkModule::trip;
    case DesktopSection::moduleSeal:
        return WorkModule::seal;
    case DesktopSection::moduleSupply:
        return WorkModule::supply;
    case DesktopSection::moduleSchedule:
        return WorkModule::schedule;
    default:
        return std::nullopt;
    }
}

QString desktopModuleTitle(WorkModule module)
{
    return kModuleSchemas[module].moduleTitle;
}

QString desktopSectionTitle(DesktopSection section)
{
    if (const std::optional<WorkModule> module = moduleOf(section))
        return desktopModuleTitle(*module);
    switch (section) {
    case DesktopSection::workbench:
        return QStringLiteral("工作台");
    case DesktopSection::records:
        return QStringLiteral("记录");
    case DesktopSection::calendar:
        return QStringLiteral("日历");
    case DesktopSection::cabinet:
        return QStringLiteral("文件管理");
    case DesktopSection::knowledge:
        return QStringLiteral("知识库");
    case DesktopSection::dataStats:
        return QStringLiteral("数据统计");
    case DesktopSection::dataWeekly:
        return QStringLiteral("周报生成");
    case DesktopSection::profile:
        return QStringLiteral("设置");
    default:
        return QString();
    }
}

QString desktopPaneTitle(DesktopSection section)
{
    if (const std::optional<WorkModule> module = moduleOf(section))
        return desktopModuleTitle(*module);
    switch (section) {
    case DesktopSection::profile:
        return QStringLiteral("设置");
    case DesktopSection::cabinet:
        return QStringLiteral("文件管理");
    case DesktopSection::knowledge:
        return QStringLiteral("办公知识库");
    case DesktopSection::calendar:
        return QStringLiteral("日历");
    case DesktopSection::records:
        return QStringLiteral("记录");
    case DesktopSection::dataStats:
        return QStringLiteral("统计");
    case DesktopSection::dataWeekly:
        return QStringLiteral("周报生成");
    default:
        return QString();
    }
}

QString desktopPaneCaption(DesktopSection section)
{
    if (moduleOf(section))
        return QStringLiteral("记录台账 · 按时间倒序 · 点行看详情");
    switch (section) {
    case DesktopSection::profile:
        return QStringLiteral("账号 · 数据 · 通用 · 版本与更新");
    case DesktopSection::cabinet:
        return QStringLiteral("目录树 · 三视图文件列表 · 期限提醒 · 右键操作");
    case DesktopSection::knowledge:
        return QStringLiteral("工作中的依据与上级指示来源，自动归集");
    case DesktopSection::calendar:
        return QStringLiteral("密度年历 · 点月看概览 · 点日看详情 · 长按快录");
    case DesktopSection::records:
        return QStringLiteral("专项记录 · 会议/外出/用章/物资/公文 · 点行看详情");
    case DesktopSection::dataStats:
        return QStringLiteral("指标总览 · 年历热力图 · 新增与完成趋势");
    case DesktopSection::dataWeekly:
        return QStringLiteral("选范围 → 汇集素材 → 模板成稿 → 公文编辑 → 导出 Word");
    default:
        return QString();
    }
}

RouteTarget desktopPaneBody(DesktopSection section)
{
    switch (section) {
    case DesktopSection::calendar:
        return {pageUrl(QStringLiteral("calendar/board/CalendarBoard.qml")), {{QStringLiteral("forceDesktop"), true}}};
    case DesktopSection::dataWeekly:
        return {pageUrl(QStringLiteral("reports/weekly/WeeklyView.qml")), {{QStringLiteral("embedded"), true}}};
    case DesktopSection::dataStats:
        return {pageUrl(QStringLiteral("calendar/stats/DesktopStatsBody.qml")), {}};
    case DesktopSection::knowledge:
        return {pageUrl(QStringLiteral("reports/knowledge/KnowledgeView.qml")), {{QStringLiteral("bottomSpace"), 12}}};
    case DesktopSection::profile:
        return {pageUrl(QStringLiteral("settings/DesktopSettingsBody.qml")), {}};
    case DesktopSection::records:
        return {pageUrl(QStringLiteral("records/list/RecordsView.qml")), {{QStringLiteral("desktop"), true}}};
    case DesktopSection::moduleMeeting:
    case DesktopSection::moduleDocument:
    case DesktopSection::moduleTrip:
    case DesktopSection::moduleSeal:
    case DesktopSection::moduleSupply:
    case DesktopSection::moduleSchedule:
        return {pageUrl(QStringLiteral("records/modules/ModuleListView.qml")),
                {{QStringLiteral("module"), nameOf(*moduleOf(section))},
                 {QStringLiteral("inSheet"), true},
                 {QStringLiteral("bottomSpace"), 12}}};
    case DesktopSection::cabinet:
        return {pageUrl(QStringLiteral("cabinet/desktop/FileManagerDesktopView.qml")), {}};
    default:
        return {};
    }
}
