#include "providers/records_notifiers.h"

#include "core/categories/record_categories.h"

QString nameOf(RecordsMode mode)
{
    return mode == RecordsMode::files ? QStringLiteral("files") : QStringLiteral("tasks");
}

void RecordsModeNotifier::set(RecordsMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit changed();
}

void RecordsModeNotifier::setModeName(const QString &name)
{
    set(name == QLatin1String("files") ? RecordsMode::files : RecordsMode::tasks);
}

RecordsCategoryNotifier::RecordsCategoryNotifier(std::function<qsizetype()> count, QObject *parent)
    : ProviderNotifier(parent), m_count(std::move(count))
{
}

int RecordsCategoryNotifier::set(int index)
{
    const int clamped = clampedRecordIndex(index, m_count ? m_count() : 0);
    if (clamped != m_index) {
        m_index = clamped;
        emit changed();
    }
    return m_index;
}
