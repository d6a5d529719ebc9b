#pragma once

#include "app_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the AI polish flow asks the chat-completion service and how it reads the answer, for
// the three scopes: a selected stretch of one block, one whole block, or every heading and
// body paragraph of the draft at once. Pure; the flow's state class does the calling.

// One block of the draft as the flow sees it: the value name of its kind ("title",
// "dateLine", "h1", "body") and its current text. A view's position is the block's index.
struct PolishBlockView
{
    QString kind;
    QString text;
};

// A selection in one block's text, start before end.
struct PolishSelection
{
    int start = 0;
    int end = 0;
};

struct PolishScope
{
    enum Kind { Selection, Block, Whole };
    Kind kind = Whole;
    int index = -1;
    int start = 0;
    int end = 0;
};

// What the editor applies on "采用".
struct PolishOutcome
{
    PolishScope::Kind kind = PolishScope::Whole;
    int index = -1;
    int start = 0;
    int end = 0;
    // The polished text of a selection or a block.
    QString text;
    // One text per block of the draft, for the whole document.
    QStringList texts;
};

// One row of the before-and-after comparison.
struct PolishCompareRow
{
    QString before;
    QString after;
    QString kind;

    bool operator==(const PolishCompareRow &) const = default;
};

// One request: the system prompt, the user text, and what is needed to read the answer.
struct PolishRequest
{
    QString systemPrompt;
    QString userText;
    // Whole document: the indexes of the blocks sent and their kinds, in order.
    QList<int> sentIndexes;
    QStringList sentKinds;
    // Selection: the selected part started the block and carried its indent.
    bool keepsIndent = false;
};

// A read answer: the comparison, and the outcome "采用" hands to the editor.
struct PolishResult
{
    QList<PolishCompareRow> rows;
    PolishOutcome outcome;
};

LEDRA_APP_EXPORT extern const QString kPolishSingleTextPrompt;
LEDRA_APP_EXPORT extern const QString kPolishBlockProtocolPrompt;
// Appended, after a line feed, to the message of an answer that broke the block structure.
LEDRA_APP_EXPORT extern const QString kPolishFormatAdvice;

// "标题", "日期行", "节标题", "正文"; "段落" for any other kind name.
LEDRA_APP_EXPORT QString polishKindLabel(const QString &kind);
// White space runs become one space, trimmed; more than 24 characters show their first 24
// as "「…」", shorter ones whole in "「」".
LEDRA_APP_EXPORT QString polishPreviewOf(const QString &text);
// The number of blocks of any kind whose text is not blank.
LEDRA_APP_EXPORT int polishNonBlankCount(const QList<PolishBlockView> &blocks);
// Whether any heading or body paragraph has text: the whole document has something to send.
LEDRA_APP_EXPORT bool polishHasWholeText(const QList<PolishBlockView> &blocks);
// Whether the focused block's selection can be polished on its own.
LEDRA_APP_EXPORT bool polishSelectionUsable(const QList<PolishBlockView> &blocks, std::optional<int> focused,
                                            std::optional<PolishSelection> selection);

// The request of a scope. A selection of nothing but blanks throws LlmException
// "选中内容为空，请重新选择" (nothing is to be sent).
LEDRA_APP_EXPORT PolishRequest buildPolishRequest(const QList<PolishBlockView> &blocks, const PolishScope &scope);
// Reads the reply to that request. A whole-document reply whose block structure differs
// from what was sent throws PolishFormatError.
LEDRA_APP_EXPORT PolishResult readPolishReply(const QList<PolishBlockView> &blocks, const PolishScope &scope,
                                              const PolishRequest &request, const QString &reply);
