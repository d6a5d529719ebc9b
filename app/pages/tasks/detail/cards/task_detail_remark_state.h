#pragma once

#include "app_export.h"
#include "pages/tasks/detail/task_detail_text_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The remark block of the evidence card: the task's remark, or the shown stage's, and its
// inline editor. It saves like the work summary (see TaskDetailTextState).
class LEDRA_APP_EXPORT TaskDetailRemarkState : public TaskDetailTextState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString remark READ text NOTIFY changed)

public:
    static inline const QString kSaveFailed = QStringLiteral("备注保存失败，输入内容已保留，请重试");
    static inline const QString kSaveFailedLeft = QStringLiteral("备注保存失败，请重新填写");

    explicit TaskDetailRemarkState(QObject *parent = nullptr);

    QString remark() const { return text(); }
};
