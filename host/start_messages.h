#pragma once

#include "launch_request.h"

#include <QLocalSocket>
#include <QString>

#include <optional>

// What a start of the program says about its request when it hands it over or cannot,
// ready to show (Chinese). `home` is the data folder.

// The data folder is held by a window that this start cannot reach.
QString holderUnreachableText(const QString &home, const LaunchRequest &request);
// The data folder is held by another user's window.
QString otherUsersWindowText(const QString &home, const LaunchRequest &request);
// The lock file cannot be made in the data folder's support folder, for the cause given.
QString lockRefusedText(const QString &home, const QString &cause, const LaunchRequest &request);

// Why a connection to the running window ended before its answer, in words ("它…": the
// window is named by the sentence around it).
QString connectionTrouble(QLocalSocket::LocalSocketError error);
// A request that did not all go over: `sent` files went over and were answered; the rest
// did not reach the window, or, with `mayArrive`, were sent but not answered in time (the
// window may still take them).
QString notHandedOverText(const LaunchRequest &request, qsizetype sent, const QString &trouble, bool mayArrive);

// The line a later start prints after handing its request over.
QString handOverSummary(const LaunchRequest &request, const std::optional<LaunchReceipt> &receipt);
