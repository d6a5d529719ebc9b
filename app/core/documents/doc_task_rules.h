#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>

// A task suggested from a document's text. The field names are the keys of the JSON that
// the model answers with.
struct TaskSuggestion
{
    // Trimmed.
    QString title;
    // At 23:59:59 of its day when present.
    std::optional<QDateTime> deadline;
    // The source line (rules) or the model's detail, trimmed.
    QString detail;
    // A work category name; "任务" when none is known.
    QString category;

    bool operator==(const TaskSuggestion &) const = default;
};

size_t qHash(const TaskSuggestion &suggestion, size_t seed = 0) noexcept;

// At most this many suggestions come out of one document.
inline constexpr qsizetype kMaxTaskSuggestions = 20;

// The suggestions that fixed rules find in a text, in document order: lines of at least six
// characters that hold a trigger word ("要求", "报送", "召开" …) or a date, each titled by
// suggestionTitleFromLine, dated by the first date pattern that gives a valid date (dates
// without a year fall in the year nearest to now), and put in the category of the first
// category keyword the line holds. Titles that differ only in white space count once.
QList<TaskSuggestion> extractTaskSuggestionsByRules(const QString &text, const QDateTime &now);

// The title the rules give a line: the list marker ("（一）", "1、", "•" …) removed, the text
// cut before its first clause mark when that stands at index 4 or later, else before its first
// colon at index 1 to 40, and at most 40 characters.
QString suggestionTitleFromLine(const QString &line);

// A deadline the model wrote ("2025-06-30", "6月30日" …) at 23:59:59 local time, or nothing.
std::optional<QDateTime> parseSuggestionDate(const QString &text, const QDateTime &now);

// The text without any white space (the key under which titles are deduplicated).
QString withoutWhiteSpace(const QString &text);
