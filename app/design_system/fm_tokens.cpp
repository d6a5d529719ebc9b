/*
 * Maps a file extension to a colour and a due tone to a pair of badge colours. The first comes
 * from a table fixed in the code, the second from the palette passed in, so only the badge colours
 * follow a change of palette.
 */
#include "design_system/fm_tokens.h"

#include <array>
#include <initializer_list>

namespace {

struct TypeColor
{
    std::initializer_list<const char *> extensions;
    // 0xAARRGGBB, read with QColor::fromRgba(), so the leading FF is what makes the colour opaque.
    quint32 color;
};

const std::array<TypeColor, 6> &typeColors()
{
    static const std::array<TypeColor, 6> table{{
        {{"m4a", "aac", "mp3", "wav", "amr", "ogg", "flac", "3gp", "opus"}, 0xFF0D9488},
        {{"docx", "doc", "txt", "md"}, 0xFF2563EB},
        {{"pdf"}, 0xFFDC2626},
        {{"xlsx", "xls", "csv"}, 0xFF16A34A},
        {{"pptx", "ppt"}, 0xFFEA580C},
        {{"jpg", "jpeg", "png", "gif", "webp", "heic", "bmp"}, 0xFF7C3AED},
    }};
    return table;
}

constexpr quint32 kOtherType = 0xFF6B7280;

}  // namespace

namespace FmTokens {

QColor typeColorOf(const QString &extension)
{
    // No extension stands in two rows, so the order of the rows does not change the result.
    for (const TypeColor &entry : typeColors()) {
        for (const char *candidate : entry.extensions) {
            if (extension == QLatin1String(candidate))
                return QColor::fromRgba(entry.color);
        }
    }
    return QColor::fromRgba(kOtherType);
}

SemStyle dueToneStyle(FmDueTone tone, const AppPalette &palette)
{
    // Stays invalid if the tone matches no case.
    QColor color;
    switch (tone) {
    case FmDueTone::overdue:
        color = palette.danger;
        break;
    case FmDueTone::soon:
        color = palette.warning;
        break;
    case FmDueTone::done:
        color = palette.success;
        break;
    case FmDueTone::ignored:
        color = palette.inkSecondary;
        break;
    }
    return {color, withOpacity(color, 0.12)};
}

}  // namespace FmTokens
