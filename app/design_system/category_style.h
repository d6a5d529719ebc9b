#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// The icon (a Material Icons name) and colour of a work category, from the core's category
// table (core/categories/category_colors.h), which task rows use as well.
struct CategoryStyle
{
    Q_GADGET
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QColor color MEMBER color)

public:
    QString icon;
    QColor color;

    // The style of a category name, looked up after trimming; unknown and empty names get
    // the default style.
    static CategoryStyle of(const QString &category);
    static QColor colorOf(const QString &category);

    bool operator==(const CategoryStyle &) const = default;
};

Q_DECLARE_METATYPE(CategoryStyle)
