#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "design_system/keyed_list_model.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// One line of the phone cabinet's lists (file rows, star cards, due card entries and its
// group heads) as it is drawn. Made from its CabinetRow the first time a view asks for it.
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

// What a line of the phone cabinet's lists is made from: the file as stored and where the
// line stands. Sorting and filtering work on these; the texts (CabinetLine) are made only for
// the rows a view shows, then kept with the row until the diff replaces it because the file
// or the day changed.
struct CabinetRow
{
    enum class Kind {
        // A row of the folder's files or a star card.
        file,
        // A search result: its second line names the folder it lies in (`label`).
        found,
        // An entry of the due card, of `group`.
        due,
        // A group head of the due card: `label` is its title with the count.
        head
    };

    // The file's id; a group head carries a negative one.
    qint64 id = 0;
    Kind kind = Kind::file;
    // None for a group head.
    std::optional<Attachment> file;
    QString label;
    // "overdue" or "soon", for due entries and heads.
    QString group;
    // The moment the due texts are counted from; only its day tells rows apart.
    QDateTime now;
    // The texts, once made (shared by copies of the same row).
    mutable std::shared_ptr<const CabinetLine> texts;

    bool operator==(const CabinetRow &other) const
    {
        return id == other.id && kind == other.kind && file == other.file && label == other.label
               && group == other.group && now.date() == other.now.date();
    }
};

inline qint64 keyedListKey(const CabinetRow &row)
{
    return row.id;
}

// The texts of a row.
LEDRA_APP_EXPORT CabinetLine cabinetLineOf(const CabinetRow &row);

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

    void replace(const QList<CabinetRow> &rows) { m_rows.replace(rows); }
    const QList<CabinetRow> &rows() const { return m_rows.entries(); }
    // The texts of a row, made on the first call and kept until the row changes.
    const CabinetLine &lineAt(int row) const;
    // Every row's texts, made now; for checks, the views read data().
    QList<CabinetLine> lines() const;

private:
    KeyedRows<CabinetRow> m_rows;
};
