/*
 * Keeps the fixed colours of the accent presets and turns presets into their stored names and
 * back. accentColors() uses the enum's value as an index into one shared table, so the rows must
 * follow the enum's order. The name lookup runs through nameOf(), which is the only place that
 * spells the names.
 */
#include "design_system/app_accent.h"

namespace {

const std::array<AccentColors, kAllAccents.size()> &table()
{
    // Built on the first call and kept until the program ends, so the references accentColors()
    // hands out stay valid.
    static const std::array<AccentColors, kAllAccents.size()> accents{{
        {QStringLiteral("品牌蓝"), argbColor(0xFF0A84FF), argbColor(0xFF409CFF), argbColor(0xFF2E9BFF),
         argbColor(0xFF0A6BFF)},
        {QStringLiteral("印章红"), argbColor(0xFFB23328), argbColor(0xFFE0685A), argbColor(0xFFC74034),
         argbColor(0xFF8C211B)},
        {QStringLiteral("青"), argbColor(0xFF32ADE6), argbColor(0xFF5CC3EC), argbColor(0xFF4BBCEA),
         argbColor(0xFF1D96D2)},
        {QStringLiteral("紫"), argbColor(0xFF5856D6), argbColor(0xFF8A88E8), argbColor(0xFF7472DE),
         argbColor(0xFF4240BE)},
        {QStringLiteral("绿"), argbColor(0xFF30B15C), argbColor(0xFF52C97C), argbColor(0xFF4BC275),
         argbColor(0xFF1F9A4B)},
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
    case AppAccent::blue:
        return QStringLiteral("blue");
    case AppAccent::seal:
        return QStringLiteral("seal");
    case AppAccent::cyan:
        return QStringLiteral("cyan");
    case AppAccent::purple:
        return QStringLiteral("purple");
    case AppAccent::green:
        return QStringLiteral("green");
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return QStringLiteral("blue");
}

std::optional<AppAccent> accentFromName(const QString &name)
{
    // The comparison is exact: "seal" gives AppAccent::seal, while "Seal" or an empty text gives
    // nothing.
    for (AppAccent accent : kAllAccents) {
        if (nameOf(accent) == name)
            return accent;
    }
    return std::nullopt;
}
