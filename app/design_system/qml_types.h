#pragma once

// The design system's value types and enumerations as QML sees them. The values themselves
// are plain C++ (see app_palette.h, theme_data.h, surface_tokens.h); these declarations only
// register them in the Ledra module.

#include "design_system/category_style.h"
#include "design_system/radial_menu_session.h"
#include "design_system/surface_tokens.h"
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
