#pragma once

#include "app_export.h"

#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class DetailSectionOrderNotifier;
class ProviderContainer;

// The section list of the task detail: the four reorderable sections in the run's shared
// order, which card each key shows, and reordering by drag. Made in QML, it attaches to the
// engine's container and loads the stored order (once per run).
//
// A section card is a QML file of cards/ that takes `taskId`, `elevated`, `stageId` (empty
// in single-stage mode) and `dragSlot` (the list's slot around it, which its title row hands
// to TaskDetailSectionCard so that the title row drags the card). cardFile() names the file of
// each key relative to this folder, where TaskDetailSectionList.qml loads it; a key whose card
// is not built yet shows TaskDetailPendingSection.qml, its title row alone.
class LEDRA_APP_EXPORT TaskDetailSectionsState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QStringList order READ order NOTIFY orderChanged)

public:
    explicit TaskDetailSectionsState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QStringList order() const;

    // The card file of a section key, relative to this folder.
    Q_INVOKABLE static QString cardFile(const QString &key);
    // "备注与附件", "子任务", "通知清单", "工作小结"; empty for another key.
    Q_INVOKABLE static QString title(const QString &key);
    // Where a dragged card lands: the number of the other cards whose centre lies above y.
    // centres: the centre of every card in list order, taken when the drag started.
    Q_INVOKABLE static int dropIndex(const QVariantList &centres, int dragged, qreal y);
    // Moves the card at `from` to `to` and stores the order; nothing for an index outside the
    // list or no move.
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE static QPointF tipPosition(qreal x, qreal y, qreal screenWidth, qreal screenHeight);

signals:
    void orderChanged();

private:
    QPointer<DetailSectionOrderNotifier> m_order;
};
