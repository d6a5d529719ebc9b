#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ProviderContainer;

// The time filter of the bulk cleanup, by deadline.
enum class CleanupTimeScope { all, overYear, overMonth, overWeek };

// Nothing for all; otherwise now minus 365, 30 or 7 days (an exact instant).
LEDRA_APP_EXPORT std::optional<QDateTime> cleanupCutoffFrom(CleanupTimeScope scope, const QDateTime &now);

// The bulk task cleanup dialog: choose categories and a deadline scope, see how many live
// tasks match, then confirm by typing "清空"; the matching tasks go to the recycle bin. The
// count follows the task list and is taken against the clock's time at every change.
class LEDRA_APP_EXPORT DataCleanupState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // {name, selected} per offered category, in the options' order.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
    // {label, selected} per scope.
    Q_PROPERTY(QVariantList scopes READ scopes NOTIFY changed)
    Q_PROPERTY(int scope READ scope WRITE chooseScope NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString confirmMessage READ confirmMessage NOTIFY changed)
    Q_PROPERTY(bool confirmStep READ confirmStep NOTIFY changed)
    Q_PROPERTY(QString confirmText READ confirmText WRITE setConfirmText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool executeEnabled READ executeEnabled NOTIFY changed)

public:
    explicit DataCleanupState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QVariantList categories() const;
    QVariantList scopes() const;
    int scope() const { return int(m_scope); }
    int count() const { return m_count; }
    QString countText() const;
    QString confirmMessage() const;
    bool confirmStep() const { return m_confirmStep; }
    QString confirmText() const { return m_confirm; }
    bool busy() const { return m_busy; }
    bool executeEnabled() const { return !m_busy && m_confirm.trimmed() == QStringLiteral("清空"); }
    QStringList selectedCategories() const;

    Q_INVOKABLE void toggleCategory(const QString &name);
    Q_INVOKABLE void chooseScope(int scope);
    Q_INVOKABLE void setConfirmText(const QString &text);
    // "清空": to the confirm step when something matches.
    Q_INVOKABLE void next();
    // "上一步": back to the choice (the typed word stays).
    Q_INVOKABLE void back();
    // "确认清空": moves the matching tasks to the recycle bin.
    Q_INVOKABLE void execute();

signals:
    void changed();
    void toast(const QString &message, const QString &icon);
    // The cleanup is over: the dialog closes.
    void closeRequested();

private:
    void recount();

    QPointer<ProviderContainer> m_providers;
    QStringList m_options;
    QSet<QString> m_selected;
    bool m_optionsTaken = false;
    CleanupTimeScope m_scope = CleanupTimeScope::all;
    std::optional<QDateTime> m_cutoff;
    int m_count = 0;
    bool m_confirmStep = false;
    QString m_confirm;
    bool m_busy = false;
};
