#include "core/network/llm_config.h"

#include "core/platform/json_text.h"

#include <QHashFunctions>

bool LlmConfig::isReady() const
{
    return !m_base.trimmed().isEmpty() && !m_model.trimmed().isEmpty();
}

OrderedJson LlmConfig::toJsonMap() const
{
    OrderedJson map = OrderedJson::object();
    map["base"] = m_base.toStdString();
    map["key"] = m_key.toStdString();
    map["model"] = m_model.toStdString();
    return map;
}

LlmConfig LlmConfig::fromJsonMap(const OrderedJson &map)
{
    const auto text = [&map](const char *name) {
        const OrderedJson *member = JsonText::member(map, name);
        return member && member->is_string() ? QString::fromStdString(member->get_ref<const std::string &>())
                                             : QString();
    };
    return {text("base"), text("key"), text("model")};
}

size_t qHash(const LlmConfig &config, size_t seed) noexcept
{
    return qHashMulti(seed, config.base(), config.key(), config.model());
}
