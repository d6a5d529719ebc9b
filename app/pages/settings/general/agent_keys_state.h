#pragma once

#include "app_export.h"
#include "core/network/agent_key_info.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "pages/settings/backup/backup_screen_services.h"
class ProviderContainer;

// The agent access row: how many agent keys the account holds ("未创建" when none or when the
// list cannot be had).
class LEDRA_APP_EXPORT AgentAccessState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString value READ value NOTIFY changed)

public:
    explicit AgentAccessState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QString value() const;
    // Loads the list again (after the keys dialog closed).
    Q_INVOKABLE void reload();

signals:
    void changed();

private:
    QPointer<ProviderContainer> m_providers;
    int m_count = 0;
};

// The agent keys dialog: lists the account's keys, creates one with a category whitelist and
// shows its plain value once for copying, edits a key's whitelist and revokes a key. The plain
// value lives only in this object (never logged or stored) and is gone when the dialog closes.
class LEDRA_APP_EXPORT AgentKeysState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(BackupScreenServices *services READ services WRITE setServices NOTIFY changed)
    // "list", "create", "plain".
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // {id, name, lastUsed, categories} per key, in the service's order.
    Q_PROPERTY(QVariantList keys READ keys NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    // {name, chosen} per category the create view offers.
    Q_PROPERTY(QVariantList createOptions READ createOptions NOTIFY changed)
    Q_PROPERTY(QString plainKey READ plainKey NOTIFY changed)
    // The whitelist editor: the key's name (empty when closed) and {name, chosen} options.
    Q_PROPERTY(QString editTitle READ editTitle NOTIFY changed)
    Q_PROPERTY(QVariantList editOptions READ editOptions NOTIFY changed)

public:
    explicit AgentKeysState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    BackupScreenServices *services() const { return m_services; }
    void setServices(BackupScreenServices *services);

    QString mode() const;
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    QVariantList keys() const;
    QString name() const { return m_name; }
    void setName(const QString &name);
    QVariantList createOptions() const;
    QString plainKey() const { return m_plain; }
    QString editTitle() const;
    QVariantList editOptions() const;
    QStringList chosen() const { return m_chosen; }

    // The options of the create view: the category options with "灵感" first when missing.
    static QStringList createOptionsFrom(const QStringList &options);
    // The options of the editor: the category options, the key's own categories they lack,
    // then "灵感" first when still missing.
    static QStringList editOptionsFrom(const QStringList &options, const QStringList &keyCategories);
    // Toggles name in list: removes it only while two or more are chosen, else appends.
    static void toggleChosen(QStringList &list, const QString &name);
    // "最后使用 MM-dd HH:mm" or "未使用过".
    static QString lastUsedText(const std::optional<qint64> &epochMillis);

    Q_INVOKABLE void reload();
    Q_INVOKABLE void startCreate();
    Q_INVOKABLE void backToList();
    Q_INVOKABLE void toggleCreateCategory(const QString &name);
    Q_INVOKABLE void create();
    Q_INVOKABLE void copyPlain();
    // "我已保存，关闭": the plain value is dropped.
    Q_INVOKABLE void closePlain();
    Q_INVOKABLE void startEdit(qint64 id);
    Q_INVOKABLE void toggleEditCategory(const QString &name);
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE void saveEdit();
    Q_INVOKABLE void revoke(qint64 id);
    Q_INVOKABLE QString revokeMessage(qint64 id) const;

signals:
    void changed();
    void toast(const QString &message, const QString &icon);

private:
    enum class Mode { list, create, plain };

    const AgentKeyInfo *keyOf(qint64 id) const;

    QPointer<ProviderContainer> m_providers;
    QPointer<BackupScreenServices> m_services;
    Mode m_mode = Mode::list;
    bool m_loading = true;
    bool m_busy = false;
    QString m_error;
    QList<AgentKeyInfo> m_keys;
    QString m_name;
    QStringList m_chosen{QStringLiteral("灵感")};
    QString m_plain;
    qint64 m_editId = 0;
    QString m_editName;
    QStringList m_editOptions;
    QStringList m_editChosen;
};
