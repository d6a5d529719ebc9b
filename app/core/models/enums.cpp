/*
 * Maps the shared enumerations to their stored names and display labels, and stored names back to
 * values. nameOf is the single source for the generic lookup: enumFromName compares the text with
 * nameOf of each value in EnumValues, and the FromName functions add a fallback or an exception.
 * The status converter stands apart, with its own literals for reading. A new value therefore
 * needs an entry in EnumValues, a case in nameOf and one in labelOf.
 */
#include "core/models/enums.h"

// The message holds the text as UTF-8, for example: TaskPriority has no value named "urgent". The
// original QString is kept beside it for callers that need the bare text.
UnknownEnumName::UnknownEnumName(const char *enumName, const QString &text)
    : std::runtime_error(std::string(enumName) + " has no value named \"" + text.toStdString() + "\""), m_text(text)
{
}

// These names are stored data, so changing one cuts off what was already written under it.
// TaskStatusTextConverter::fromSql repeats "done" and "overdue" as literals and has to change
// together with them.
QString nameOf(TaskStatus value)
{
    switch (value) {
    case TaskStatus::progress:
        return QStringLiteral("progress");
    case TaskStatus::done:
        return QStringLiteral("done");
    case TaskStatus::overdue:
        return QStringLiteral("overdue");
    }
    // Reached only by a number outside the enumeration or a value without a case. Such a value, if
    // listed in EnumValues, would be matched by an empty text in enumFromName.
    return {};
}

QString nameOf(TaskPriority value)
{
    switch (value) {
    case TaskPriority::high:
        return QStringLiteral("high");
    case TaskPriority::mid:
        return QStringLiteral("mid");
    case TaskPriority::low:
        return QStringLiteral("low");
    }
    return {};
}

QString nameOf(WorkModule value)
{
    switch (value) {
    case WorkModule::meeting:
        return QStringLiteral("meeting");
    case WorkModule::document:
        return QStringLiteral("document");
    case WorkModule::trip:
        return QStringLiteral("trip");
    case WorkModule::seal:
        return QStringLiteral("seal");
    case WorkModule::supply:
        return QStringLiteral("supply");
    case WorkModule::schedule:
        return QStringLiteral("schedule");
    case WorkModule::duty:
        return QStringLiteral("duty");
    }
    return {};
}

QString nameOf(TimelineBucket value)
{
    switch (value) {
    case TimelineBucket::overdue:
        return QStringLiteral("overdue");
    case TimelineBucket::today:
        return QStringLiteral("today");
    case TimelineBucket::later:
        return QStringLiteral("later");
    case TimelineBucket::done:
        return QStringLiteral("done");
    }
    return {};
}

QString nameOf(TaskSource value)
{
    switch (value) {
    case TaskSource::document:
        return QStringLiteral("document");
    case TaskSource::oral:
        return QStringLiteral("oral");
    case TaskSource::wechat:
        return QStringLiteral("wechat");
    case TaskSource::meeting:
        return QStringLiteral("meeting");
    case TaskSource::other:
        return QStringLiteral("other");
    }
    return {};
}

QString nameOf(LogType value)
{
    switch (value) {
    case LogType::did:
        return QStringLiteral("did");
    case LogType::feedback:
        return QStringLiteral("feedback");
    case LogType::plan:
        return QStringLiteral("plan");
    }
    return {};
}

QString labelOf(TaskStatus value)
{
    switch (value) {
    case TaskStatus::progress:
        return QStringLiteral("进行中");
    case TaskStatus::done:
        return QStringLiteral("已完成");
    case TaskStatus::overdue:
        return QStringLiteral("已超期");
    }
    return {};
}

QString labelOf(TaskPriority value)
{
    switch (value) {
    case TaskPriority::high:
        return QStringLiteral("高");
    case TaskPriority::mid:
        return QStringLiteral("中");
    case TaskPriority::low:
        return QStringLiteral("低");
    }
    return {};
}

QString labelOf(WorkModule value)
{
    switch (value) {
    case WorkModule::meeting:
        return QStringLiteral("会议");
    case WorkModule::document:
        return QStringLiteral("公文");
    case WorkModule::trip:
        return QStringLiteral("外出");
    case WorkModule::seal:
        return QStringLiteral("用章");
    case WorkModule::supply:
        return QStringLiteral("物资");
    case WorkModule::schedule:
        return QStringLiteral("日程");
    case WorkModule::duty:
        return QStringLiteral("值班");
    }
    return {};
}

// The labels follow the type, not the name: `done` is 已办结 here but 已完成 as a TaskStatus.
QString labelOf(TimelineBucket value)
{
    switch (value) {
    case TimelineBucket::overdue:
        return QStringLiteral("已超期");
    case TimelineBucket::today:
        return QStringLiteral("今天");
    case TimelineBucket::later:
        return QStringLiteral("明天及后续");
    case TimelineBucket::done:
        return QStringLiteral("已办结");
    }
    return {};
}

// The label 会议 also belongs to WorkModule::meeting, so a label alone does not tell which
// enumeration it came from.
QString labelOf(TaskSource value)
{
    switch (value) {
    case TaskSource::document:
        return QStringLiteral("收发文");
    case TaskSource::oral:
        return QStringLiteral("口头");
    case TaskSource::wechat:
        return QStringLiteral("微信");
    case TaskSource::meeting:
        return QStringLiteral("会议");
    case TaskSource::other:
        return QStringLiteral("其他");
    }
    return {};
}

QString labelOf(LogType value)
{
    switch (value) {
    case LogType::did:
        return QStringLiteral("做了什么");
    case LogType::feedback:
        return QStringLiteral("得到反馈");
    case LogType::plan:
        return QStringLiteral("下一步计划");
    }
    return {};
}

// Empty text and a different case such as "High" throw too, so callers reading stored data must be
// ready for the exception.
TaskPriority taskPriorityFromName(const QString &name)
{
    if (const auto value = enumFromName<TaskPriority>(name))
        return *value;
    throw UnknownEnumName("TaskPriority", name);
}

WorkModule workModuleFromName(const QString &name)
{
    if (const auto value = enumFromName<WorkModule>(name))
        return *value;
    throw UnknownEnumName("WorkModule", name);
}

// The unknown name is not kept: once the value is written again, "other" takes its place.
TaskSource taskSourceFromName(const QString &name)
{
    return enumFromName<TaskSource>(name).value_or(TaskSource::other);
}

LogType logTypeFromName(const QString &name)
{
    return enumFromName<LogType>(name).value_or(LogType::did);
}

namespace TaskStatusTextConverter {

QString toSql(TaskStatus status)
{
    return nameOf(status);
}

// Accepts any text, so a damaged or unknown status never stops a row from loading. The comparison
// is exact: "Done" or " done" is read as progress, and writing it back stores "progress".
TaskStatus fromSql(const QString &text)
{
    if (text == QLatin1String("done"))
        return TaskStatus::done;
    if (text == QLatin1String("overdue"))
        return TaskStatus::overdue;
    return TaskStatus::progress;
}

}  // namespace TaskStatusTextConverter
