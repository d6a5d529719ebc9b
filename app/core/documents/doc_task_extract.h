#pragma once

#include "core/documents/doc_task_rules.h"
#include "core/network/llm_chat.h"
#include "core/network/llm_config.h"
#include "core/platform/shown_error.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

class TaskDao;

// The suggestions of one extraction and how they were found.
struct DocExtractOutcome
{
    // In document order, at most kMaxTaskSuggestions.
    QList<TaskSuggestion> suggestions;
    // The list came from the model.
    bool usedLlm = false;
    // The status line for the screen; may be empty.
    QString note;

    bool operator==(const DocExtractOutcome &) const = default;
};

// A model answer that does not hold the expected JSON array.
class SuggestionFormatError : public ShownError
{
public:
    using ShownError::ShownError;
    void raise() const override { throw *this; }
    SuggestionFormatError *clone() const override { return new SuggestionFormatError(*this); }
};

// The instructions that ask the model for a JSON array of tasks.
QString docTaskSystemPrompt();

// Suggestions from the rules, replaced by the model's when a chat function and a ready
// configuration are given and the model finds any. Every failure of the model falls back to
// the rule suggestions with a note that says so; the future never fails.
QFuture<DocExtractOutcome> extractTasksWithLlm(const QString &text, const LlmChat &chat,
                                               const std::optional<LlmConfig> &config, const QDateTime &now);

// The suggestions in a model answer: the JSON array inside it (a fenced code block and text
// around the array are allowed). Throws SuggestionFormatError when there is no array or it is
// not valid JSON.
QList<TaskSuggestion> parseTaskSuggestionsJson(const QString &reply, const QDateTime &now);

// Inserts the suggestions as new tasks from a document, one after another, and gives their
// ids in insertion order. Blank titles and titles already inserted in this call (white space
// ignored) are skipped; a suggestion without deadline is due the day after tomorrow at
// 23:59:59. A database failure ends the call with it; tasks inserted before it stay.
// Call from the UI thread.
QFuture<QList<qint64>> insertSuggestionsAsTasks(TaskDao &dao, const QList<TaskSuggestion> &suggestions,
                                                const QDateTime &now);
