#pragma once

#include "core/network/llm_config.h"
#include "core/platform/credential_store.h"
#include "core/platform/future_sequence.h"

#include <QFuture>
#include <QObject>
#include <QString>

class PreferenceStore;

// The chat-completion settings of this data folder. Base address and model live in the
// preference "llm_config_v1" (the JSON form of LlmConfig, written with an empty key); the key
// lives in the credential store under "llm_api_key" and the data folder (credentialEntry()),
// never in the preference file. The one entry "llm_api_key" that the previous version kept for
// every data folder goes to the first folder whose settings name a base address and a model.
//
// The state is read from the preference at construction; load() then fetches the key from the
// credential store. A key that older versions left in the preference is taken over once: when
// the credential store holds none it is copied there, and in every case it is removed from the
// preference. When no credential service can be reached, the key is kept in memory for this
// run only (keyPersistent() turns false) and still leaves the preference file.
class LlmConfigNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool keyPersistent READ keyPersistent NOTIFY keyPersistentChanged)
public:
    static const QString prefsKey;
    // The previous version's shared entry, and the start of this folder's entry.
    static const QString credentialKey;

    LlmConfigNotifier(PreferenceStore &prefs, CredentialStore &credentials, QObject *parent = nullptr);

    const LlmConfig &state() const { return m_state; }

    // Fetches the key from the credential store (taking over a leftover from the preference).
    // A save() made before it finishes wins over what it reads.
    QFuture<void> load();

    // Makes the configuration the state at once (stateChanged is emitted before this returns),
    // writes the preference and starts storing the key; the future finishes when the
    // credential store has it. Writes run one after another in call order.
    QFuture<void> save(const LlmConfig &config);

    bool keyPersistent() const { return m_keyPersistent; }
    // This data folder's entry in the credential store.
    QString credentialEntry() const;

    // The stored form of the preference: the JSON text of the configuration without its key.
    static QString storedForm(const LlmConfig &config);
    // The configuration of a stored form; the empty configuration for a missing, blank or
    // malformed one.
    static LlmConfig readStoredForm(const QString &text);

signals:
    void stateChanged();
    void keyPersistentChanged();

private:
    void onKeyRead(const CredentialReply &reply, const QString &legacyKey, quint64 generation);
    QFuture<void> storeKey(const QString &key);
    void noteReply(const CredentialReply &reply);
    void dropLegacyKey();

    PreferenceStore &m_prefs;
    CredentialStore &m_credentials;
    LlmConfig m_state;
    // Bumped by every save, so that a slower load does not overwrite it.
    quint64 m_generation = 0;
    bool m_keyPersistent = true;
    // Credential store writes, one at a time in call order.
    FutureSequence m_writes{this};
};
