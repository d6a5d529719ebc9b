#pragma once

#include "app_export.h"
#include "pages/tasks/detail/task_detail_base.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The custom fields card ("专项信息") of the task: its field values from the container's
// custom-fields cache, read-only, the category's own fields first. Each card loads the stored
// values into the cache once when it attaches; afterwards it follows the cache, which the
// edit sheet updates when it saves.
class LEDRA_APP_EXPORT TaskDetailFieldsState : public TaskDetailBase
{
    Q_OBJECT
    QML_ELEMENT
    // {label, value} per line, in display order; empty hides the card.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    // The number of entries and " 项".
    Q_PROPERTY(QString metaText READ metaText NOTIFY changed)

public:
    explicit TaskDetailFieldsState(QObject *parent = nullptr);

    QVariantList entries() const { return m_entries; }
    QString metaText() const { return QString::number(m_entries.size()) + QStringLiteral(" 项"); }

signals:
    void changed();

protected:
    void attached() override;
    void taskChanged() override { rebuild(); }

private:
    void rebuild();

    QVariantList m_entries;
};
