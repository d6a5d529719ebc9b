#pragma once

#include "app_export.h"
#include "design_system/keyed_list_model.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One custom field input of the edit sheet: the category's field, its hint and what the form
// holds for it.
struct TaskEditFieldEntry
{
    QString label;
    QString hint;
    bool numeric = false;
    QString value;

    bool operator==(const TaskEditFieldEntry &) const = default;
};

qint64 keyedListKey(const TaskEditFieldEntry &entry);

// The custom field inputs of the chosen category, in the category's order. Rows follow the
// form in place: typing into a field changes that row's value only, so its input (with its
// focus, caret and input-method composition) stays while the clerk types; choosing another
// category swaps the rows.
class LEDRA_APP_EXPORT TaskEditFieldModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by TaskEditSheetState")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        HintRole,
        NumericRole,
        ValueRole,
    };

    explicit TaskEditFieldModel(QObject *parent = nullptr);

    void setEntries(const QList<TaskEditFieldEntry> &entries);
    const QList<TaskEditFieldEntry> &entries() const { return m_rows.entries(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    KeyedRows<TaskEditFieldEntry> m_rows{this};
};
