#pragma once

#include "core/documents/doc_text_extract.h"

#include <QDeadlineTimer>

#include <functional>

// Why a reader stopped before the end of a document.
struct DocTextStopped
{
    enum class Reason { overBudget, cancelled };
    Reason reason;
};

// The running account of one extraction against its budget, asked by the readers between
// pieces of work. Throws DocTextStopped once the time is up, the inflated bytes pass their
// total, or the caller has cancelled.
class DocTextMeter
{
public:
    explicit DocTextMeter(const DocTextBudget &budget, std::function<bool()> cancelled = {});

    // Throws when the reader must stop now.
    void checkpoint() const;
    // How many more bytes may be inflated.
    qsizetype inflateRoom() const { return m_inflateRoom; }
    // Counts bytes just inflated; throws when they pass the total.
    void spendInflated(qsizetype bytes);

private:
    QDeadlineTimer m_deadline;
    qsizetype m_inflateRoom;
    std::function<bool()> m_cancelled;
};
