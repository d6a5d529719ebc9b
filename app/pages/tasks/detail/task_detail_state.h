#pragma once

#include "app_export.h"
#include "pages/tasks/detail/task_detail_base.h"

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Clipboard;

// The task detail's frame around one task: which of loading, failure, no task or the task the
// page shows, the header card (title, badges, time line, copy) and the action bar (办结 with
// its undo, 撤销办结, delete to the recycle bin). The same state serves the detail page and
// the desktop pane; the view decides what follows a deletion (a pop, or clearing the pane).
class LEDRA_APP_EXPORT TaskDetailState : public TaskDetailBase
{
    Q_OBJECT
    QML_ELEMENT
    // "loading", "error", "missing" or "ready".
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    // "加载失败：" and the failure, in the error phase.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString categoryText READ categoryText NOTIFY changed)
    Q_PROPERTY(QColor categoryColor READ categoryColor NOTIFY changed)
    // Empty when the department badge is hidden.
    Q_PROPERTY(QString departmentText READ departmentText NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)
    // The time line's spans: {text, bold, tone}; they follow the task and the day ("今天",
    // "剩 N 天", "逾 N 天" move on at midnight while the page stays open).
    Q_PROPERTY(QVariantList timeLine READ timeLine NOTIFY timeLineChanged)

public:
    explicit TaskDetailState(QObject *parent = nullptr);
    ~TaskDetailState() override;

    QString phase() const;
    QString errorText() const;
    QString title() const;
    QString categoryText() const;
    QColor categoryColor() const;
    QString departmentText() const;
    bool done() const;
    QVariantList timeLine() const;

    // Replaces the system clipboard; for tests. Must outlive the state.
    void useClipboard(Clipboard &clipboard) { m_clipboard = &clipboard; }

    // "办结": done now; the toast "已办结" offers "撤销", which takes the completion back
    // (a repeating task returns to the occurrence it had).
    Q_INVOKABLE void complete();
    // "撤销办结": in progress again.
    Q_INVOKABLE void undoDone();
    // The confirmed "删除": to the recycle bin; deleted() follows the write.
    Q_INVOKABLE void moveToRecycleBin();
    // The copy button: the task's plain-text report on the clipboard.
    Q_INVOKABLE void copyText();
    // Commits the inline title editor: a trimmed, non-empty, changed title is saved and
    // "标题已保存" shown. Gives whether a write was started.
    Q_INVOKABLE bool saveTitle(const QString &typed);

signals:
    void changed();
    void timeLineChanged();
    // The task was moved to the recycle bin.
    void deleted();

protected:
    void taskChanged() override;
    void attached() override;

private:
    Clipboard &clipboard();

    std::unique_ptr<Clipboard> m_ownClipboard;
    Clipboard *m_clipboard = nullptr;
};
