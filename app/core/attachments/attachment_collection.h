#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where a newly saved attachment is collected, and the toast that says so after saving.

// A task's attachment goes to "知识库"; one of a work module record (no task) to "文件柜" and
// "知识库".
QStringList attachmentCollectionTargets(const std::optional<qint64> &taskId);

// "文件柜" becomes "已存文件柜" and "知识库" "已归集知识库", joined by " · "; other targets are
// left out, and nothing left gives "已保存".
QString collectionToastText(const QStringList &targets);

// The toast text of attachmentCollectionTargets(taskId).
QString attachmentCollectionToastText(const std::optional<qint64> &taskId);
