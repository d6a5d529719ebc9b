#pragma once

#include "core/platform/ordered_json.h"

#include <QString>

#include <cstddef>

// What the user configured for the chat-completion service: the base address as typed, the
// access key (may be empty for services without keys) and the model name.
class LlmConfig
{
public:
    LlmConfig() = default;
    LlmConfig(QString base, QString key, QString model)
        : m_base(std::move(base)), m_key(std::move(key)), m_model(std::move(model))
    {
    }

    const QString &base() const { return m_base; }
    const QString &key() const { return m_key; }
    const QString &model() const { return m_model; }

    LlmConfig withKey(QString key) const { return {m_base, std::move(key), m_model}; }

    // Base and model are filled in (after trimming); the key is optional.
    bool isReady() const;

    // {"base":…,"key":…,"model":…} in this order.
    OrderedJson toJsonMap() const;
    // Each member that is a text; anything else reads as the empty text. Never fails.
    static LlmConfig fromJsonMap(const OrderedJson &map);

    bool operator==(const LlmConfig &) const = default;

private:
    QString m_base;
    QString m_key;
    QString m_model;
};

size_t qHash(const LlmConfig &config, size_t seed = 0) noexcept;
