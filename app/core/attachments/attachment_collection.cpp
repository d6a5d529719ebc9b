#include "core/attachments/attachment_collection.h"

namespace {

const QString kCabinet = QStringLiteral("文件柜");
const QString kKnowledge = QStringLiteral("知识库");

}  // namespace

QStringList attachmentCollectionTargets(const std::optional<qint64> &taskId)
{
    if (taskId)
        return {kKnowledge};
    return {kCabinet, kKnowledge};
}

QString collectionToastText(const QStringList &targets)
{
    QStringList parts;
    for (const QString &target : targets) {
        if (target == kCabinet)
            parts << QStringLiteral("已存文件柜");
        else if (target == kKnowledge)
            parts << QStringLiteral("已归集知识库");
    }
    return parts.isEmpty() ? QStringLiteral("已保存") : parts.join(QStringLiteral(" · "));
}

QString attachmentCollectionToastText(const std::optional<qint64> &taskId)
{
    return collectionToastText(attachmentCollectionTargets(taskId));
}
