#include "core/db/row_value.h"

QString fieldNameOf(const QString &column)
{
    QString name;
    name.reserve(column.size());
    bool upper = false;
    for (const QChar c : column) {
        if (c == QLatin1Char('_')) {
            upper = true;
            continue;
        }
        name += upper ? c.toUpper() : c;
        upper = false;
    }
    return name;
}
