#pragma once

#include "core/update/update_manifest.h"

#include <QObject>

#include <optional>

enum class PredownloadPhase { idle, downloading, ready, failed };

// An update package being fetched ahead of installing it. The Windows installer is fetched
// by the browser, so this stays idle; the desktop shell's update button reads it.
struct PredownloadState
{
    PredownloadPhase phase = PredownloadPhase::idle;
    std::optional<UpdateManifest> manifest;
    qint64 receivedBytes = 0;
    std::optional<qint64> totalBytes;

    // receivedBytes / totalBytes kept within 0..1; nothing without a total above 0.
    std::optional<double> progress() const
    {
        if (!totalBytes || *totalBytes <= 0)
            return std::nullopt;
        return qBound(0.0, double(receivedBytes) / double(*totalBytes), 1.0);
    }
};

// Holds the pre-download state; nothing in this program changes it.
class PredownloadController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool idle READ idle CONSTANT)
public:
    using QObject::QObject;

    const PredownloadState &state() const { return m_state; }
    bool idle() const { return m_state.phase == PredownloadPhase::idle; }

private:
    PredownloadState m_state;
};
