#include "pages/tasks/detail/task_detail_state.h"

#include "core/custom_fields/task_fields.h"
#include "core/custom_fields/task_fields_cache.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/tasks/task_batch_ops.h"
#include "core/tasks/task_text.h"
#include "design_system/category_style.h"
#include "pages/tasks/detail/task_detail_texts.h"
#include "platform/qt_share_sheet.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantMap>
#include <QDateTime>
#include <vector>

TaskDetailState::TaskDetailState(QObject *parent) : TaskDetailBase(parent) {}

TaskDetailState::~TaskDetailState() = default;

QString TaskDetailState::phase() const
{
    if (task())
        return QStringLiteral("ready");
    if (!taskError().isEmpty())
        return QStringLiteral("error");
    if (taskLoading())
        return QStringLiteral("loading");
    return QStringLiteral("missing");
}

QString TaskDetailState::errorText() const
{
    const QString error = taskError();
    return error.isEmpty() ? QString() : QStringLiteral("加载失败：") + error;
}

QString TaskDetailState::title() const
{
    const Task *row = task();
    return row ? row->name() : QString();
}

QString TaskDetailState::categoryText() const
{
    const Task *row = task();
    return categoryBadgeText(row ? row->category() : QString());
}

QColor TaskDetailState::categoryColor() const
{
    return CategoryStyle::colorOf(categoryText());
}

QString TaskDetailState::departmentText() const
{
    const Task *row = task();
    return row ? departmentBadgeText(row->department()) : QString();
}

void TaskDetailState::taskChanged()
{
    emit changed();
    emit timeLineChanged();
}

void TaskDetailState::attached()
{
    // A new day changes only the time line: the title and an open title editor stay.
    connect(&providers()->foundation().nowNotifier(), &ProviderNotifier::changed, this,
            &TaskDetailState::timeLineChanged);
}

bool TaskDetailState::done() const
{
    const Task *row = task();
    return row && row->status() == TaskStatus::done;
}

QVariantList TaskDetailState::timeLine() const
{
    const Task *row = task();
    if (!row)
        return {};
    QVariantList spans;
    for (const TimeLineSpan &span : headerTimeLine(*row, providers()->foundation().nowProvider())) {
        spans.append(QVariantMap{{QStringLiteral("text"), span.text},
                                 {QStringLiteral("bold"), span.bold},
                                 {QStringLiteral("tone"), span.tone}});
    }
    return spans;
}

void TaskDetailState::complete()
{
    if (!task())
        return;
    TaskDao *dao = &providers()->foundation().dbProvider().taskDao();
    const QDateTime now = providers()->foundation().dbProvider().clock().now();
    settleFuture(
        TaskBatchOps::completeAll(*dao, {taskId()}, now), this,
        [this, dao](const TaskBatchOps::Completion &completion) {
            if (completion.count == 0) {
                showToast(QStringLiteral("办结失败，请重试"), kToastErrorIcon);
                return;
            }
            // The undo keeps what it needs and still works after the view has gone.
            QPointer<TaskDetailState> self(this);
            showToast(QStringLiteral("已办结"), QStringLiteral("check_circle"), QStringLiteral("撤销"),
                      [self, dao, completion] {
                          TaskBatchOps::undoCompletion(*dao, completion)
                              .then(QCoreApplication::instance(), [self](int reopened) {
                                  if (self && reopened > 0)
                                      self->showToast(QStringLiteral("已撤销办结"), QStringLiteral("replay"));
                              });
                      });
        },
        [this](const QString &error) { showToast(QStringLiteral("办结失败：") + error, kToastErrorIcon); });
}

void TaskDetailState::undoDone()
{
    if (!task())
        return;
    settleFuture(
        providers()->foundation().dbProvider().taskDao().updateStatus(taskId(), TaskStatus::progress), this,
        [this] { showToast(QStringLiteral("已撤销办结"), QStringLiteral("replay")); },
        [this](const QString &error) { showToast(QStringLiteral("撤销失败：") + error, kToastErrorIcon); });
}

void TaskDetailState::moveToRecycleBin()
{
    if (!task())
        return;
    settleFuture(
        providers()->foundation().dbProvider().taskDao().softDeleteTask(taskId()), this,
        [this] {
            showToast(QStringLiteral("已移入回收站"), QStringLiteral("delete"));
            emit deleted();
        },
        [this](const QString &error) { showToast(QStringLiteral("删除失败：") + error, kToastErrorIcon); });
}

void TaskDetailState::copyText()
{
    const Task *row = task();
    if (!row)
        return;
    const Task shown = *row;
    const TaskFieldValues values = providers()->tasks().taskFieldsCacheProvider().values(QString::number(shown.id()));
    const QList<TaskFieldEntry> fields = orderedTaskFieldEntries(shown.category(), values);
    settleFuture(
        providers()->foundation().dbProvider().taskDao().getTaskAttachments(shown.id()), this,
        [this, shown, fields](const std::vector<Attachment> &attachments) {
            clipboard().setText(buildTaskPlainText(shown, attachments, fields));
            showToast(QStringLiteral("已复制"), QStringLiteral("content_copy"));
        },
        [this](const QString &error) { showToast(QStringLiteral("复制失败：") + error, kToastErrorIcon); });
}

bool TaskDetailState::saveTitle(const QString &typed)
{
    const Task *row = task();
    const QString title = typed.trimmed();
    if (!row || title.isEmpty() || title == row->name())
        return false;
    settleFuture(
        providers()->foundation().dbProvider().taskDao().saveName(row->id(), title), this,
        [this] { showToast(QStringLiteral("标题已保存"), QStringLiteral("check_circle")); },
        [this](const QString &error) { showToast(QStringLiteral("保存失败：") + error, kToastErrorIcon); });
    return true;
}

Clipboard &TaskDetailState::clipboard()
{
    if (!m_clipboard) {
        m_ownClipboard = std::make_unique<QtClipboard>();
        m_clipboard = m_ownClipboard.get();
    }
    return *m_clipboard;
}
