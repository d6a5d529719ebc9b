#include "core/network/llm_config_notifier.h"

#include "core/network/token_store.h"
#include "core/platform/json_text.h"
#include "core/platform/preference_store.h"

const QString LlmConfigNotifier::prefsKey = QStringLiteral("llm_config_v1");
const QString LlmConfigNotifier::credentialKey = QStringLiteral("llm_api_key");

LlmConfigNotifier::LlmConfigNotifier(PreferenceStore &prefs, CredentialStore &credentials, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_credentials(credentials),
      m_state(readStoredForm(prefs.getString(prefsKey).value_or(QString())))
{
}

QString LlmConfigNotifier::storedForm(const LlmConfig &config)
{
    return JsonText::dump(config.withKey(QString()).toJsonMap());
}

LlmConfig LlmConfigNotifier::readStoredForm(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<OrderedJson> json = JsonText::parse(text);
    if (!json || !json->is_object())
        return {};
    return LlmConfig::fromJsonMap(*json);
}

QString LlmConfigNotifier::credentialEntry() const
{
    return QStringLiteral("%1 %2").arg(credentialKey, TokenStore::dataFolderOf(m_prefs));
}

QFuture<void> LlmConfigNotifier::load()
{
    const LlmConfig stored = readStoredForm(m_prefs.getString(prefsKey).value_or(QString()));
    const QString legacyKey = stored.key();
    const quint64 generation = m_generation;
    return m_credentials.read(credentialEntry())
        .then(this,
              [this, stored, legacyKey, generation](const CredentialReply &reply) -> QFuture<void> {
                  // The key the previous version kept for every data folder goes to the first folder
                  // whose own settings show it configured for chat, and leaves the shared entry.
                  if (reply.status != CredentialReply::Status::notFound || !legacyKey.isEmpty() || !stored.isReady()) {
                      onKeyRead(reply, legacyKey, generation);
                      return QtFuture::makeReadyFuture();
                  }
                  return m_credentials.read(credentialKey)
                      .then(this,
                            [this, reply, generation](const CredentialReply &shared) -> QFuture<void> {
                                if (shared.status != CredentialReply::Status::ok || shared.value.isEmpty()) {
                                    onKeyRead(reply, QString(), generation);
                                    return QtFuture::makeReadyFuture();
                                }
                                onKeyRead(reply, shared.value, generation);
                                return m_writes
                                    .add<CredentialReply>([this] { return m_credentials.remove(credentialKey); })
                                    .then([](const CredentialReply &) {});
                            })
                      .unwrap();
              })
        .unwrap();
}

void LlmConfigNotifier::onKeyRead(const CredentialReply &reply, const QString &legacyKey, quint64 generation)
{
    noteReply(reply);
    if (generation != m_generation)
        return;
    QString key = legacyKey;
    if (reply.status == CredentialReply::Status::ok) {
        key = reply.value;
        dropLegacyKey();
    } else if (reply.status == CredentialReply::Status::notFound && !legacyKey.isEmpty()) {
        // Move the clear-text key of an older version into the credential store, then take it
        // out of the preference whatever the store answered: when it could not keep the key,
        // the key lives in memory for this run only, never again in the clear on disk.
        storeKey(legacyKey).then(this, [this] { dropLegacyKey(); });
    } else {
        // No credential service: the key is kept for this run only.
        dropLegacyKey();
    }
    if (key != m_state.key()) {
        m_state = m_state.withKey(key);
        emit stateChanged();
    }
}

QFuture<void> LlmConfigNotifier::save(const LlmConfig &config)
{
    ++m_generation;
    const bool changed = config != m_state;
    m_state = config;
    if (changed)
        emit stateChanged();
    // A failed write leaves the saved state in memory; the preference store keeps it too.
    m_prefs.setString(prefsKey, storedForm(config));
    return storeKey(config.key());
}

QFuture<void> LlmConfigNotifier::storeKey(const QString &key)
{
    return m_writes
        .add<CredentialReply>([this, key] {
            return key.trimmed().isEmpty() ? m_credentials.remove(credentialEntry())
                                           : m_credentials.write(credentialEntry(), key);
        })
        .then(this, [this](const CredentialReply &reply) { noteReply(reply); });
}

void LlmConfigNotifier::noteReply(const CredentialReply &reply)
{
    if (reply.status != CredentialReply::Status::unavailable || !m_keyPersistent)
        return;
    m_keyPersistent = false;
    emit keyPersistentChanged();
}

void LlmConfigNotifier::dropLegacyKey()
{
    const std::optional<QString> stored = m_prefs.getString(prefsKey);
    if (!stored || readStoredForm(*stored).key().isEmpty())
        return;
    m_prefs.setString(prefsKey, storedForm(readStoredForm(*stored)));
}
