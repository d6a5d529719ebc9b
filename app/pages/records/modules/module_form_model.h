#pragma once

#include "app_export.h"
#include "core/records/module_schema.h"

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The fields of a module edit form, one row per field of the schema in form order, hidden
// fields included (their row says so), so that the rows and their text inputs stay put while
// the values change. Each change of the form reports a data change of the rows it touched.
class LEDRA_APP_EXPORT ModuleFormModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        LabelRole,
        // "text", "multiline", "datetime", "date", "time", "select", "positiveInt", "category".
        TypeRole,
        RequiredRole,
        HintRole,
        OptionsRole,
        ValueRole,
        // The picker box's text: the formatted value, or its placeholder while empty.
        DisplayRole,
        ErrorRole,
        // The message the last save left under the field, kept as room under it until the next
        // save even after typing took the message away, so that nothing below moves while the
        // clerk types; "" when the last save found nothing wrong with the field.
        ErrorRoomRole,
        ShownRole,
        // "n/max" beside a typed field's label once its value has reached four fifths of the most it
        // may hold (moduleFieldMaxLength); "" before that and for picked or chosen values.
        CounterRole,
        // The value is longer than it may be (the counter shows in the danger colour).
        OverLimitRole,
    };

    explicit ModuleFormModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the form (a new schema or new first values).
    void reset(const ModuleSchema *schema, const ModuleValues &values);
    // Reports the rows whose value, error, error room or visibility differ from what the model
    // last said. `errorRooms` holds the last save's messages (see ErrorRoomRole).
    void update(const ModuleValues &values, const QHash<QString, QString> &errors,
                const QHash<QString, QString> &errorRooms);

private:
    struct Row
    {
        QString value;
        QString error;
        QString errorRoom;
        bool shown = true;
        bool operator==(const Row &) const = default;
    };
    Row rowFor(const ModuleFieldDef &field, const ModuleValues &values, const QHash<QString, QString> &errors,
               const QHash<QString, QString> &errorRooms) const;

    const ModuleSchema *m_schema = nullptr;
    QList<Row> m_rows;
};

// The type name that the QML form switches on.
LEDRA_APP_EXPORT QString moduleFieldTypeName(ModuleFieldType type);
