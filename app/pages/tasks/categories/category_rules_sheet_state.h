#pragma once

#include "app_export.h"

#include "core/db/stream.h"
#include "core/categories/classification_rules.h"
#include "core/platform/future_sequence.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "providers/task_sheet_services.h"

// The keyword rules sheet and the settings row that summarises it. Every change saves the
// whole list and then becomes the notifier's state. Changes run one after another, each on
// the list the one before left, so that quick successive changes are all kept.
class LEDRA_APP_EXPORT CategoryRulesSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(TaskSheetServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY rulesChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rulesChanged)
    Q_PROPERTY(QStringList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QString chosenCategory READ chosenCategory NOTIFY chosenCategoryChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY rulesChanged)
    // "none" (no rules), "off" (none on) or "on".
    Q_PROPERTY(QString summaryTone READ summaryTone NOTIFY rulesChanged)

public:
    explicit CategoryRulesSheetState(QObject *parent = nullptr);

    TaskSheetServices *services() const { return m_services; }
    void setServices(TaskSheetServices *services);
    bool loaded() const;
    QVariantList rows() const;
    QStringList categories() const { return m_categories; }
    QString chosenCategory() const { return m_chosen; }
    QString summary() const;
    QString summaryTone() const;

    // Tapping a chip chooses it; tapping the chosen one clears the choice.
    Q_INVOKABLE void tapChip(const QString &category);
    // False on a refusal (the field keeps its text).
    Q_INVOKABLE bool add(const QString &keyword);
    Q_INVOKABLE bool edit(const QString &id, const QString &keyword, const QString &category);
    Q_INVOKABLE void move(const QString &id, int offset);
    Q_INVOKABLE void setOn(const QString &id, bool on);
    Q_INVOKABLE void remove(const QString &id);
    // "「kw」 → cat" of the rule, for the question.
    Q_INVOKABLE QString ruleText(const QString &id) const;
    Q_INVOKABLE QString ruleCategory(const QString &id) const;
    Q_INVOKABLE QString ruleKeyword(const QString &id) const;
    // The rule's category when it is still offered, else the empty text.
    Q_INVOKABLE QString offeredCategoryOf(const QString &id) const;

signals:
    void servicesChanged();
    void rulesChanged();
    void categoriesChanged();
    void chosenCategoryChanged();

private:
    const QList<CategoryRule> &current() const;
    qsizetype indexOf(const QString &id) const;
    void queueSave(const QList<CategoryRule> &rules, std::function<void()> done);

    QPointer<TaskSheetServices> m_services;
    QStringList m_categories;
    QString m_chosen;
    // The list the writes under way will leave; empty while none is under way.
    std::optional<QList<CategoryRule>> m_pending;
    int m_pendingWrites = 0;
    Subscription m_categoriesWatch;
    FutureSequence m_writes{this};
};
