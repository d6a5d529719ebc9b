#pragma once

#include "core/devices/external_dropped_file.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

class PlatformChannels;

enum class ExternalInputEventKind {
    dropHover,   // a drag of files entered or left the window
    dropFiles,   // files were dropped and read
    pasteFiles,  // files were pasted (from the clipboard) and read
};

struct ExternalInputEvent
{
    ExternalInputEventKind kind = ExternalInputEventKind::dropHover;
    bool hovering = false;             // dropHover: true while a drag is over the window
    QList<ExternalDroppedFile> files;  // dropFiles: the files read, in drop order
    // dropFiles, pasteFiles: the paths that could not be taken at all (folders, missing or
    // unreadable files, links that lead nowhere or to no regular file, pipes, sockets).
    int unreadable = 0;
};

// A screen that takes dropped files while it is shown.
class ExternalInputListener
{
public:
    virtual ~ExternalInputListener() = default;
    virtual void onExternalInput(const ExternalInputEvent &event) = 0;
    // Whether the text field that has the focus is one of this screen's own places for pasted
    // files (the checklist's add field and the row being edited of a task detail). A paste key
    // in any other text field pastes text and never files.
    virtual bool takesPastedFilesInFocusedField() const { return false; }
};

// True only when the arguments are a map whose "enter" is the boolean true.
bool parseDropHover(const QVariant &arguments);
// The texts of the arguments' "paths" list, in order; empty when the arguments are not a
// map or "paths" is not a list.
QStringList parseDropPaths(const QVariant &arguments);

// What reading dropped or pasted paths gave.
struct DroppedFiles
{
    QList<ExternalDroppedFile> files;
    int unreadable = 0;
};

// Reads dropped paths in order, each on its own (a failure skips that path only). A link is
// followed to its end. What lies in /proc, /sys or /dev, or is a link into them, is listed
// unread as a system file (see ExternalDroppedFile::inSystemTree). Counted as unreadable:
// anything else that is not a regular file (folders; missing paths; links that lead nowhere
// or not to a regular file; pipes, sockets), a path without a name (see externalFileName)
// and a file that fails to read. The name of the file a link leads to must pass as well. A
// file whose name is refused (a name that begins with "." included) or whose size is over
// the limit is listed unread (see ExternalDroppedFile); the others are read whole. Blocking:
// runs on a worker thread.
DroppedFiles readDroppedFiles(const QStringList &paths);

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
    // top listener as pasteFiles; nothing when no file was read and none was unreadable.
    void deliverPaste(const QList<ExternalDroppedFile> &files, int unreadable = 0) const;

signals:
    // Files were dropped while no screen listens: they are not read.
    void unclaimedDrop();

private:
    QFuture<QVariant> handleCall(const QString &method, const QVariant &arguments);
    void deliver(const ExternalInputEvent &event) const;

    PlatformChannels &m_channels;
    QList<ExternalInputListener *> m_listeners;
    bool m_handlerInstalled = false;
};
