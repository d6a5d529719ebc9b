#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppToast;
class ProviderContainer;

// The attachment preview page: one attachment, as an image that zooms (double tap at a point,
// wheel, up to 8 times) and turns by quarter turns, or, for other files, where the file lives:
// a recording kept here offers the recording player, another file kept here the desktop's
// default program for its type. The cloud copy of an uploaded file is fetched inside the
// program (the sign-in token goes in the request's header, never in an address) into the
// temporary folder and opened from there with the system's handler; a picture that is only in
// the cloud shows through the remote picture provider ("image://remote/<id>", fetched with the
// header into the bounded picture cache). Deleting removes the row (with its deletion recorded for sync), the stage binding and
// the file at once, then asks the page to close.
class LEDRA_APP_EXPORT AttachmentPreviewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double attachmentId READ attachmentIdValue WRITE setAttachmentIdValue NOTIFY attachmentIdChanged)
    Q_PROPERTY(AppToast *toast READ toast WRITE setToast NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool showsImage READ showsImage NOTIFY changed)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(bool canOpenCloudCopy READ canOpenCloudCopy NOTIFY changed)
    // A recording kept on this device: the page offers the recording player for `path`.
    Q_PROPERTY(bool recording READ recording NOTIFY changed)
    Q_PROPERTY(QString path READ path NOTIFY changed)
    // Another file kept here that the desktop's default program may open.
    Q_PROPERTY(bool canOpenWithSystem READ canOpenWithSystem NOTIFY changed)
    Q_PROPERTY(bool fetching READ fetching NOTIFY changed)
    Q_PROPERTY(int quarterTurns READ quarterTurns NOTIFY viewChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY viewChanged)
    Q_PROPERTY(qreal offsetX READ offsetX NOTIFY viewChanged)
    Q_PROPERTY(qreal offsetY READ offsetY NOTIFY viewChanged)

public:
    static constexpr qreal kMaxScale = 8;
    static constexpr qreal kDoubleTapScale = 2.5;

    explicit AttachmentPreviewState(QObject *parent = nullptr);
    ~AttachmentPreviewState() override;

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    double attachmentIdValue() const { return double(m_id); }
    void setAttachmentIdValue(double id);
    AppToast *toast() const;
    void setToast(AppToast *toast);
    bool loaded() const { return m_row.has_value(); }
    QString name() const;
    bool showsImage() const { return !imageUrl().isEmpty(); }
    QUrl imageUrl() const;
    QString note() const;
    bool canOpenCloudCopy() const;
    bool recording() const;
    QString path() const { return m_row ? m_row->path() : QString(); }
    bool canOpenWithSystem() const;
    bool fetching() const { return m_fetching; }
    int quarterTurns() const { return m_quarterTurns; }
    qreal scale() const { return m_scale; }
    qreal offsetX() const { return m_offsetX; }
    qreal offsetY() const { return m_offsetY; }

    // A quarter turn on; the zoom goes back to fit.
    Q_INVOKABLE void rotate();
    // Zoomed (above 1.01): back to fit; else 2.5 times with the tapped point kept in place.
    Q_INVOKABLE void doubleTap(qreal viewX, qreal viewY);
    // Zooms by the factor around the point, within 1..8.
    Q_INVOKABLE void zoomBy(qreal factor, qreal viewX, qreal viewY);
    Q_INVOKABLE void panBy(qreal dx, qreal dy);
    Q_INVOKABLE void resetZoom();
    // Deletes at once, then closed().
    Q_INVOKABLE void remove();
    // "在浏览器打开云端副本": fetches the copy and opens the local file.
    Q_INVOKABLE void openCloudCopy();
    // "用默认程序打开": hands the local file to its program; says why when it could not.
    Q_INVOKABLE void openWithSystem();

signals:
    void attachmentIdChanged();
    void changed();
    void viewChanged();
    void closed();

private:
    void load();
    // The local file a cloud copy is kept in.
    QString cloudCopyPath() const;

    QPointer<ProviderContainer> m_providers;
    QPointer<AppToast> m_toast;
    qint64 m_id = 0;
    std::optional<Attachment> m_row;
    bool m_fetching = false;
    int m_quarterTurns = 0;
    qreal m_scale = 1;
    qreal m_offsetX = 0;
    qreal m_offsetY = 0;
};
