#pragma once

#include "core/platform/timer_source.h"

#include <QAbstractListModel>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One toast as asked for by a caller.
struct ToastRequest
{
    QString message;
    // A Material Icons name, or empty for none.
    QString icon;
    // The action's label (for example "撤销"), or empty for none.
    QString actionLabel;
    // Called after the card begins to leave when the action is tapped.
    std::function<void()> onAction;
};

// The rules of the app-wide toasts: which are shown, for how long, and which leave. A toast
// is held by its text; pushing a text that is showing restarts its card's timer instead of
// showing it twice. At most four cards stay that are not leaving; a fifth makes the oldest
// leave. A card shows for 3 s in the wide layout and 2.5 s in the narrow one, then leaves
// within 150 ms. Toasts belong to the layout they were pushed in and are shown only while
// that layout is current.
//
// The rows are the cards of the current layout, oldest first; the QML host draws them and
// reports taps back.
class ToastQueue : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool wide READ wide NOTIFY wideChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        MessageRole = Qt::UserRole + 1,
        IconRole,
        ActionLabelRole,
        HasActionRole,
        LeavingRole,
        KeyRole,
    };
    Q_ENUM(Role)

    // The layout is wide from this window width up (the width itself is wide).
    static constexpr qreal kWideFromWidth = 420;
    static constexpr int kMaxStaying = 4;
    static constexpr int kLimitPasses = 5;
    static constexpr int kWideShowMillis = 3000;
    static constexpr int kNarrowShowMillis = 2500;
    static constexpr int kExitMillis = 150;

    // `timers` must outlive the queue.
    explicit ToastQueue(TimerSource &timers, QObject *parent = nullptr);
    ~ToastQueue() override;

    // Replaces the timers (tests move time by hand); only while no toast is held.
    void useTimers(TimerSource &timers);

    static bool isWideWidth(qreal width) { return width >= kWideFromWidth; }

    bool wide() const { return m_wide; }
    // Switches the current layout: cards of the other layout go away without leaving, and
    // held toasts of this layout show again with a fresh timer.
    void setWide(bool wide);

    // Shows a toast in the current layout.
    void push(ToastRequest request);

    // A tap on a card outside its action: a card without an action leaves.
    Q_INVOKABLE void tapCard(int row);
    // A tap on the action: the card leaves, then the action runs.
    Q_INVOKABLE void tapAction(int row);

    int count() const { return static_cast<int>(m_rows.size()); }
    // The texts of every held toast, oldest first, shown or not.
    QStringList heldMessages() const;
    // The texts of the cards now leaving.
    QStringList leavingMessages() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void wideChanged();
    void countChanged();

private:
    enum class Card { none, showing, leaving };
    struct Handle
    {
        quint64 id = 0;
        ToastRequest request;
        bool wide = true;
        Card card = Card::none;
        TimerSource::TimerId dismissTimer = 0;
        TimerSource::TimerId exitTimer = 0;
    };

    Handle *findById(quint64 id) const;
    Handle *findByMessage(const QString &message) const;
    Handle *handleAtRow(int row) const;
    void showCard(Handle &handle);
    void dropCard(Handle &handle);
    void armDismissTimer(Handle &handle);
    void beginExit(Handle &handle);
    void finalize(quint64 id);
    void removeHandle(quint64 id);
    void enforceLimit();
    void syncRows();

    TimerSource *m_timers;
    std::vector<std::unique_ptr<Handle>> m_handles;
    // The ids of the handles drawn as rows, in row order.
    std::vector<quint64> m_rows;
    quint64 m_nextId = 1;
    bool m_wide = true;
};
