#pragma once

#include "core/network/llm_config.h"
#include "core/platform/shown_error.h"

#include <QFuture>
#include <QString>

#include <chrono>
#include <functional>

// A failed chat-completion call, carrying the ready-to-show Chinese text.
class LlmException : public ShownError
{
public:
    using ShownError::ShownError;
    void raise() const override { throw *this; }
    LlmException *clone() const override { return new LlmException(*this); }
};

// What one chat call may take: the time until connected, each pause while the request goes
// out, the time from the end of sending until the whole answer is in (models can think for a
// while, but an answer that trickles or never ends is cut off), and the size of the answer.
struct LlmLimits
{
    std::chrono::milliseconds connect{15'000};
    std::chrono::milliseconds send{15'000};
    std::chrono::milliseconds receive{120'000};
    qint64 maxAnswerBytes = 4 * 1024 * 1024;
};

// Sends the system prompt and the user text to the configured chat-completion service and
// gives the trimmed reply, or fails with an LlmException. Checks the base address and the
// model before sending anything. Each call has its own HTTP client, closed when the call
// ends; nothing is retried, logged or stored. The key, trimmed, goes out as a bearer token
// only when it is not blank, and never to another host through a redirect. An answer that
// passes the limits ends the call as timed out or as too large.
QFuture<QString> llmChatCompletion(const LlmConfig &config, const QString &systemPrompt, const QString &userText,
                                   const LlmLimits &limits = {});

// The chat function as callers receive it, so that it can be replaced as a whole (tests,
// other transports): (config, systemPrompt, userText) -> the reply text.
using LlmChat =
    std::function<QFuture<QString>(const LlmConfig &config, const QString &systemPrompt, const QString &userText)>;

// The chat function that calls llmChatCompletion.
LlmChat llmChatFunction(LlmLimits limits = {});
