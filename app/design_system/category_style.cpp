#include "design_system/category_style.h"

#include "core/categories/category_colors.h"

CategoryStyle CategoryStyle::of(const QString &category)
{
    return {categoryIconOf(category), categoryColorOf(category)};
}

QColor CategoryStyle::colorOf(const QString &category)
{
    return categoryColorOf(category);
}
