#pragma once

#include "app_export.h"
#include "design_system/keyed_list_model.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One line of the phone cabinet's lists (file rows, star cards, due card entries and its
// group heads) as it is drawn, made once per change of the data.
struct CabinetLine
{
    // The file's id; a group head of the due card carries a negative one.
    qint64 id = 0;
    QString name;
    bool red = false;
    bool starred = false;
    QString typeLabel;
    QColor typeColor;
    // The file row's second line, or the due entry's "MM-DD 周x · 剩 N 天".
    QString meta;
    // The due badge ("超期 1 天") and its kind ("overdue", "soon", "done", "ignored").
    QString badgeText;
    QString badgeKind;
    // A recording: kept on this device only.
    bool localOnly = false;
    // A group head of the due card ("已到期 · 2"), of the group "overdue" or "soon".
    bool head = false;
    QString group;

    bool operator==(const CabinetLine &) const = default;
};

inline qint64 keyedListKey(const CabinetLine &line)
{
    return line.id;
}

class LEDRA_APP_EXPORT CabinetLineModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        RedRole,
        StarredRole,
        TypeLabelRole,
        TypeColorRole,
        MetaRole,
        BadgeTextRole,
        BadgeKindRole,
        LocalOnlyRole,
        HeadRole,
        GroupRole
    };

    explicit CabinetLineModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(const QList<CabinetLine> &lines) { m_rows.replace(lines); }
    const QList<CabinetLine> &lines() const { return m_rows.entries(); }

private:
    KeyedRows<CabinetLine> m_rows;
};
