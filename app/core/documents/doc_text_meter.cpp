/*
 * Starts the time limit at construction and counts the inflate room down from the budget's total.
 */
#include "core/documents/doc_text_meter.h"

DocTextMeter::DocTextMeter(const DocTextBudget &budget, std::function<bool()> cancelled)
    : m_deadline(budget.maxTime), m_inflateRoom(budget.maxInflatedTotal), m_cancelled(std::move(cancelled))
{
}

void DocTextMeter::checkpoint() const
{
    // Cancellation is tested first because collectStreams may keep partial text on overBudget.
    if (m_cancelled && m_cancelled())
        throw DocTextStopped{DocTextStopped::Reason::cancelled};
    if (m_deadline.hasExpired())
        throw DocTextStopped{DocTextStopped::Reason::overBudget};
}

void DocTextMeter::spendInflated(qsizetype bytes)
{
    // Readers cap at inflateRoom() + 1, so an exact fit passes and an overrun shows.
    if (bytes > m_inflateRoom)
        throw DocTextStopped{DocTextStopped::Reason::overBudget};
    m_inflateRoom -= bytes;
    checkpoint();
}
