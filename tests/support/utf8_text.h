#pragma once

#include <QString>

// A text from a UTF-8 literal: u8("会议").
inline QString u8(const char *text)
{
    return QString::fromUtf8(text);
}
