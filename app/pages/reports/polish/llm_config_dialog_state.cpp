#include "pages/reports/polish/llm_config_dialog_state.h"

#include "core/network/llm_config_notifier.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QPointer>

LlmConfigDialogState::LlmConfigDialogState(QObject *parent) : QObject(parent) {}

void LlmConfigDialogState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers->chatCompletion().llmConfigProvider(), providers->chatCompletion().llmChatProvider());
}

QString LlmConfigDialogState::keyNotice() const
{
    return m_settings && !m_settings->keyPersistent() ? kKeyNotKept : QString();
}

void LlmConfigDialogState::attach(LlmConfigNotifier &settings, LlmChat chat)
{
    m_settings = &settings;
    connect(&settings, &LlmConfigNotifier::keyPersistentChanged, this, &LlmConfigDialogState::changed,
            Qt::UniqueConnection);
    m_chat = std::move(chat);
    reload();
}

void LlmConfigDialogState::reload()
{
    ++m_generation;
    if (m_settings) {
        const LlmConfig &current = m_settings->state();
        m_base = current.base();
        m_key = current.key();
        m_model = current.model();
    }
    m_keyHidden = true;
    m_testing = false;
    m_saving = false;
    m_result.reset();
    emit fieldsChanged();
    emit changed();
}

void LlmConfigDialogState::setBase(const QString &value)
{
    if (m_base != value) {
        m_base = value;
        emit fieldsChanged();
    }
}

void LlmConfigDialogState::setKey(const QString &value)
{
    if (m_key != value) {
        m_key = value;
        emit fieldsChanged();
    }
}

void LlmConfigDialogState::setModel(const QString &value)
{
    if (m_model != value) {
        m_model = value;
        emit fieldsChanged();
    }
}

void LlmConfigDialogState::setKeyHidden(bool hidden)
{
    if (m_keyHidden != hidden) {
        m_keyHidden = hidden;
        emit changed();
    }
}

QString LlmConfigDialogState::resultText() const
{
    if (!m_result)
        return QString();
    return m_result->isEmpty() ? QStringLiteral("✓ 连接成功，模型正常回复") : QStringLiteral("✗ ") + *m_result;
}

LlmConfig LlmConfigDialogState::entry() const
{
    return {m_base.trimmed(), m_key.trimmed(), m_model.trimmed()};
}

void LlmConfigDialogState::test()
{
    if (!canTest())
        return;
    const LlmConfig config = entry();
    if (config.base().isEmpty() || config.model().isEmpty()) {
        m_result = QStringLiteral("请先填写 API 地址和模型名");
        emit changed();
        return;
    }
    if (!m_chat)
        return;
    m_testing = true;
    m_result.reset();
    emit changed();
    const quint64 generation = m_generation;
    m_chat(config, kTestSystemPrompt, kTestUserText)
        .then(this,
              [this, generation](const QString &) {
                  if (generation != m_generation)
                      return;
                  m_testing = false;
                  m_result = QString();
                  emit changed();
              })
        .onFailed(this,
                  [this, generation](const ShownError &error) {
                      if (generation != m_generation)
                          return;
                      m_testing = false;
                      m_result = error.message();
                      emit changed();
                  })
        .onFailed(this, [this, generation] {
            // A failure the chat function did not word still ends the test.
            if (generation != m_generation)
                return;
            m_testing = false;
            m_result = QStringLiteral("连接失败，请检查配置后重试");
            emit changed();
        });
}

void LlmConfigDialogState::save()
{
    if (!canSave() || !m_settings)
        return;
    const LlmConfig config = entry();
    if (config.base().isEmpty()) {
        emit toast(QStringLiteral("API 地址不能为空"), QStringLiteral("error_outline"));
        return;
    }
    if (config.model().isEmpty()) {
        emit toast(QStringLiteral("模型名不能为空"), QStringLiteral("error_outline"));
        return;
    }
    m_saving = true;
    emit changed();
    m_settings->save(config);
    emit saved();
    emit toast(QStringLiteral("模型配置已保存（仅存本机）"), QStringLiteral("check_circle_outline"));
}

void LlmConfigRowState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers->chatCompletion().llmConfigProvider());
}

void LlmConfigRowState::attach(LlmConfigNotifier &settings)
{
    m_settings = &settings;
    connect(&settings, &LlmConfigNotifier::stateChanged, this, &LlmConfigRowState::changed);
    emit changed();
}

bool LlmConfigRowState::ready() const
{
    return m_settings && m_settings->state().isReady();
}

QString LlmConfigRowState::valueText() const
{
    return ready() ? m_settings->state().model() : QStringLiteral("未配置");
}
