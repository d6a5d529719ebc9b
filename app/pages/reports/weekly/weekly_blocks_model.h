#pragma once

#include "app_export.h"
#include "core/reports/gov_block.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One editable block of the weekly draft. The id stays with the block while others are
// added or removed; the selection is the one the editor last reported.
struct EditableBlock
{
    int id = 0;
    GovBlockKind kind = GovBlockKind::body;
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;
};

// The draft's blocks as the editor lists them, in order. Text edits come back through
// setText (which the editor's own field already shows); every other change is announced
// row by row.
class LEDRA_APP_EXPORT WeeklyBlocksModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by WeeklyViewState")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { KindRole = Qt::UserRole + 1, KindLabelRole, TextRole, DeletableRole, HeadingRole, BlockIdRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_blocks.size()); }
    const QList<EditableBlock> &blocks() const { return m_blocks; }
    QStringList texts() const;
    // The row of the block with that id, or nothing.
    std::optional<int> rowOf(int id) const;

    // Replaces every block (a new draft, or none).
    void reset(const QList<EditableBlock> &blocks);
    void append(const EditableBlock &block);
    void removeAt(int row);
    // Sets one block's text; false when the row does not exist or the text is the same.
    bool setText(int row, const QString &text);
    void setSelection(int row, int start, int end);

signals:
    void countChanged();

private:
    QList<EditableBlock> m_blocks;
};

// The label of a kind on its block card: "标题", "日期", "节标题", "正文".
LEDRA_APP_EXPORT QString blockKindLabel(GovBlockKind kind);
