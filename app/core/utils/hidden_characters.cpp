/*
 * Looks for characters by Unicode category, going by whole code points so that a surrogate pair is
 * judged as one character.
 */
#include "core/utils/hidden_characters.h"

#include <QChar>

bool hasHiddenCharacter(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        // Tabs and line breaks belong here, so multi-line text counts too.
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            break;
        }
    }
    return false;
}
