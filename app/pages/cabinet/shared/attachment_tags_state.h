#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppToast;
class ProviderContainer;

// The tag edit dialog of one attachment ("编辑标签"): the cabinet tags as chips, the attachment's
// tags selected in their stored order (tags chosen later follow in the order chosen; a tag
// chosen again moves to the end), a field that adds a new cabinet tag at once, and "保存", which
// writes the selected tags (those that are no cabinet tag too). An unreadable tags text reads as
// no tags, and saving then writes a clean list.
class LEDRA_APP_EXPORT AttachmentTagsState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double attachmentId READ attachmentIdValue WRITE setAttachmentIdValue NOTIFY changed)
    Q_PROPERTY(AppToast *toast READ toast WRITE setToast NOTIFY changed)
    // Every chip: the cabinet tags, then tags added in this dialog.
    Q_PROPERTY(QStringList chips READ chips NOTIFY changed)
    Q_PROPERTY(QStringList selected READ selected NOTIFY changed)

public:
    explicit AttachmentTagsState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    double attachmentIdValue() const { return double(m_id); }
    void setAttachmentIdValue(double id);
    AppToast *toast() const { return m_toast; }
    void setToast(AppToast *toast) { m_toast = toast; }
    QStringList chips() const;
    QStringList selected() const { return m_selected; }

    Q_INVOKABLE bool isSelected(const QString &tag) const { return m_selected.contains(tag); }
    Q_INVOKABLE void toggle(const QString &tag);
    // Enter in "新建标签": the trimmed text becomes a chip, selected, and a cabinet tag at once.
    Q_INVOKABLE void addNew(const QString &text);
    // "保存": writes the selected tags in their order.
    Q_INVOKABLE void save();

signals:
    void changed();
    void saved();

private:
    void load();

    QPointer<ProviderContainer> m_providers;
    QPointer<AppToast> m_toast;
    qint64 m_id = 0;
    bool m_loaded = false;
    QStringList m_selected;
    QStringList m_added;
};
