#pragma once

#include "core/platform/clipboard.h"
#include "core/platform/device_error.h"
#include "core/platform/file_open_picker.h"
#include "core/platform/file_save_dialog.h"
#include "core/platform/image_picker.h"
#include "core/platform/ready_future.h"
#include "core/platform/share_sheet.h"

#include <QList>
#include <QPromise>
#include <QString>

#include <memory>
#include <optional>

// Stand-ins for the platform's dialogs, camera, share sheet and clipboard. Each answers at
// once with what the test set and records what it was asked.

class FakeFileOpenPicker final : public FileOpenPicker
{
public:
    std::optional<PickedFile> next;  // what every pick gives; nothing = the user cancels
    QList<PickKind> asked;

    QFuture<std::optional<PickedFile>> pickFile(PickKind kind) override
    {
        asked.append(kind);
        return readyFuture(next);
    }
};

// A file dialog that stays open until the test answers it, so that the test can change things
// while the clerk is choosing.
class HeldFileOpenPicker final : public FileOpenPicker
{
public:
    QFuture<std::optional<PickedFile>> pickFile(PickKind) override
    {
        m_pending = std::make_shared<QPromise<std::optional<PickedFile>>>();
        m_pending->start();
        return m_pending->future();
    }
    bool open() const { return m_pending && !m_pending->future().isFinished(); }
    void answer(std::optional<PickedFile> file)
    {
        m_pending->addResult(std::move(file));
        m_pending->finish();
    }

private:
    std::shared_ptr<QPromise<std::optional<PickedFile>>> m_pending;
};

class FakeFileSaveDialog final : public FileSaveDialog
{
public:
    std::optional<QString> chosenPath;  // nothing = the user cancels
    QString askedTitle;
    QString askedName;
    int calls = 0;

    QFuture<std::optional<QString>> chooseSavePath(const QString &title, const QString &suggestedName) override
    {
        ++calls;
        askedTitle = title;
        askedName = suggestedName;
        return readyFuture(chosenPath);
    }
};

class FakeImagePicker final : public ImagePicker
{
public:
    std::optional<QByteArray> photo;  // nothing = the user cancels
    bool hasCamera = true;
    QList<CameraRequest> asked;

    QFuture<std::optional<QByteArray>> takePhoto(const CameraRequest &request) override
    {
        asked.append(request);
        if (!hasCamera) {
            return failedFuture<std::optional<QByteArray>>(
                std::make_exception_ptr(DeviceError(QStringLiteral("此设备没有可用的相机"))));
        }
        return readyFuture(photo);
    }
};

class FakeShareSheet final : public ShareSheet
{
public:
    QString sharedText;
    QList<ShareFile> sharedFiles;
    int calls = 0;
    // Where every share goes: a system share sheet, or as on a desktop without one.
    ShareHandOff handOff = ShareHandOff::shareSheet;

    QFuture<ShareHandOff> share(const QString &text, const QList<ShareFile> &files) override
    {
        ++calls;
        sharedText = text;
        sharedFiles = files;
        return readyFuture(handOff);
    }
};

class FakeClipboard final : public Clipboard
{
public:
    QString text;

    void setText(const QString &value) override { text = value; }
    QString readText() const override { return text; }
};
