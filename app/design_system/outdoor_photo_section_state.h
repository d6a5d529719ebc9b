#pragma once

#include "app_export.h"
#include "core/attachments/attachment_pickers.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the site-photo button shows: the primary entry of this build (its source, label and
// icon) and whether the small gallery button goes beside it, which needs both the entry to
// offer one and the section to allow it.
class LEDRA_APP_EXPORT OutdoorPhotoSectionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool galleryAllowed READ galleryAllowed WRITE setGalleryAllowed NOTIFY changed)
    Q_PROPERTY(QString source READ source NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(bool showsGallery READ showsGallery NOTIFY changed)

public:
    explicit OutdoorPhotoSectionState(QObject *parent = nullptr) : QObject(parent), m_entry(outdoorPhotoPrimaryEntry())
    {
    }

    bool galleryAllowed() const { return m_galleryAllowed; }
    void setGalleryAllowed(bool allowed)
    {
        if (allowed == m_galleryAllowed)
            return;
        m_galleryAllowed = allowed;
        emit changed();
    }
    QString source() const { return m_entry.source; }
    QString label() const { return m_entry.label; }
    QString icon() const { return m_entry.icon; }
    bool showsGallery() const { return m_galleryAllowed && m_entry.showGalleryButton; }

    // For tests of other entries.
    void setEntry(const OutdoorPhotoEntry &entry)
    {
        m_entry = entry;
        emit changed();
    }

signals:
    void changed();

private:
    OutdoorPhotoEntry m_entry;
    bool m_galleryAllowed = false;
};
