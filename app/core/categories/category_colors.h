#pragma once

#include <QColor>
#include <QString>

// The colour and icon of each work category: the dot, chip and badge colour wherever a
// category is shown, from task rows built here to the design system's category styles, which
// take both from this one table.

// The colour of a category name, looked up after trimming; names outside the fixed table
// (the empty name too) get the default blue. Opaque RGB.
QColor categoryColorOf(const QString &category);

// The Material Icons name of a category, looked up as the colour is; "category_outlined" for
// names outside the table.
QString categoryIconOf(const QString &category);
