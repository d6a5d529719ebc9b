#include "pages/shell/boot/page_incubation.h"

#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickWindow>
#include <QTimer>

namespace {

// The longest slice of incubation between two turns of the event loop.
constexpr int kSliceMs = 8;

class SlicedIncubationController : public QObject, public QQmlIncubationController
{
public:
    explicit SlicedIncubationController(QObject *parent) : QObject(parent)
    {
        m_slices.setInterval(0);
        QObject::connect(&m_slices, &QTimer::timeout, this, [this] {
            incubateFor(kSliceMs);
            if (incubatingObjectCount() == 0)
                m_slices.stop();
        });
    }

protected:
    void incubatingObjectCountChanged(int count) override
    {
        if (count > 0 && !m_slices.isActive())
            m_slices.start();
    }

private:
    QTimer m_slices;
};

}  // namespace

void incubateInSlices(QQmlEngine *engine, QQuickWindow *window)
{
    if (!engine || !window)
        return;
    engine->setIncubationController(new SlicedIncubationController(window));
}
