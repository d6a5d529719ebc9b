#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// The geometry of the radial action menu: a disc of 224 logical pixels centred where the
// user pressed, one sector per action, the first centred straight up and the others
// following clockwise, with a hub of no action in the middle.
namespace RadialGeometry {

inline constexpr qreal kRadius = 112;
inline constexpr qreal kHubRadius = 36;
// The margin between the disc and the window edges.
inline constexpr qreal kEdgeMargin = 24;

// The disc centre for a press at `position`, kept kRadius + kEdgeMargin from the window's
// edges (the top one below the top inset); where the window is too small, the lower bound
// wins.
QPointF clampCenter(const QPointF &position, const QSizeF &window, qreal topInset);

// The sector of n under the point, or nothing inside the hub or outside the disc.
std::optional<int> sectorAt(const QPointF &center, int count, const QPointF &point);

}  // namespace RadialGeometry

// One action of the menu.
struct RadialActionItem
{
    QString id;
    QString label;
    // The Material icon's name.
    QString icon;
    QColor color;
    std::function<void()> onTap;
};

// One open radial menu, made by the caller that opens it and drawn by a RadialActionMenu
// host in the window's overlay. Held-gesture mode: the caller passes the finger's moves to
// handleMove and on release calls handleUp (a sector is lit) or startDwell (the menu then
// waits for a tap). Interactive mode: the host feeds hover and clicks itself. Once closing
// is set it never clears and every later call does nothing; the host removes the disc after
// its exit animation and then calls finish(), which deletes the session.
class RadialMenuSession : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QPointF center READ center CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QVariantList items READ itemsForView CONSTANT)
    Q_PROPERTY(int active READ activeIndex NOTIFY changed)
    Q_PROPERTY(bool closing READ closing NOTIFY changed)
    Q_PROPERTY(bool dwelling READ dwelling NOTIFY changed)
    Q_PROPERTY(bool interactive READ interactive CONSTANT)

public:
    RadialMenuSession(QPointF center, QString title, QList<RadialActionItem> items, bool interactive,
                      QObject *parent = nullptr);
    ~RadialMenuSession() override;

    QPointF center() const { return m_center; }
    QString title() const { return m_title; }
    const QList<RadialActionItem> &items() const { return m_items; }
    // Each item as {id, label, icon, color}, for the view.
    QVariantList itemsForView() const;
    std::optional<int> active() const { return m_active; }
    // The active sector, or -1.
    int activeIndex() const { return m_active.value_or(-1); }
    bool closing() const { return m_closing; }
    bool dwelling() const { return m_dwelling; }
    bool interactive() const { return m_interactive; }

    // Lights the sector under the global position (none inside the hub or outside).
    Q_INVOKABLE void handleMove(QPointF position);
    // Closes the menu and then runs the lit sector's action, once.
    Q_INVOKABLE void handleUp();
    Q_INVOKABLE void startDwell();
    Q_INVOKABLE void clearActive();
    // Closes the menu without an action.
    Q_INVOKABLE void cancel();
    // A primary click or completed tap at the position: runs the sector there, or closes.
    Q_INVOKABLE void tapAt(QPointF position);
    // The host that draws the session. A session that goes first (with the screen that owns
    // it, when a tab is left or the layout switches while the menu is open) takes it along:
    // the host was made in that screen's context, which goes too, so it cannot go by itself.
    Q_INVOKABLE void attachView(QObject *view);
    // Called by the host once the disc has gone, however it went: closes the session if it
    // is still open, and deletes it. Later calls do nothing.
    Q_INVOKABLE void finish();

signals:
    void changed();
    void finished();

private:
    void setActive(std::optional<int> index);

    QPointF m_center;
    QString m_title;
    QList<RadialActionItem> m_items;
    bool m_interactive = false;
    std::optional<int> m_active;
    bool m_closing = false;
    bool m_dwelling = false;
    bool m_finished = false;
    QPointer<QObject> m_view;
};
