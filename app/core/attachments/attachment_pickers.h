#pragma once

#include "core/platform/clock.h"
#include "core/platform/file_open_picker.h"
#include "core/platform/image_picker.h"

#include <QDateTime>
#include <QFuture>
#include <QString>

#include <optional>

// Bringing a file in from the user: a camera photo or a chosen file for a new attachment,
// and the avatar photo. Cancelling gives nothing; failures of the camera, the dialog or
// reading the file fail the future with a DeviceError.

// The camera photo asked for by both pickers: at most 1600 pixels wide, JPEG quality 80.
CameraRequest attachmentCameraRequest();

// The name of a camera photo taken at the given local time: "拍照_" + month + day + "_" +
// hour + minute + ".jpg", each part two digits (24-hour clock, no seconds).
QString cameraPhotoName(const QDateTime &at);

// The name of a file chosen in the open-file dialog, screened as dropped files are: made a safe
// name (externalFileName: control and direction marks gone, so "\u202Egnp.exe" reads
// "gnp.exe"), and refused with a DeviceError when externalFileAllowed refuses it (programs,
// installers, names that begin with ".").
QString screenedPickedName(const QString &name);

// Source "camera": a camera photo named by cameraPhotoName at the time the camera returned.
// Any other source ("gallery", "file", ...): one file of any type from the open-file
// dialog, under its screened name (screenedPickedName).
QFuture<std::optional<PickedFile>> pickAttachmentFile(const QString &source, ImagePicker &camera, FileOpenPicker &files,
                                                      const Clock &clock);

// Source "camera": a camera photo; any other source: one image from the open-file dialog.
// Gives the avatar text of encodeAvatarBase64, or nothing (cancelled, or no image).
QFuture<std::optional<QString>> pickAvatarImage(const QString &source, ImagePicker &camera, FileOpenPicker &files);

// The primary button of the outdoor photo section of a task: the source handed to the
// attachment picker, the button's label and icon, and whether a separate gallery button is
// shown beside it.
struct OutdoorPhotoEntry
{
    QString source;
    QString label;
    QString icon;
    bool showGalleryButton = false;
};

// Source "gallery", label "添加现场照片", the add-photo icon, no gallery button.
OutdoorPhotoEntry outdoorPhotoPrimaryEntry();

// True when the trimmed category contains "外出".
bool isOutdoorCategory(const QString &category);
