#pragma once

#include "core/network/service_error.h"
#include "core/platform/ordered_json.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The pure parts of one OpenAI-compatible chat-completion exchange: where it goes, what is
// sent, how the answer is read, and the ready-to-show text of every failure.

// The chat-completion endpoint of a base address: trimmed, it must start with "http://" or
// "https://" (lower case); trailing slashes go; a base ending in "/chat/completions" is used as
// it is, one ending in "/v1" gets "/chat/completions", any other "/v1/chat/completions".
// Nothing when the base is unusable.
std::optional<QString> resolveLlmEndpoint(const QString &base);

// {"model":…,"messages":[system, user],"temperature":0.3,"stream":false}, the model trimmed.
OrderedJson buildLlmChatBody(const QString &model, const QString &systemPrompt, const QString &userText);

// The trimmed text of the first choice's message content, or else of its "text" (the older
// completion form); nothing when neither holds a non-blank text.
std::optional<QString> parseLlmChatReply(const OrderedJson &response);

// The service's own error text in a failure body: "error.message", or "error" when it is a
// text, trimmed and cut to kMaxLlmServerErrorText characters (an ellipsis marks the cut);
// nothing for a blank body, a body that is not JSON, or neither member.
std::optional<QString> llmServerErrorText(const QByteArray &body);

// The longest service error text that is shown, in UTF-16 code units.
inline constexpr qsizetype kMaxLlmServerErrorText = 200;

// The ready-to-show text of a failed exchange, from the kind of failure, the answer's status
// (0 without one) and the answer's body.
QString llmFailureText(ServiceFailure kind, int status, const QByteArray &body);
