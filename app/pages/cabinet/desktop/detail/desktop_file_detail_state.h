#pragma once

#include "app_export.h"
#include "providers/provider_container.h"
#include "core/db/attachments_table.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ProviderContainer;

// The right pane of the desktop file manager: the properties of the selected folder while no
// file is selected (or the selected one is gone), else the selected file's header and its four
// tabs (信息, 索引, 摘要, 历史). Every value comes from the container's providers and rows, so a
// change made anywhere shows at once; a newly selected file opens on "信息".
class LEDRA_APP_EXPORT DesktopFileDetailState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool showsFile READ showsFile NOTIFY changed)
    // The folder card.
    Q_PROPERTY(QString folderName READ folderName NOTIFY changed)
    Q_PROPERTY(bool folderRed READ folderRed NOTIFY changed)
    // {key, value, tone ("" or "danger")}.
    Q_PROPERTY(QVariantList folderRows READ folderRows NOTIFY changed)
    // The file.
    Q_PROPERTY(double fileId READ fileId NOTIFY changed)
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)
    Q_PROPERTY(QString typeLabel READ typeLabel NOTIFY changed)
    Q_PROPERTY(QColor typeColor READ typeColor NOTIFY changed)
    // "Word 文档 · 12 KB · 打开 3 次".
    Q_PROPERTY(QString summaryLine READ summaryLine NOTIFY changed)
    Q_PROPERTY(bool star READ star NOTIFY changed)
    Q_PROPERTY(bool red READ red NOTIFY changed)
    Q_PROPERTY(bool hasDue READ hasDue NOTIFY changed)
    Q_PROPERTY(bool done READ done NOTIFY changed)
    // A recording kept here: the header's open button plays it ("播放") instead of "打开".
    Q_PROPERTY(bool recording READ recording NOTIFY changed)
    Q_PROPERTY(QVariantList infoRows READ infoRows NOTIFY changed)
    // {title, detail, live}.
    Q_PROPERTY(QVariantList historyRows READ historyRows NOTIFY changed)
    // {name, label}, and the current tab's name.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY changed)

public:
    explicit DesktopFileDetailState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    bool showsFile() const { return m_file.has_value(); }
    QString folderName() const;
    bool folderRed() const;
    QVariantList folderRows() const;
    double fileId() const { return m_file ? double(m_file->id()) : -1; }
    QString fileName() const { return m_file ? m_file->name() : QString(); }
    QString typeLabel() const;
    QColor typeColor() const;
    QString summaryLine() const;
    bool star() const { return m_file && m_file->starFlag(); }
    bool red() const { return m_file && m_file->redFlag(); }
    bool hasDue() const { return m_file && m_file->dueDate().has_value(); }
    bool done() const { return m_file && m_file->doneFlag(); }
    bool recording() const;
    QVariantList infoRows() const;
    QVariantList historyRows() const;
    QVariantList tabs() const;
    QString tab() const;
    void setTab(const QString &name);

signals:
    void changed();

private:
    void refresh();

    QPointer<ProviderContainer> m_providers;
    // The selected folder's files (for its card's count), held while it is selected.
    StreamLease<std::vector<Attachment>> m_folderFiles;
    QString m_folderFilesOf;
    QMetaObject::Connection m_folderFilesLink;
    std::optional<Attachment> m_file;
    std::optional<qint64> m_shownSelection;
    QString m_sizeText;
};
