#pragma once

#include "app_export.h"
#include "providers/provider_value.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class AppDatabase;
class ProviderContainer;

// The order of the four reorderable sections of the task detail ("evidence", "checklist",
// "partners", "summary"), kept on this device in the settings row below as
// {"v":1,"order":[...]}. The sync engine never sends it: it is not one of its documents.

inline constexpr char kDetailSectionOrderSettingKey[] = "sync_kv_detail_section_order";

// "evidence", "checklist", "partners", "summary".
LEDRA_APP_EXPORT const QStringList &defaultDetailSectionOrder();
// The order in the stored text: an object's "order" member or a bare array, of exactly the
// four keys, each once. Anything else (nothing, malformed JSON, another length, a text that
// is not a key, a repeated key) gives the default order.
LEDRA_APP_EXPORT QStringList decodeDetailSectionOrder(const std::optional<QString> &text);
// {"v":1,"order":[...]}.
LEDRA_APP_EXPORT QString encodeDetailSectionOrder(const QStringList &order);
// The order with the key at `from` moved to `to` (clamped to the list); nothing when `from`
// lies outside the list or the two are equal.
LEDRA_APP_EXPORT std::optional<QStringList> reorderedSections(const QStringList &order, int from, int to);
// The top-left corner of the "拖拽排序" tip for a pointer that entered at `entry` on a screen
// of that size: 12 right of and 34 above the pointer, kept 110 from the right edge and 40
// from the bottom edge, never beyond the top-left corner.
LEDRA_APP_EXPORT QPointF sectionDragTipPosition(QPointF entry, QSizeF screen);

// The section order of the run, shared by every detail view (the page and the desktop pane,
// each stage's list). Made on first use as a child of the provider container and living as
// long as it does (see of()).
class LEDRA_APP_EXPORT DetailSectionOrderNotifier : public ProviderNotifier
{
    Q_OBJECT

public:
    explicit DetailSectionOrderNotifier(AppDatabase &db, QObject *parent = nullptr);

    static DetailSectionOrderNotifier &of(ProviderContainer &providers);

    const QStringList &order() const { return m_order; }
    // Reads the stored order once per run; later calls do nothing. Stored rows that change
    // afterwards by any other way than applyOrder are not picked up.
    void ensureLoaded();
    // Shows the order at once (cleaned as the reader would) and stores it. A failed write
    // keeps the order shown for this run.
    void applyOrder(const QStringList &order);

private:
    AppDatabase &m_db;
    QStringList m_order;
    bool m_loaded = false;
    bool m_applied = false;
};
