#pragma once

#include "core/devices/external_dropped_file.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

class PlatformChannels;

enum class ExternalInputEventKind {
    dropHover,  // a drag of files entered or left the window
    dropFiles,  // files were dropped and read
    pasteFiles, // files were pasted (from the clipboard) and read
};

struct ExternalInputEvent
{
    ExternalInputEventKind kind = ExternalInputEventKind::dropHover;
    bool hovering = false;             // dropHover: true while a drag is over the window
    QList<ExternalDroppedFile> files;  // dropFiles: the files read, in drop order
};

// A screen that takes dropped files while it is shown.
class ExternalInputListener
{
public:
    virtual ~ExternalInputListener() = default;
    virtual void onExternalInput(const ExternalInputEvent &event) = 0;
};

// True only when the arguments are a map whose "enter" is the boolean true.
bool parseDropHover(const QVariant &arguments);
// The texts of the arguments' "paths" list, in order; empty when the arguments are not a
// map or "paths" is not a list.
QStringList parseDropPaths(const QVariant &arguments);

// Reads dropped paths in order, each on its own (a failure skips that path only). Skipped:
// anything but a regular file (folders, with links followed; missing paths; devices), and a
// path whose name (see externalFileName) is empty or begins with ".". A file whose name is
// refused or whose size is over the limit is listed unread (see ExternalDroppedFile); the
// others are read whole. Blocking: runs on a worker thread.
QList<ExternalDroppedFile> readDroppedFiles(const QStringList &paths);

// Drag-and-drop of files on the window, reported by the native side over
// "ledra/external_input" ("onDropHover" with {"enter": bool}, "onDrop" with {"paths":
// [text]}; every call is answered with nothing). The screens that take drops (the task edit
// sheet, the task detail page) push themselves on a stack of listeners while they are
// shown; only the top one receives events, and it is looked up anew for every event.
// One instance for the whole application.
class ExternalInput : public QObject
{
    Q_OBJECT

public:
    explicit ExternalInput(PlatformChannels &channels, QObject *parent = nullptr);

    // Pushes the listener (the same one may be pushed twice). The first activation installs
    // the channel's handler, which then stays. Always true.
    bool externalInputActivate(ExternalInputListener *listener);
    // Removes the listener's first entry (nothing when absent); without a listener, the top
    // entry. A listener is deactivated before it is destroyed.
    void externalInputDeactivate(ExternalInputListener *listener = nullptr);

    // The top of the stack, or null.
    ExternalInputListener *currentListener() const;

    // Files pasted into the window (read from the clipboard by the window): delivered to the
    // top listener as pasteFiles; nothing for an empty list.
    void deliverPaste(const QList<ExternalDroppedFile> &files) const;

private:
    QFuture<QVariant> handleCall(const QString &method, const QVariant &arguments);
    void deliver(const ExternalInputEvent &event) const;

    PlatformChannels &m_channels;
    QList<ExternalInputListener *> m_listeners;
    bool m_handlerInstalled = false;
};
