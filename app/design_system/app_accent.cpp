#include "design_system/app_accent.h"

namespace {

QColor argb(quint32 value)
{
    return QColor::fromRgba(value);
}

const std::array<AccentColors, kAllAccents.size()> &table()
{
    static const std::array<AccentColors, kAllAccents.size()> accents{{
        {QStringLiteral("品牌蓝"), argb(0xFF0A84FF), argb(0xFF409CFF), argb(0xFF2E9BFF), argb(0xFF0A6BFF)},
        {QStringLiteral("印章红"), argb(0xFFB23328), argb(0xFFE0685A), argb(0xFFC74034), argb(0xFF8C211B)},
        {QStringLiteral("青"), argb(0xFF32ADE6), argb(0xFF5CC3EC), argb(0xFF4BBCEA), argb(0xFF1D96D2)},
        {QStringLiteral("紫"), argb(0xFF5856D6), argb(0xFF8A88E8), argb(0xFF7472DE), argb(0xFF4240BE)},
        {QStringLiteral("绿"), argb(0xFF30B15C), argb(0xFF52C97C), argb(0xFF4BC275), argb(0xFF1F9A4B)},
    }};
    return accents;
}

}  // namespace

const AccentColors &accentColors(AppAccent accent)
{
    return table().at(static_cast<std::size_t>(accent));
}

QString nameOf(AppAccent accent)
{
    switch (accent) {
    case AppAccent::blue: return QStringLiteral("blue");
    case AppAccent::seal: return QStringLiteral("seal");
    case AppAccent::cyan: return QStringLiteral("cyan");
    case AppAccent::purple: return QStringLiteral("purple");
    case AppAccent::green: return QStringLiteral("green");
    }
    return QStringLiteral("blue");
}

std::optional<AppAccent> accentFromName(const QString &name)
{
    for (AppAccent accent : kAllAccents) {
        if (nameOf(accent) == name)
            return accent;
    }
    return std::nullopt;
}
