#pragma once

#include "app_export.h"
#include "design_system/keyed_list_model.h"

#include <QString>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One stage of a multi-stage task as its tab and its card show it, made once per change.
struct TaskDetailStageEntry
{
    QString stageId;
    QString name;
    int index = 0;
    int percent = 0;
    bool focused = false;
    QString pillText;
    QString pillTone;
    QString countsLine;

    bool operator==(const TaskDetailStageEntry &) const = default;
};

qint64 keyedListKey(const TaskDetailStageEntry &entry);

// The stages of the shown task, in order, for the tab bar and the card strip. Rows follow the
// stage record in place: one renamed stage touches one row.
class LEDRA_APP_EXPORT TaskDetailStageModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by TaskDetailStagesState")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        StageIdRole = Qt::UserRole + 1,
        NameRole,
        IndexRole,
        PercentRole,
        FocusedRole,
        PillTextRole,
        PillToneRole,
        CountsLineRole,
    };

    explicit TaskDetailStageModel(QObject *parent = nullptr);

    void setEntries(const QList<TaskDetailStageEntry> &entries);
    const QList<TaskDetailStageEntry> &entries() const { return m_rows.entries(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    KeyedRows<TaskDetailStageEntry> m_rows{this};
};
