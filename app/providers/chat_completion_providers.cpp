#include "providers/chat_completion_providers.h"

#include "core/network/llm_config_notifier.h"
#include "providers/provider_foundation.h"

ChatCompletionProviders::ChatCompletionProviders(ProviderFoundation &foundation, LlmChat llmChat)
    : m_foundation(foundation), m_llmChat(std::move(llmChat))
{
}

ChatCompletionProviders::~ChatCompletionProviders() = default;

LlmConfigNotifier *ChatCompletionProviders::llmConfigProvider()
{
    if (!m_llmConfig) {
        m_llmConfig = std::make_unique<LlmConfigNotifier>(m_foundation.prefsProvider(), m_foundation.credentialStore());
        m_llmConfig->load();
    }
    return m_llmConfig.get();
}

const LlmChat &ChatCompletionProviders::llmChatProvider()
{
    if (!m_llmChat)
        m_llmChat = llmChatFunction();
    return m_llmChat;
}
