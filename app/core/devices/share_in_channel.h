#pragma once

#include "core/platform/clock.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class PlatformChannels;

// The application's side of "ledra/share_in", over which the native side hands over files
// that another application shared in: the application calls "takeIncoming" (no arguments)
// and gets the files pending since the last call, a list of maps with "path" and optionally
// "name", "id" and "mime"; and "takeRefused" (no arguments) for the files the native side
// refused since the last call, a list of maps with "name" and "reason" (texts to show). The
// native side calls "onIncoming" when new files or refusals wait. The application answers
// every call with nothing.

// One file offered by the native side, after parsing.
struct ShareInIncoming
{
    QString id;
    QString path;  // a file the application can read
    QString name;  // one safe file-name component
    QString mime;  // may be empty

    friend bool operator==(const ShareInIncoming &, const ShareInIncoming &) = default;
};

// A file that was offered and not taken in, and why: its name and a reason ready to show
// after it ("是空文件").
struct ShareInRefusal
{
    QString name;
    QString reason;

    friend bool operator==(const ShareInRefusal &, const ShareInRefusal &) = default;
};

// A refusal as it travels on the channel, and back: maps with the texts "name" and "reason";
// elements of another form are left out.
QVariantMap shareInRefusalValue(const ShareInRefusal &refusal);
QList<ShareInRefusal> parseShareInRefusals(const QVariant &raw);

// Asks for the refusals of the native side; a missing handler and every failure give none.
QFuture<QList<ShareInRefusal>> takeShareInRefused(PlatformChannels &channels);

// Asks for the pending files: the elements of the answer that are maps, in order. An answer
// that is not a list, a missing native handler and every failure give an empty list.
QFuture<QVariantList> takeShareInIncoming(PlatformChannels &channels);

// Runs the callback (a later call replaces it) whenever the native side calls "onIncoming".
void setShareInIncomingCallback(PlatformChannels &channels, std::function<void()> callback);

// The offered files of an answer. Each element must be a map with a non-empty text "path";
// its name is its "name" when that is a text, else the path's last component, reduced to one
// safe component (see externalFileName), and the entry is dropped when no name is left; its
// id is its non-empty text "id", else "in" + the clock's microseconds + "_" + the number of
// entries accepted before it; its mime is its text "mime", else empty.
QList<ShareInIncoming> parseShareInPayload(const QVariant &raw, const Clock &clock);
