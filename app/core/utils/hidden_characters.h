#pragma once

#include <QString>

// Control characters, line and paragraph separators, and the invisible format marks, the
// direction marks among them (U+202E turns what follows round): a text holding one does not
// look like what it is.
bool hasHiddenCharacter(const QString &text);
