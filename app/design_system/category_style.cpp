#include "design_system/category_style.h"

#include <array>

namespace {

struct Entry
{
    const char16_t *name;
    const char *icon;
    quint32 color;
};

constexpr std::array kCategories{
    Entry{u"会议", "event", 0xFF0A84FF},
    Entry{u"公文", "description", 0xFF5856D6},
    Entry{u"外出", "directions_car", 0xFF30B15C},
    Entry{u"用章", "approval", 0xFFFF453A},
    Entry{u"物资", "inventory_2", 0xFFFF9F0A},
    Entry{u"日程", "calendar_month", 0xFF32ADE6},
    Entry{u"任务", "checklist", 0xFF0A84FF},
};

constexpr Entry kDefault{u"", "category_outlined", 0xFF0A84FF};

CategoryStyle styleOf(const Entry &entry)
{
    return {QString::fromLatin1(entry.icon), QColor::fromRgba(entry.color)};
}

}  // namespace

CategoryStyle CategoryStyle::of(const QString &category)
{
    const QString name = category.trimmed();
    for (const Entry &entry : kCategories) {
        if (name == QStringView(entry.name))
            return styleOf(entry);
    }
    return styleOf(kDefault);
}

QColor CategoryStyle::colorOf(const QString &category)
{
    return of(category).color;
}
