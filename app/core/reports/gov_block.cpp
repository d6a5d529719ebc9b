#include "core/reports/gov_block.h"

#include <array>

namespace {

constexpr std::array<GovBlockKind, 4> kKinds{GovBlockKind::title, GovBlockKind::dateLine, GovBlockKind::h1,
                                             GovBlockKind::body};

}  // namespace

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
    return QStringLiteral("body");
}

std::optional<GovBlockKind> govBlockKindFromName(const QString &name)
{
    for (GovBlockKind kind : kKinds) {
        if (nameOf(kind) == name)
            return kind;
    }
    return std::nullopt;
}
