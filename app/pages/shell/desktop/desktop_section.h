#pragma once

#include "app_export.h"
#include "core/models/enums.h"
#include "providers/app_navigator.h"

#include <QString>

#include <array>
#include <optional>

// The places the desktop shell's side navigation can show; the detail pane shows the screen
// of the chosen one. Never stored; QML names them by value name ("workbench", "calendar").
enum class DesktopSection {
    workbench,
    records,
    calendar,
    cabinet,
    knowledge,
    moduleMeeting,
    moduleDocument,
    moduleTrip,
    moduleSeal,
    moduleSupply,
    moduleSchedule,
    dataStats,
    dataWeekly,
    profile,
};

template<>
struct EnumValues<DesktopSection>
{
    static constexpr std::array all{
        DesktopSection::workbench,      DesktopSection::records,        DesktopSection::calendar,
        DesktopSection::cabinet,        DesktopSection::knowledge,      DesktopSection::moduleMeeting,
        DesktopSection::moduleDocument, DesktopSection::moduleTrip,     DesktopSection::moduleSeal,
        DesktopSection::moduleSupply,   DesktopSection::moduleSchedule, DesktopSection::dataStats,
        DesktopSection::dataWeekly,     DesktopSection::profile};
};

LEDRA_APP_EXPORT QString nameOf(DesktopSection section);
// The work module of a module section; nothing for the others.
LEDRA_APP_EXPORT std::optional<WorkModule> moduleOf(DesktopSection section);
// The title of a work module as the desktop lists it: "会议", "文件收发", "外出", "用章",
// "物资", "日程".
LEDRA_APP_EXPORT QString desktopModuleTitle(WorkModule module);
// The title of the middle column's header ("工作台", "数据统计", a module's title).
LEDRA_APP_EXPORT QString desktopSectionTitle(DesktopSection section);
// The detail pane's header: its title and the caption under it; both empty for the
// workbench, which has no header.
LEDRA_APP_EXPORT QString desktopPaneTitle(DesktopSection section);
LEDRA_APP_EXPORT QString desktopPaneCaption(DesktopSection section);
// The screen that the detail pane shows under the header of a section (its desktop form) and
// the values it is created with; an empty address for the workbench, which shows tasks.
LEDRA_APP_EXPORT RouteTarget desktopPaneBody(DesktopSection section);
