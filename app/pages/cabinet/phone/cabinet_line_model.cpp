/*
 * Turns the rows of the phone cabinet's lists into the texts, colours and flags that are drawn.
 * cabinetLineOf() builds one line from a row's kind, file, label and moment; the model calls it
 * through lineAt() and keeps the result in the row, so reading many roles builds the line once.
 * The kept texts last as long as the row compares equal, so anything new that a text depends on
 * must also enter CabinetRow's comparison.
 */
#include "pages/cabinet/phone/cabinet_line_model.h"

#include "core/devices/recordings.h"
#include "core/utils/date_utils.h"
#include "pages/cabinet/phone/cabinet_phone_texts.h"

CabinetLine cabinetLineOf(const CabinetRow &row)
{
    CabinetLine line;
    line.id = row.id;
    line.group = row.group;
    // Must come before the file is dereferenced. A row of another kind that has no file also ends
    // here, with its label as the name but without the head flag.
    if (row.kind == CabinetRow::Kind::head || !row.file) {
        line.head = row.kind == CabinetRow::Kind::head;
        line.name = row.label;
        return line;
    }
    const Attachment &file = *row.file;
    line.name = file.name();
    line.red = file.redFlag();
    line.starred = file.starFlag();
    const FmTypeVisual visual = fmTypeVisual(file.name());
    line.typeLabel = visual.label;
    line.typeColor = visual.colour;
    // A due entry whose file has no due date falls through to the ordinary second line.
    if (row.kind == CabinetRow::Kind::due && file.dueDate()) {
        line.meta = fmtDate(*file.dueDate()) + QStringLiteral(" · ") + phoneDueDaysText(*file.dueDate(), row.now);
    } else {
        line.meta = QStringLiteral("收录 ") + fmtMd(file.createdAt()) + QStringLiteral(" · 最后打开 ")
                    + (file.lastOpenAt() ? fmtMd(*file.lastOpenAt()) : QStringLiteral("未打开"));
        // A found file in the folder "合同" ends its line with " · 📁 合同".
        if (row.kind == CabinetRow::Kind::found)
            line.meta += QStringLiteral(" · 📁 ") + row.label;
    }
    // Asked for rows of each kind that has a file, not just due entries; without a badge both
    // texts stay empty.
    if (const std::optional<PhoneDueBadge> badge = phoneDueBadgeOf(file, row.now)) {
        line.badgeText = badge->text;
        line.badgeKind = phoneDueKindName(badge->kind);
    }
    line.localOnly = isRecordingName(file.name());
    return line;
}

const CabinetLine &CabinetLineModel::lineAt(int row) const
{
    const CabinetRow &entry = m_rows[row];
    // The cache is mutable, so this const method can fill it. The returned reference points into
    // the row's shared texts, and `row` must be a valid index, as it isn't checked here.
    if (!entry.texts)
        entry.texts = std::make_shared<const CabinetLine>(cabinetLineOf(entry));
    return *entry.texts;
}

QList<CabinetLine> CabinetLineModel::lines() const
{
    QList<CabinetLine> all;
    all.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        all.append(lineAt(row));
    return all;
}

QVariant CabinetLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // Answered before lineAt(), so reading ids makes no texts. QML numbers are doubles, which hold
    // whole numbers exactly up to 2^53.
    if (role == IdRole)
        return double(m_rows[index.row()].id);
    const CabinetLine &line = lineAt(index.row());
    switch (role) {
    case NameRole:
        return line.name;
    case RedRole:
        return line.red;
    case StarredRole:
        return line.starred;
    case TypeLabelRole:
        return line.typeLabel;
    case TypeColorRole:
        return line.typeColor;
    case MetaRole:
        return line.meta;
    case BadgeTextRole:
        return line.badgeText;
    case BadgeKindRole:
        return line.badgeKind;
    case LocalOnlyRole:
        return line.localOnly;
    case HeadRole:
        return line.head;
    case GroupRole:
        return line.group;
    default:
        return {};
    }
}

QHash<int, QByteArray> CabinetLineModel::roleNames() const
{
    return {{IdRole, "fileId"},           {NameRole, "name"},           {RedRole, "red"},
            {StarredRole, "starred"},     {TypeLabelRole, "typeLabel"}, {TypeColorRole, "typeColor"},
            {MetaRole, "meta"},           {BadgeTextRole, "badgeText"}, {BadgeKindRole, "badgeKind"},
            {LocalOnlyRole, "localOnly"}, {HeadRole, "head"},           {GroupRole, "group"}};
}
