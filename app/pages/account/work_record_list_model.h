#pragma once

#include "app_export.h"
#include "core/rules/user_profile.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The work history of a dossier as rows, with the lines each row shows made here once per
// change: the editor's period line ("未填写时段", "— — 至今"), the dossier's period pill, the
// employer line and whether the row is the first or the last. Edits change one row in place.
class LEDRA_APP_EXPORT WorkRecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the profile pages' states")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        FromRole = Qt::UserRole + 1,
        ToRole,
        OrgRole,
        TitleRole,
        // The editor's line: "未填写时段", or the start (or "—"), " — ", the end (or "至今").
        EditorPeriodRole,
        // The dossier's pill: the start, " — ", the end or "至今".
        PeriodRole,
        // The employer, or "未填写单位".
        OrgLineRole,
        FirstRole,
        LastRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_records.size()); }
    const QList<WorkRecord> &records() const { return m_records; }
    // A wholesale change: the page's first load.
    void setRecords(const QList<WorkRecord> &records);
    void insertRecord(int row, const WorkRecord &record);
    void replaceRecord(int row, const WorkRecord &record);
    void removeRecord(int row);
    // Moves the row to `to` (both inside the list).
    void moveRecord(int from, int to);

    static QString editorPeriod(const WorkRecord &record);
    static QString period(const WorkRecord &record);

signals:
    void countChanged();

private:
    // The first and last flags after a change of rows.
    void refreshEnds();

    QList<WorkRecord> m_records;
};
