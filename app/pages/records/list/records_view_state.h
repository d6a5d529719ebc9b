#pragma once

#include "app_export.h"
#include "design_system/timeline_group_model.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ProviderContainer;

// The records tab's tasks body: the record category chips with their task counts, the
// selected category, and the timeline of that category's tasks. The choices live in the
// container (recordsCategoryProvider); the rows come from recordsTimelineGroupsProvider.
// On attaching it loads the stored custom field values once into the field cache, so that
// the rows end in their first field. Changes of the inputs are gathered and looked at once
// per turn of the event loop.
class LEDRA_APP_EXPORT RecordsViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(TimelineGroupModel *groups READ groups CONSTANT)
    // One chip per record category: {label, count}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    // The selected index clamped into the chips.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(QString category READ category NOTIFY changed)
    // The selected category has no task.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY changed)

public:
    explicit RecordsViewState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    TimelineGroupModel *groups() { return &m_groups; }
    QVariantList chips() const { return m_chips; }
    int selectedIndex() const { return m_selectedIndex; }
    QString category() const { return m_category; }
    bool empty() const { return m_groups.count() == 0; }
    // "会议 · 暂无记录".
    QString emptyTitle() const;
    // "点右上「＋新建」登记第一条会议记录".
    QString emptyHint() const;

    Q_INVOKABLE void selectCategory(int index);
    // Opens the task's detail page ("/task-detail").
    Q_INVOKABLE void openTask(qint64 id);

signals:
    // Emitted after the inputs changed, at most once per turn of the event loop.
    void changed();

private:
    void scheduleReload();
    void reload();

    ProviderContainer *m_providers = nullptr;
    TimelineGroupModel m_groups;
    QVariantList m_chips;
    int m_selectedIndex = 0;
    QString m_category;
    bool m_reloadPending = false;
    std::optional<quint64> m_groupsRevision;
};
