#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "providers/provider_family.h"
#include "providers/provider_value.h"

#include <QMetaObject>
#include <QString>

#include <vector>

class CabinetProviders;
class FmViewState;

// The files that the desktop file list shows: the selected folder's files (the root's include
// those without a known folder; none while they load), those whose name holds the search text,
// those carrying the tag filter exactly, in the chosen order. Follows the folder's stream and
// the view state (FmViewState); computed on the first read after a change, once per change.
class LEDRA_APP_EXPORT FmVisibleFiles final : public ProviderNotifier
{
public:
    FmVisibleFiles(CabinetProviders &cabinet, FmViewState &view, QObject *parent = nullptr);

    const std::vector<Attachment> &value();

private:
    void followFolder();

    CabinetProviders &m_cabinet;
    FmViewState &m_view;
    // The selected folder's files, held while it is selected.
    ProviderLease<StreamProvider<std::vector<Attachment>>> m_folder;
    QMetaObject::Connection m_folderFiles;
    std::vector<Attachment> m_value;
    bool m_dirty = true;
};

// The files whose tag list holds exactly the tag; all files when the tag is empty.
LEDRA_APP_EXPORT std::vector<Attachment> filterFilesByTag(const std::vector<Attachment> &files, const QString &tag);
