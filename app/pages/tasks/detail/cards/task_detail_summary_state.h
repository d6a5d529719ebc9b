#pragma once

#include "app_export.h"
#include "pages/tasks/detail/task_detail_text_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The work summary card ("工作小结") of the task, or of one stage of a multi-stage task, with
// its inline editor (see TaskDetailTextState for how it saves).
class LEDRA_APP_EXPORT TaskDetailSummaryState : public TaskDetailTextState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString summary READ text NOTIFY changed)
    Q_PROPERTY(QString metaText READ metaText NOTIFY changed)
    // "编辑" while there is a summary, else "记录".
    Q_PROPERTY(QString entryText READ entryText NOTIFY changed)

public:
    static inline const QString kSaveFailed = QStringLiteral("工作小结保存失败，输入内容已保留，请重试");
    static inline const QString kSaveFailedLeft = QStringLiteral("工作小结保存失败，请重新填写");

    explicit TaskDetailSummaryState(QObject *parent = nullptr);

    QString summary() const { return text(); }
    QString metaText() const;
    QString entryText() const;
};
