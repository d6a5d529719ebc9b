/*
 * Turns the section order into stored text and back, and shares one current order among the detail
 * views. Decoding accepts a complete permutation of the default keys or falls back to the default,
 * so a view can rely on finding each section once. The notifier starts with the default, replaces
 * it when the stored row arrives, and lets an order applied in the meantime win over that row.
 */
#include "pages/tasks/detail/task_detail_section_order.h"

#include "core/platform/json_text.h"
#include "core/sync/sync_settings_rows.h"
#include "providers/provider_container.h"

#include <QSet>
#include <string>

#include <algorithm>

const QStringList &defaultDetailSectionOrder()
{
    static const QStringList order{QStringLiteral("evidence"), QStringLiteral("checklist"), QStringLiteral("partners"),
                                   QStringLiteral("summary")};
    return order;
}

QStringList decodeDetailSectionOrder(const std::optional<QString> &text)
{
    const QStringList &fallback = defaultDetailSectionOrder();
    if (!text || text->isEmpty())
        return fallback;
    const std::optional<OrderedJson> parsed = JsonText::parse(*text);
    if (!parsed)
        return fallback;
    const OrderedJson *list = &*parsed;
    if (parsed->is_object()) {
        list = JsonText::member(*parsed, "order");
        if (!list)
            return fallback;
    }
    // The right length, known keys and no repeats together make the list a permutation. For
    // example, evidence, evidence, partners, summary has four entries but fails at the second one.
    if (!list->is_array() || list->size() != size_t(fallback.size()))
        return fallback;
    QStringList order;
    for (const OrderedJson &element : *list) {
        if (!element.is_string())
            return fallback;
        const QString key = QString::fromStdString(element.get<std::string>());
        if (!fallback.contains(key) || order.contains(key))
            return fallback;
        order.append(key);
    }
    return order;
}

QString encodeDetailSectionOrder(const QStringList &order)
{
    OrderedJson keys = OrderedJson::array();
    for (const QString &key : order)
        keys.push_back(JsonText::string(key));
    OrderedJson document = OrderedJson::object();
    document["v"] = 1;
    document["order"] = std::move(keys);
    return JsonText::dump(document);
}

std::optional<QStringList> reorderedSections(const QStringList &order, int from, int to)
{
    // Also turns away an empty list, for which the clamp below would get an upper bound of -1.
    if (from < 0 || from >= order.size())
        return std::nullopt;
    to = std::clamp(to, 0, int(order.size()) - 1);
    if (to == from)
        return std::nullopt;
    QStringList moved = order;
    // Both positions are indexes in the full list: moving 0 to 2 in evidence, checklist, partners,
    // summary gives checklist, partners, evidence, summary.
    moved.move(from, to);
    return moved;
}

QPointF sectionDragTipPosition(QPointF entry, QSizeF screen)
{
    // On a screen 400 wide, a pointer at x 380 gives 392, which is held at 290. The inner max
    // keeps the upper bound from going below zero on a screen narrower than the margin, as
    // std::clamp requires.
    const qreal left = std::clamp(entry.x() + 12, 0.0, std::max(0.0, screen.width() - 110));
    const qreal top = std::clamp(entry.y() - 34, 0.0, std::max(0.0, screen.height() - 40));
    return {left, top};
}

DetailSectionOrderNotifier::DetailSectionOrderNotifier(AppDatabase &db, QObject *parent)
    : ProviderNotifier(parent), m_db(db), m_order(defaultDetailSectionOrder())
{
}

DetailSectionOrderNotifier &DetailSectionOrderNotifier::of(ProviderContainer &providers)
{
    return providers.pageStates().detailSectionOrder.orMake(
        [&] { return new DetailSectionOrderNotifier(providers.foundation().dbProvider(), &providers); });
}

void DetailSectionOrderNotifier::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before the read, so that views opening together read once.
    m_loaded = true;
    // A failed read leaves the default order showing and is not retried, because the loaded flag
    // stays set.
    readSettingRow(m_db, QString::fromLatin1(kDetailSectionOrderSettingKey))
        .then(this,
              [this](const std::optional<QString> &text) {
                  // An order applied while the row was being read is newer than the row.
                  if (m_applied)
                      return;
                  const QStringList order = decodeDetailSectionOrder(text);
                  if (order != m_order) {
                      m_order = order;
                      emit changed();
                  }
              })
        .onFailed(this, [] {});
}

void DetailSectionOrderNotifier::applyOrder(const QStringList &order)
{
    // Set even when the order equals the one shown, so a read still under way cannot replace the
    // choice.
    m_applied = true;
    // The round trip applies the decoder's checks: a list of three keys, for instance, becomes the
    // default order before it is shown or stored.
    const QStringList cleaned = decodeDetailSectionOrder(encodeDetailSectionOrder(order));
    if (cleaned != m_order) {
        m_order = cleaned;
        emit changed();
    }
    // Written even when nothing changed on screen, since the stored row may hold a different order
    // that has not been read yet.
    writeSettingRow(m_db, QString::fromLatin1(kDetailSectionOrderSettingKey), encodeDetailSectionOrder(cleaned))
        .onFailed(this, [] {});
}
