#pragma once

#include "app_export.h"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlComponent;
class QQmlIncubator;
class QQuickWindow;

// Shows the item made from `source`, filling this item, and keeps it when this item goes, so
// that the next KeptPageBody of the same source in the same window shows it at once instead of
// making it and its rows again. One item per source and window is kept, hidden in the window
// (so that its items keep what the window made to draw them); it is dropped with the window. A kept item's rest() is called when it is put away and its reopen() when it shows
// again (when it has them), so that it can stop following its data meanwhile and start its
// state afresh. The first item is made in slices between frames, like a page.
class LEDRA_APP_EXPORT KeptPageBody : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QQuickItem *body READ body NOTIFY bodyChanged)

public:
    explicit KeptPageBody(QQuickItem *parent = nullptr);
    ~KeptPageBody() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    QQuickItem *body() const { return m_body; }

signals:
    void sourceChanged();
    void bodyChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    class Maker;

    void showBody();
    void adopt(QQuickItem *body);
    // Takes the body out of sight and keeps it for the window's next opening of the source.
    // tell: say that the body changed (not while this item is being destroyed).
    void putAway(bool tell);

    QUrl m_source;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_body;
    std::unique_ptr<QQmlComponent> m_component;
    std::unique_ptr<QQmlIncubator> m_maker;
};
