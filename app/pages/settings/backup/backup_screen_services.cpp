#include "pages/settings/backup/backup_screen_services.h"

#include "core/platform/clipboard.h"
#include "design_system/window_sheet.h"
#include "core/platform/ready_future.h"
#include "platform/file_type_filters.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_share_sheet.h"

#include <QQmlEngine>
#include <QQuickItem>

namespace {

// The program's open-file dialog (modal), for one backup archive (any file can still be chosen).
class QtBackupPathChooser final : public BackupPathChooser
{
public:
    QFuture<std::optional<QString>> chooseOpenPath(const QString &title) override
    {
        return settledFuture([&title]() -> std::optional<QString> {
            const QString path = QtFileDialogs::chooseOpenPath(title, FileTypeFilters::backups());
            if (path.isEmpty())
                return std::nullopt;
            return path;
        });
    }
};

}  // namespace

BackupScreens::BackupScreens(QObject *parent)
    : QObject(parent), m_chooser(std::make_unique<QtBackupPathChooser>()),
      m_saveDialog(std::make_unique<QtFileSaveDialog>()), m_clipboard(std::make_unique<QtClipboard>()),
      m_services(std::make_unique<BackupScreenServices>(*m_chooser, *m_saveDialog, *m_clipboard))
{
}

BackupScreens::~BackupScreens() = default;

BackupScreens *BackupScreens::create(QQmlEngine *, QJSEngine *)
{
    return new BackupScreens();
}

QQuickItem *BackupScreens::showImportDialog(QQuickItem *from)
{
    QQuickItem *dialog =
        showOnWindow(qmlEngine(from), from, QStringLiteral("pages/settings/backup/BackupImportDialog.qml"),
                     {{QStringLiteral("opener"), QVariant::fromValue(from)}});
    // The dialog closes itself with destroy().
    if (dialog)
        QQmlEngine::setObjectOwnership(dialog, QQmlEngine::JavaScriptOwnership);
    return dialog;
}
