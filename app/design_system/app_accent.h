#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

// A colour written as its 0xAARRGGBB value, as the palettes are.
inline QColor argbColor(quint32 value)
{
    return QColor::fromRgba(value);
}

// The accent presets the user chooses from; stored by name (for example under the
// preference `accent_preset`). `blue` is the default.
enum class AppAccent { blue, seal, cyan, purple, green };

// What an accent recolours: the primary of each theme and the accent gradient.
struct AccentColors
{
    QString label;
    QColor lightPrimary;
    QColor darkPrimary;
    QColor gradientStart;
    QColor gradientEnd;
};

inline constexpr std::array kAllAccents{AppAccent::blue, AppAccent::seal, AppAccent::cyan, AppAccent::purple,
                                        AppAccent::green};

const AccentColors &accentColors(AppAccent accent);
QString nameOf(AppAccent accent);
// The accent of exactly that name, or nothing.
std::optional<AppAccent> accentFromName(const QString &name);
