#pragma once

#include "app_export.h"
#include "design_system/keyed_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// One shown row of the checklist card, made once per change.
struct ChecklistRowEntry
{
    QString id;
    QString text;
    bool done = false;
    // "1.", "2.", … over the shown rows.
    QString ordinal;
    // Linked attachments that still exist, and the first of them (0 without one).
    int linkedCount = 0;
    qint64 firstLinkedId = 0;
    bool firstLinkedIsImage = false;
    // The local file of the first linked image, for its small thumbnail; empty otherwise.
    QString thumbUrl;

    bool operator==(const ChecklistRowEntry &) const = default;
};

LEDRA_APP_EXPORT qint64 keyedListKey(const ChecklistRowEntry &entry);

// The shown rows of the checklist card, updated in place by row id.
class LEDRA_APP_EXPORT TaskDetailChecklistModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TextRole,
        DoneRole,
        OrdinalRole,
        LinkedCountRole,
        FirstLinkedIdRole,
        FirstLinkedIsImageRole,
        ThumbUrlRole
    };

    explicit TaskDetailChecklistModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(const QList<ChecklistRowEntry> &rows) { m_rows.replace(rows); }
    const QList<ChecklistRowEntry> &rows() const { return m_rows.entries(); }

private:
    KeyedRows<ChecklistRowEntry> m_rows;
};
