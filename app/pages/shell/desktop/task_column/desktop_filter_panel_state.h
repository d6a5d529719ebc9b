#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The desktop filter panel: the category and status options, each with the number of tasks
// it would leave under the other filters, applied at once on a tap. "清除筛选" resets the
// category and the status; a department filter set in the narrow layout stays.
class LEDRA_APP_EXPORT DesktopFilterPanelState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // {label, count, selected}: "全部类目" first, then the offered categories in order.
    Q_PROPERTY(QVariantList categoryOptions READ categoryOptions NOTIFY changed)
    // {label, count, selected} for all, progress, overdue and done.
    Q_PROPERTY(QVariantList statusOptions READ statusOptions NOTIFY changed)
    // A category is chosen or the status is not "all".
    Q_PROPERTY(bool canClear READ canClear NOTIFY changed)

public:
    explicit DesktopFilterPanelState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QVariantList categoryOptions() const;
    QVariantList statusOptions() const;
    bool canClear() const;

    // By place in the group: 0 is "全部类目"; choosing the chosen category keeps it.
    Q_INVOKABLE void chooseCategory(int index);
    Q_INVOKABLE void chooseStatus(int index);
    // Resets the category and the status filters, then reports cleared().
    Q_INVOKABLE void clearFilters();

signals:
    void changed();
    void cleared();

private:
    QPointer<ProviderContainer> m_providers;
};
