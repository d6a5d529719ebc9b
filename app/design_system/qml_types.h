#pragma once

// The design system's value types and enumerations as QML sees them. The values themselves
// are plain C++ (see app_palette.h, theme_data.h, surface_tokens.h); these declarations only
// register them in the Ledra module.

#include "design_system/category_style.h"
#include "design_system/paint_image.h"
#include "design_system/radial_menu_session.h"
#include "design_system/surface_tokens.h"
#include "design_system/task_line_list_model.h"
#include "design_system/task_line_row.h"
#include "design_system/task_row_look.h"
#include "design_system/timeline_group_model.h"
#include "design_system/todo_list_model.h"
#include "design_system/theme_data.h"
#include "design_system/toast_queue.h"

#include <QtQml/qqmlregistration.h>

struct SemStyleForeign
{
    Q_GADGET
    QML_FOREIGN(SemStyle)
    QML_VALUE_TYPE(semStyle)
};

struct BoxShadowForeign
{
    Q_GADGET
    QML_FOREIGN(BoxShadow)
    QML_VALUE_TYPE(boxShadow)
};

struct PageGradientForeign
{
    Q_GADGET
    QML_FOREIGN(PageGradient)
    QML_VALUE_TYPE(pageGradient)
};

struct AppPaletteForeign
{
    Q_GADGET
    QML_FOREIGN(AppPalette)
    QML_VALUE_TYPE(appPalette)
};

struct ColorSchemeForeign
{
    Q_GADGET
    QML_FOREIGN(ColorScheme)
    QML_VALUE_TYPE(colorScheme)
};

struct TextStyleForeign
{
    Q_GADGET
    QML_FOREIGN(TextStyle)
    QML_VALUE_TYPE(textStyle)
};

struct TextThemeForeign
{
    Q_GADGET
    QML_FOREIGN(TextTheme)
    QML_VALUE_TYPE(textTheme)
};

struct GlassStyleForeign
{
    Q_GADGET
    QML_FOREIGN(GlassStyle)
    QML_VALUE_TYPE(glassStyle)
};

struct BrandMarkMetricsForeign
{
    Q_GADGET
    QML_FOREIGN(BrandMarkMetrics)
    QML_VALUE_TYPE(brandMarkMetrics)
};

struct ToastCardStyleForeign
{
    Q_GADGET
    QML_FOREIGN(ToastCardStyle)
    QML_VALUE_TYPE(toastCardStyle)
};

struct CategoryStyleForeign
{
    Q_GADGET
    QML_FOREIGN(CategoryStyle)
    QML_VALUE_TYPE(categoryStyle)
};

struct TaskRowLookForeign
{
    Q_GADGET
    QML_FOREIGN(TaskRowLook)
    QML_VALUE_TYPE(taskRowLook)
};

struct TimelineLookForeign
{
    Q_GADGET
    QML_FOREIGN(TimelineLook)
    QML_VALUE_TYPE(timelineLook)
};

struct TimelineHeadLookForeign
{
    Q_GADGET
    QML_FOREIGN(TimelineHeadLook)
    QML_VALUE_TYPE(timelineHeadLook)
};

struct ShadowImageForeign
{
    Q_GADGET
    QML_FOREIGN(ShadowImage)
    QML_VALUE_TYPE(shadowImage)
};

// One task row of the timeline and the to-do list, as the models' "row" role gives it.
struct TaskLineRowForeign
{
    Q_GADGET
    QML_FOREIGN(TaskLineRow)
    QML_VALUE_TYPE(taskLineRow)
};

// The row models that screens hand to the task views; made in C++ by the screens' states.
struct TaskLineListModelForeign
{
    Q_GADGET
    QML_FOREIGN(TaskLineListModel)
    QML_NAMED_ELEMENT(TaskLineListModel)
    QML_UNCREATABLE("Made by the screens' states.")
};

struct TimelineGroupModelForeign
{
    Q_GADGET
    QML_FOREIGN(TimelineGroupModel)
    QML_NAMED_ELEMENT(TimelineGroupModel)
    QML_UNCREATABLE("Made by the screens' states.")
};

struct TodoListModelForeign
{
    Q_GADGET
    QML_FOREIGN(TodoListModel)
    QML_NAMED_ELEMENT(TodoListModel)
    QML_UNCREATABLE("Made by the screens' states.")
};

// The toast rows that AppToast.cards hands to its host; not made in QML.
struct ToastQueueForeign
{
    Q_GADGET
    QML_FOREIGN(ToastQueue)
    QML_ANONYMOUS
};

// Enumerations for QML, whose enum keys must start with a capital; the values follow the
// C++ enumerations' order.
namespace GlassLevelQml {
Q_NAMESPACE
QML_NAMED_ELEMENT(GlassLevel)
enum Value { G1, G2, G3 };
Q_ENUM_NS(Value)
}  // namespace GlassLevelQml

namespace BrandMarkSizeQml {
Q_NAMESPACE
QML_NAMED_ELEMENT(BrandMarkSize)
enum Value { S30, S36, S72 };
Q_ENUM_NS(Value)
}  // namespace BrandMarkSizeQml

namespace FmDueToneQml {
Q_NAMESPACE
QML_NAMED_ELEMENT(FmDueTone)
enum Value { Overdue, Soon, Done, Ignored };
Q_ENUM_NS(Value)
}  // namespace FmDueToneQml

// An open radial menu, made by the screen that opens it and drawn by RadialActionMenu.
struct RadialMenuSessionForeign
{
    Q_GADGET
    QML_FOREIGN(RadialMenuSession)
    QML_NAMED_ELEMENT(RadialMenuSession)
    QML_UNCREATABLE("Made by the screen that opens the menu.")
};
