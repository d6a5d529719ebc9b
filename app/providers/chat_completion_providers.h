#pragma once

#include "app_export.h"
#include "core/network/llm_chat.h"

#include <memory>

class LlmConfigNotifier;
class ProviderFoundation;

// The chat-completion service: its settings (the address, the model and the key) and the call
// that sends a prompt to it. Over the foundation's preferences and credential store.
class LEDRA_APP_EXPORT ChatCompletionProviders
{
public:
    // llmChat: the chat-completion call; unset takes llmChatFunction().
    ChatCompletionProviders(ProviderFoundation &foundation, LlmChat llmChat);
    ~ChatCompletionProviders();
    ChatCompletionProviders(const ChatCompletionProviders &) = delete;
    ChatCompletionProviders &operator=(const ChatCompletionProviders &) = delete;

    // The chat-completion settings over the preferences and the credential store; the key
    // is being read from the store from the first use on.
    LlmConfigNotifier *llmConfigProvider();
    const LlmChat &llmChatProvider();

private:
    ProviderFoundation &m_foundation;
    LlmChat m_llmChat;
    std::unique_ptr<LlmConfigNotifier> m_llmConfig;
};
