/*
 * Checks that a category name, trimmed and then compared as a whole, gives its own icon and
 * colour, and that other names get the default pair.
 */
#include "core/categories/category_colors.h"

#include <gtest/gtest.h>

TEST(CategoryColors, TrimmedNamesFindTheirColourAndIconAndOthersTheDefault)
{
    struct Case
    {
        const char *name;
        const char *icon;
        QRgb color;
    };
    // 任务 has the same colour as the default, so its icon alone shows that it was found.
    const Case cases[] = {
        {"会议", "event", 0xFF0A84FF},
        {" 公文 ", "description", 0xFF5856D6},
        {"外出", "directions_car", 0xFF30B15C},
        {"用章", "approval", 0xFFFF453A},
        {"物资", "inventory_2", 0xFFFF9F0A},
        {"日程\n", "calendar_month", 0xFF32ADE6},
        {"任务", "checklist", 0xFF0A84FF},
        {"", "category_outlined", 0xFF0A84FF},
        {"培训", "category_outlined", 0xFF0A84FF},
        {"公文类", "category_outlined", 0xFF0A84FF},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(categoryColorOf(name).rgba(), c.color) << c.name;
        EXPECT_EQ(categoryIconOf(name), QString::fromLatin1(c.icon)) << c.name;
    }
}
