/*
 * Keeps toasts as handles and runs each card through none, showing and leaving, driven by pushes,
 * taps, layout changes and one-shot timers. m_handles owns every held toast in push order, while
 * m_rows lists only the ids of those with a card, which is what the view sees. Code that gives,
 * drops or removes a card must call syncRows afterwards to bring the rows in line; the step from
 * showing to leaving keeps the row and only reports changed data. Timer callbacks carry an id and
 * look the handle up again, because it may be gone by then.
 */
#include "design_system/toast_queue.h"

#include <algorithm>

ToastQueue::ToastQueue(TimerSource &timers, QObject *parent) : QAbstractListModel(parent), m_timers(&timers) {}

ToastQueue::~ToastQueue()
{
    // The timer source outlives the queue and its callbacks capture this, so pending timers must
    // be cancelled here.
    for (const auto &handle : m_handles)
        dropCard(*handle);
}

void ToastQueue::useTimers(TimerSource &timers)
{
    // Timer ids held by the handles belong to the source that gave them out, so a swap with toasts
    // held would leave them meaningless.
    if (m_handles.empty())
        m_timers = &timers;
    else
        qWarning("ToastQueue: timers can only be replaced while no toast is held.");
}

void ToastQueue::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    // Must be set before the loop, since showCard compares each handle with m_wide. A dropped card
    // keeps its handle but has no timer, so it waits until its layout returns or a push removes
    // it.
    m_wide = wide;
    for (const auto &handle : m_handles) {
        if (handle->wide == wide)
            showCard(*handle);
        else
            dropCard(*handle);
    }
    syncRows();
    emit wideChanged();
}

void ToastQueue::push(ToastRequest request)
{
    if (Handle *existing = findByMessage(request.message)) {
        if (existing->card == Card::showing) {
            // The visible card keeps its first icon, action and layout; only its time restarts.
            armDismissTimer(*existing);
            return;
        }
        if (existing->card == Card::leaving)
            return;  // it finishes leaving; this push shows nothing new
        // The text is held without a card, by a toast of the other layout. It is removed and
        // pushed afresh, so it joins the current layout as the newest.
        removeHandle(existing->id);
    }
    auto handle = std::make_unique<Handle>();
    handle->id = m_nextId++;
    handle->request = std::move(request);
    handle->wide = m_wide;
    // The reference stays good when the pointer moves into the vector, as the handle itself lives
    // on the heap.
    Handle &added = *handle;
    m_handles.push_back(std::move(handle));
    showCard(added);
    enforceLimit();
    syncRows();
}

void ToastQueue::tapCard(int row)
{
    Handle *handle = handleAtRow(row);
    if (handle && !handle->request.onAction)
        beginExit(*handle);
}

void ToastQueue::tapAction(int row)
{
    Handle *handle = handleAtRow(row);
    if (!handle)
        return;
    // Copied so that the function stays alive while it runs, even if it causes this handle to be
    // removed.
    const std::function<void()> action = handle->request.onAction;
    beginExit(*handle);
    if (action)
        action();
}

QStringList ToastQueue::heldMessages() const
{
    QStringList messages;
    for (const auto &handle : m_handles)
        messages.append(handle->request.message);
    return messages;
}

QStringList ToastQueue::leavingMessages() const
{
    QStringList messages;
    for (const auto &handle : m_handles) {
        if (handle->card == Card::leaving)
            messages.append(handle->request.message);
    }
    return messages;
}

int ToastQueue::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ToastQueue::data(const QModelIndex &index, int role) const
{
    const Handle *handle = handleAtRow(index.row());
    if (!index.isValid() || !handle)
        return {};
    const ToastRequest &request = handle->request;
    switch (role) {
    case Qt::DisplayRole:
    case MessageRole:
        return request.message;
    case IconRole:
        return request.icon;
    case ActionLabelRole:
        return request.actionLabel;
    case HasActionRole:
        return static_cast<bool>(request.onAction);
    case LeavingRole:
        return handle->card == Card::leaving;
    case KeyRole:
        // Unique among the held toasts, because push never keeps two handles with the same text.
        return QStringLiteral("app-toast-") + request.message;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastQueue::roleNames() const
{
    return {
        {MessageRole, "message"},     {IconRole, "icon"},       {ActionLabelRole, "actionLabel"},
        {HasActionRole, "hasAction"}, {LeavingRole, "leaving"}, {KeyRole, "key"},
    };
}

ToastQueue::Handle *ToastQueue::findById(quint64 id) const
{
    for (const auto &handle : m_handles) {
        if (handle->id == id)
            return handle.get();
    }
    return nullptr;
}

ToastQueue::Handle *ToastQueue::findByMessage(const QString &message) const
{
    for (const auto &handle : m_handles) {
        if (handle->request.message == message)
            return handle.get();
    }
    return nullptr;
}

ToastQueue::Handle *ToastQueue::handleAtRow(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    return findById(m_rows[static_cast<std::size_t>(row)]);
}

void ToastQueue::showCard(Handle &handle)
{
    // Only a handle without a card gets one, so a leaving card is not revived and a showing card
    // keeps its running timer.
    if (handle.card != Card::none || handle.wide != m_wide)
        return;
    handle.card = Card::showing;
    armDismissTimer(handle);
}

void ToastQueue::dropCard(Handle &handle)
{
    m_timers->cancel(handle.dismissTimer);
    m_timers->cancel(handle.exitTimer);
    handle.dismissTimer = 0;
    handle.exitTimer = 0;
    handle.card = Card::none;
}

void ToastQueue::armDismissTimer(Handle &handle)
{
    m_timers->cancel(handle.dismissTimer);
    const quint64 id = handle.id;
    handle.dismissTimer = m_timers->startOneShot(handle.wide ? kWideShowMillis : kNarrowShowMillis, [this, id] {
        if (Handle *due = findById(id)) {
            // This timer has fired, so its id is cleared before beginExit would pass it to cancel.
            due->dismissTimer = 0;
            beginExit(*due);
        }
    });
}

void ToastQueue::beginExit(Handle &handle)
{
    // Lets a second tap, or a tap after the timer has run out, pass without starting another exit
    // timer.
    if (handle.card != Card::showing)
        return;
    handle.card = Card::leaving;
    m_timers->cancel(handle.dismissTimer);
    handle.dismissTimer = 0;
    const quint64 id = handle.id;
    handle.exitTimer = m_timers->startOneShot(kExitMillis, [this, id] { finalize(id); });
    const auto row = std::find(m_rows.begin(), m_rows.end(), id);
    // A card that is not yet a row needs no change signal: syncRows will insert it with its
    // current state.
    if (row != m_rows.end()) {
        const QModelIndex at = index(static_cast<int>(row - m_rows.begin()));
        emit dataChanged(at, at, {LeavingRole});
    }
}

void ToastQueue::finalize(quint64 id)
{
    if (Handle *handle = findById(id)) {
        handle->exitTimer = 0;
        removeHandle(id);
        syncRows();
    }
}

void ToastQueue::removeHandle(quint64 id)
{
    const auto it =
        std::find_if(m_handles.begin(), m_handles.end(), [id](const auto &handle) { return handle->id == id; });
    if (it == m_handles.end())
        return;
    dropCard(**it);
    m_handles.erase(it);
}

void ToastQueue::enforceLimit()
{
    // Handles of both layouts count, with or without a card. With four staying, a push makes five;
    // the oldest begins to leave, four remain and the second pass returns. More passes can be
    // needed after a layout change, when dropped leaving cards count as staying again. A handle
    // without a card has nothing to animate, so it is removed at once.
    for (int pass = 0; pass < kLimitPasses; ++pass) {
        const auto staying = [](const auto &handle) { return handle->card != Card::leaving; };
        if (std::count_if(m_handles.begin(), m_handles.end(), staying) <= kMaxStaying)
            return;
        Handle &oldest = **std::find_if(m_handles.begin(), m_handles.end(), staying);
        if (oldest.card == Card::showing)
            beginExit(oldest);
        else
            removeHandle(oldest.id);
    }
}

void ToastQueue::syncRows()
{
    const int before = count();
    // Wanted ids follow the order of m_handles. If rows 1 and 3 are wide and 2 is narrow,
    // switching to narrow removes row 1, then row 0, and inserts id 2 at row 0. Going from the
    // bottom up keeps the row numbers still to be visited valid, and m_rows changes strictly
    // between the begin and end calls, as rowCount reads it.
    std::vector<quint64> wanted;
    for (const auto &handle : m_handles) {
        if (handle->card != Card::none)
            wanted.push_back(handle->id);
    }
    // Rows only ever leave or arrive, never move: remove what went, then insert what came.
    for (int row = count() - 1; row >= 0; --row) {
        const quint64 id = m_rows[static_cast<std::size_t>(row)];
        if (std::find(wanted.begin(), wanted.end(), id) == wanted.end()) {
            beginRemoveRows({}, row, row);
            m_rows.erase(m_rows.begin() + row);
            endRemoveRows();
        }
    }
    for (std::size_t row = 0; row < wanted.size(); ++row) {
        if (row < m_rows.size() && m_rows[row] == wanted[row])
            continue;
        beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(row), wanted[row]);
        endInsertRows();
    }
    if (count() != before)
        emit countChanged();
}
