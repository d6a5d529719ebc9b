/*
 * Keeps a position in a fixed label list and announces a change only when a different position
 * within the list arrives.
 */
#include "core/reports/enum_choice.h"

#include <utility>

EnumChoiceNotifier::EnumChoiceNotifier(QStringList labels, int initial, QObject *parent)
    : QObject(parent), m_labels(std::move(labels)), m_index(initial)
{
}

void EnumChoiceNotifier::setIndex(int index)
{
    if (index < 0 || index >= m_labels.size() || index == m_index)
        return;
    m_index = index;
    emit stateChanged();
}
