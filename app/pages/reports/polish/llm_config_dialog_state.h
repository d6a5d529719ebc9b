#pragma once

#include "app_export.h"
#include "core/network/llm_chat.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

class LlmConfigNotifier;
class ProviderContainer;

// The chat-completion settings dialog: address, key and model as typed, a test call with the
// entry as it stands (nothing saved), and the save that makes the entry the settings of this
// device (the key goes to the credential store).
class LEDRA_APP_EXPORT LlmConfigDialogState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString base READ base WRITE setBase NOTIFY fieldsChanged)
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY fieldsChanged)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY fieldsChanged)
    Q_PROPERTY(bool keyHidden READ keyHidden WRITE setKeyHidden NOTIFY changed)
    Q_PROPERTY(bool testing READ testing NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(bool resultOk READ resultOk NOTIFY changed)
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed)
    Q_PROPERTY(bool canTest READ canTest NOTIFY changed)
    Q_PROPERTY(bool canCancel READ canCancel NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    // Under the key field while no credential service can keep the key beyond this run.
    Q_PROPERTY(QString keyNotice READ keyNotice NOTIFY changed)

public:
    static inline const QString kTestSystemPrompt = QStringLiteral("你是连接测试助手。");
    static inline const QString kTestUserText = QStringLiteral("收到请只回复：OK");
    static inline const QString kKeyNotKept = QStringLiteral("系统凭据服务不可用，API Key 只在本次运行中保留");

    explicit LlmConfigDialogState(QObject *parent = nullptr);

    // Fills the fields from the current settings. Made in QML, the state attaches itself to
    // the engine's container.
    void attach(LlmConfigNotifier &settings, LlmChat chat);

    QString base() const { return m_base; }
    void setBase(const QString &value);
    QString key() const { return m_key; }
    void setKey(const QString &value);
    QString model() const { return m_model; }
    void setModel(const QString &value);
    bool keyHidden() const { return m_keyHidden; }
    void setKeyHidden(bool hidden);
    bool testing() const { return m_testing; }
    bool saving() const { return m_saving; }
    bool hasResult() const { return m_result.has_value(); }
    bool resultOk() const { return m_result && m_result->isEmpty(); }
    // "✓ 连接成功，模型正常回复" or "✗ " and the reason; empty without a result.
    QString resultText() const;
    bool canTest() const { return !m_testing && !m_saving; }
    bool canCancel() const { return !m_saving; }
    bool canSave() const { return !m_saving && !m_testing; }
    QString keyNotice() const;

    // The three fields, trimmed.
    LlmConfig entry() const;

    // Starts afresh from the current settings (the dialog opens again); a test still running
    // is forgotten.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void test();
    // Saves and asks to close; a missing address or model is toasted and nothing happens.
    Q_INVOKABLE void save();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void fieldsChanged();
    void changed();
    void toast(const QString &message, const QString &icon);
    // The settings were saved: the dialog closes.
    void saved();

private:
    QPointer<LlmConfigNotifier> m_settings;
    LlmChat m_chat;
    QString m_base;
    QString m_key;
    QString m_model;
    bool m_keyHidden = true;
    bool m_testing = false;
    bool m_saving = false;
    // Empty text after a successful test, else the reason of the failure.
    std::optional<QString> m_result;
    // Bumped by reload(), so that the answer of a test from an earlier opening is dropped.
    quint64 m_generation = 0;
};

// The settings row of the chat-completion service: ready or not, and the model when ready.
class LEDRA_APP_EXPORT LlmConfigRowState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString valueText READ valueText NOTIFY changed)

public:
    using QObject::QObject;

    void attach(LlmConfigNotifier &settings);
    bool ready() const;
    // The model name when ready, else "未配置".
    QString valueText() const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    QPointer<LlmConfigNotifier> m_settings;
};
