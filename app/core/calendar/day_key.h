#pragma once

#include "core/utils/date_utils.h"

#include <QDate>
#include <QString>

#include <optional>

// Day keys are the "YYYY-MM-DD" texts of calendar days (`dayKey` of the date helpers), the
// keys of the solar-term and holiday tables and the dates of the duty roster.

// The day of a "YYYY-MM-DD" text (surrounding blanks allowed), or nothing when the text
// has another shape or names a day that does not exist (2026-02-30).
std::optional<QDate> parseDayKey(const QString &text);
