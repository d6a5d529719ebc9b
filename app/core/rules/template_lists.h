#pragma once

#include <QList>
#include <QString>

#include <optional>

// List edits and name checks shared by the document and notify template lists. Templates are
// told apart by `id` only; `name` is the trimmed display name.
namespace TemplateLists {

// The first entry with the same id replaced in place, or the entry appended.
template<class T>
QList<T> upsert(const QList<T> &list, const T &replacement)
{
    QList<T> result = list;
    for (T &entry : result) {
        if (entry.id == replacement.id) {
            entry = replacement;
            return result;
        }
    }
    result.append(replacement);
    return result;
}

// The list without every entry of the id.
template<class T>
QList<T> remove(const QList<T> &list, const QString &id)
{
    QList<T> result = list;
    result.removeIf([&id](const T &entry) { return entry.id == id; });
    return result;
}

// "模板名称不能为空", "模板名称限 N 字以内" or "「name」已存在" (another entry than selfId has the
// trimmed name), or nothing.
template<class T>
std::optional<QString> validateName(const QString &name, const QList<T> &existing, const std::optional<QString> &selfId,
                                    int maxLength)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("模板名称不能为空");
    if (trimmed.size() > maxLength)
        return QStringLiteral("模板名称限 %1 字以内").arg(maxLength);
    for (const T &entry : existing) {
        if (entry.id != selfId && entry.name == trimmed)
            return QStringLiteral("「") + trimmed + QStringLiteral("」已存在");
    }
    return std::nullopt;
}

}  // namespace TemplateLists
