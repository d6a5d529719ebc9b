#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The "YYYY-MM-DD" text of a calendar day, used as the key of the solar-term and holiday
// tables and for every date of the duty roster. (The statistics code has its own integer
// day key; this one is text.)
QString dayKey(const QDate &day);

// The day of a "YYYY-MM-DD" text (surrounding blanks allowed), or nothing when the text
// has another shape or names a day that does not exist (2026-02-30).
std::optional<QDate> parseDayKey(const QString &text);
