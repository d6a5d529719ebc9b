#pragma once

#include <QString>

#include <array>
#include <optional>
#include <stdexcept>

// The shared enumerations. Each value has a name, which is what is stored (database
// columns, JSON documents, backups), and a Chinese label for display. Values are never
// stored by position.

enum class TaskStatus { progress, done, overdue };
enum class TaskPriority { high, mid, low };
enum class WorkModule { meeting, document, trip, seal, supply, schedule, duty };
// The groups of the timeline view; never stored.
enum class TimelineBucket { overdue, today, later, done };
enum class TaskSource { document, oral, wechat, meeting, other };
enum class LogType { did, feedback, plan };

// Thrown when a stored name matches no value of an enumeration that has no fallback.
class UnknownEnumName : public std::runtime_error
{
public:
    UnknownEnumName(const char *enumName, const QString &text);
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

QString nameOf(TaskStatus value);
QString nameOf(TaskPriority value);
QString nameOf(WorkModule value);
QString nameOf(TimelineBucket value);
QString nameOf(TaskSource value);
QString nameOf(LogType value);

QString labelOf(TaskStatus value);
QString labelOf(TaskPriority value);
QString labelOf(WorkModule value);
QString labelOf(TimelineBucket value);
QString labelOf(TaskSource value);
QString labelOf(LogType value);

// Every value of an enumeration, in declaration order.
template<class E>
struct EnumValues;
template<>
struct EnumValues<TaskStatus>
{
    static constexpr std::array all{TaskStatus::progress, TaskStatus::done, TaskStatus::overdue};
};
template<>
struct EnumValues<TaskPriority>
{
    static constexpr std::array all{TaskPriority::high, TaskPriority::mid, TaskPriority::low};
};
template<>
struct EnumValues<WorkModule>
{
    static constexpr std::array all{WorkModule::meeting, WorkModule::document, WorkModule::trip, WorkModule::seal,
                                    WorkModule::supply,  WorkModule::schedule, WorkModule::duty};
};
template<>
struct EnumValues<TimelineBucket>
{
    static constexpr std::array all{TimelineBucket::overdue, TimelineBucket::today, TimelineBucket::later,
                                    TimelineBucket::done};
};
template<>
struct EnumValues<TaskSource>
{
    static constexpr std::array all{TaskSource::document, TaskSource::oral, TaskSource::wechat, TaskSource::meeting,
                                    TaskSource::other};
};
template<>
struct EnumValues<LogType>
{
    static constexpr std::array all{LogType::did, LogType::feedback, LogType::plan};
};

// The value whose name equals the text exactly (case-sensitive), or nothing.
template<class E>
std::optional<E> enumFromName(const QString &name)
{
    for (E value : EnumValues<E>::all) {
        if (nameOf(value) == name)
            return value;
    }
    return std::nullopt;
}

// Name lookups. Priority and module have no fallback and throw UnknownEnumName; a source
// that matches nothing is `other`, a log type `did`.
TaskPriority taskPriorityFromName(const QString &name);
WorkModule workModuleFromName(const QString &name);
TaskSource taskSourceFromName(const QString &name);
LogType logTypeFromName(const QString &name);

// The converter of tasks.status and module_items.status: written as the name; read as done
// for exactly "done", overdue for exactly "overdue" and progress for any other text.
namespace TaskStatusTextConverter {
QString toSql(TaskStatus status);
TaskStatus fromSql(const QString &text);
}  // namespace TaskStatusTextConverter
