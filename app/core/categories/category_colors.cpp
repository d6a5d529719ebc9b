/*
 * Maps a category name to a colour and an icon; both public functions go through lookOf, so the
 * two always come from the same row.
 */
#include "core/categories/category_colors.h"

#include <array>

namespace {

struct CategoryLook
{
    const char16_t *name;
    const char *icon;
    QRgb color;
};

constexpr std::array kCategoryLooks{
    CategoryLook{u"会议", "event", 0xFF0A84FF},          CategoryLook{u"公文", "description", 0xFF5856D6},
    CategoryLook{u"外出", "directions_car", 0xFF30B15C}, CategoryLook{u"用章", "approval", 0xFFFF453A},
    CategoryLook{u"物资", "inventory_2", 0xFFFF9F0A},    CategoryLook{u"日程", "calendar_month", 0xFF32ADE6},
    CategoryLook{u"任务", "checklist", 0xFF0A84FF},
};

constexpr CategoryLook kDefaultLook{u"", "category_outlined", 0xFF0A84FF};

// The returned reference stays valid after the call, since the rows and the default live as long
// as the program.
const CategoryLook &lookOf(const QString &category)
{
    const QString name = category.trimmed();
    for (const CategoryLook &entry : kCategoryLooks) {
        if (name == QStringView(entry.name))
            return entry;
    }
    return kDefaultLook;
}

}  // namespace

QColor categoryColorOf(const QString &category)
{
    // fromRgba keeps the alpha byte, which is 0xFF in each row.
    return QColor::fromRgba(lookOf(category).color);
}

QString categoryIconOf(const QString &category)
{
    return QString::fromLatin1(lookOf(category).icon);
}
