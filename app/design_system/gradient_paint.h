#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A rounded rectangle filled with a linear or radial gradient, painted the same way by every
// scene-graph backend (the software one included). It paints an image of its own: fine for
// one surface (the brand mark), not for list rows (see README.md: GradientDisc, Rectangle).
//
// Linear: from `begin` to `end`, given as alignments ((-1, -1) the top-left corner, (1, 1)
// the bottom-right), clamped at the ends. Radial: centred, reaching the nearer edge at stop 1.
class GradientPaint : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY appearanceChanged)
    Q_PROPERTY(QList<qreal> stops READ stops WRITE setStops NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF begin READ begin WRITE setBegin NOTIFY appearanceChanged)
    Q_PROPERTY(QPointF end READ end WRITE setEnd NOTIFY appearanceChanged)
    Q_PROPERTY(bool radial READ radial WRITE setRadial NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY appearanceChanged)

public:
    explicit GradientPaint(QQuickItem *parent = nullptr);

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor> &colors);
    // One stop per colour; when the counts differ the colours are spread evenly.
    QList<qreal> stops() const { return m_stops; }
    void setStops(const QList<qreal> &stops);
    QPointF begin() const { return m_begin; }
    void setBegin(QPointF begin);
    QPointF end() const { return m_end; }
    void setEnd(QPointF end);
    bool radial() const { return m_radial; }
    void setRadial(bool radial);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    template<class T>
    void assign(T &field, const T &value);

    QList<QColor> m_colors;
    QList<qreal> m_stops;
    QPointF m_begin{-1, 0};
    QPointF m_end{1, 0};
    bool m_radial = false;
    qreal m_radius = 0;
};
