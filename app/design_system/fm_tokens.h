#pragma once

#include "design_system/app_palette.h"

#include <QString>

// The due tones of the file manager's due badges.
enum class FmDueTone { overdue, soon, done, ignored };

// Colours of the file manager.
namespace FmTokens {

// The colour of a file type from its lower-case extension without the dot; other spellings
// and unknown extensions get grey.
QColor typeColorOf(const QString &extension);

// The badge colours of a due tone: the tone's colour on the same colour at 12 %.
SemStyle dueToneStyle(FmDueTone tone, const AppPalette &palette);

}  // namespace FmTokens
