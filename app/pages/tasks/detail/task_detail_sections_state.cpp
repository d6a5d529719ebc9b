/*
 * Gives QML the shared section order and the helpers for dragging a card. A drag takes the card
 * centres and the pointer position through dropIndex() to a target index, and move() passes the
 * reordered list to the shared notifier. The notifier's change signal then comes back as
 * orderChanged, so the views attached to the same container reorder together.
 */
#include "pages/tasks/detail/task_detail_sections_state.h"

#include "pages/tasks/detail/task_detail_section_order.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

TaskDetailSectionsState::TaskDetailSectionsState(QObject *parent) : QObject(parent) {}

void TaskDetailSectionsState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void TaskDetailSectionsState::attach(ProviderContainer &providers)
{
    if (m_order)
        return;
    m_order = &DetailSectionOrderNotifier::of(providers);
    connect(m_order, &ProviderNotifier::changed, this, &TaskDetailSectionsState::orderChanged);
    m_order->ensureLoaded();
    // Another view may have loaded the order already, in which case the notifier sends no change;
    // this makes bindings drop the default they read before attaching.
    emit orderChanged();
}

QStringList TaskDetailSectionsState::order() const
{
    return m_order ? m_order->order() : defaultDetailSectionOrder();
}

QString TaskDetailSectionsState::cardFile(const QString &key)
{
    // The cards of the other sections take the place of the pending one as they are built.
    if (key == QLatin1String("summary"))
        return QStringLiteral("cards/TaskDetailSummaryCard.qml");
    if (key == QLatin1String("checklist"))
        return QStringLiteral("cards/TaskDetailChecklistCard.qml");
    if (key == QLatin1String("evidence"))
        return QStringLiteral("cards/TaskDetailEvidenceCard.qml");
    if (key == QLatin1String("partners"))
        return QStringLiteral("cards/TaskDetailPartnersCard.qml");
    return QStringLiteral("TaskDetailPendingSection.qml");
}

QString TaskDetailSectionsState::title(const QString &key)
{
    if (key == QLatin1String("evidence"))
        return QStringLiteral("备注与附件");
    if (key == QLatin1String("checklist"))
        return QStringLiteral("子任务");
    if (key == QLatin1String("partners"))
        return QStringLiteral("通知清单");
    if (key == QLatin1String("summary"))
        return QStringLiteral("工作小结");
    return QString();
}

// The dragged card is left out, so the result is its index after the move. With centres 50, 150,
// 250, 350, card 0 dropped at y 260 passes the cards at 150 and 250 and gets 2, the value move()
// expects as its target.
int TaskDetailSectionsState::dropIndex(const QVariantList &centres, int dragged, qreal y)
{
    int above = 0;
    for (int i = 0; i < centres.size(); ++i) {
        if (i != dragged && centres[i].toReal() < y)
            ++above;
    }
    return above;
}

void TaskDetailSectionsState::move(int from, int to)
{
    if (!m_order)
        return;
    // A drop on the card's own place yields no list, so nothing is written.
    if (const std::optional<QStringList> moved = reorderedSections(m_order->order(), from, to))
        m_order->applyOrder(*moved);
}

QPointF TaskDetailSectionsState::tipPosition(qreal x, qreal y, qreal screenWidth, qreal screenHeight)
{
    return sectionDragTipPosition({x, y}, {screenWidth, screenHeight});
}
