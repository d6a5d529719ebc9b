/*
 * Turns block kinds into exchange names and back, leaving the reverse search to enumFromName.
 */
#include "core/reports/gov_block.h"

QString nameOf(GovBlockKind kind)
{
    switch (kind) {
    case GovBlockKind::title:
        return QStringLiteral("title");
    case GovBlockKind::dateLine:
        return QStringLiteral("dateLine");
    case GovBlockKind::h1:
        return QStringLiteral("h1");
    case GovBlockKind::body:
        break;
    }
    // Body shares this return with values outside the enumeration.
    return QStringLiteral("body");
}

std::optional<GovBlockKind> govBlockKindFromName(const QString &name)
{
    return enumFromName<GovBlockKind>(name);
}
