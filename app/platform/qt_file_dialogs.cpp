#include "platform/qt_file_dialogs.h"

#include "core/documents/doc_text_extract.h"
#include "core/platform/ready_future.h"
#include "platform/file_type_filters.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStandardPaths>
#include <QTreeView>
#include <QWindow>

namespace {

// Qt names a folder's type with a text that its Chinese catalogue lacks; files keep the
// shared MIME database's description, which Qt reads in the program's language.
class ChineseFileTypes final : public QFileIconProvider
{
public:
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir() && !info.isRoot())
            return QStringLiteral("文件夹");
        return QFileIconProvider::type(info);
    }
};

// The list's size and date columns in the program's locale (Chinese) instead of the
// system's, which Qt's file model uses.
class LocaleFileColumns final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
        case 1:
            return files->isDir(source) ? QString() : locale.formattedDataSize(files->size(source));
        case 3:
            return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// Lives as long as the program: Qt's dialog does not own its icon provider, and its model's
// background thread may still read it while a closed dialog goes away.
ChineseFileTypes &chineseFileTypes()
{
    static ChineseFileTypes types;
    return types;
}

}  // namespace

QString QtFileDialogs::openStartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QWindow *QtFileDialogs::ownerWindow()
{
    if (QWindow *focused = QGuiApplication::focusWindow())
        return focused;
    const QList<QWindow *> windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->isVisible() && window->type() != Qt::ToolTip && window->type() != Qt::Popup)
            return window;
    }
    return nullptr;
}

bool QtFileDialogs::desktopChooserCanBelong()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool QtFileDialogs::desktopPortalAnswers(int waitMs)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true;
    // A question that the portal itself answers (its file chooser's version). Qt's portal
    // dialog asks its own without a time of its own, so a portal that hangs holds it for the
    // bus's 25 s while the window ignores input, and the fallback chooser that comes then drops
    // what is picked in it; a portal that does not answer this one gets no question at all.
    QDBusMessage question = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    question << QStringLiteral("org.freedesktop.portal.FileChooser") << QStringLiteral("version");
    question.setAutoStartService(false);
    QDBusPendingCallWatcher answer(bus.asyncCall(question, waitMs));
    if (!answer.isFinished()) {
        QEventLoop waiting;
        QObject::connect(&answer, &QDBusPendingCallWatcher::finished, &waiting, &QEventLoop::quit);
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QDBusError::ErrorType error = answer.error().type();
    return error != QDBusError::NoReply && error != QDBusError::Timeout && error != QDBusError::TimedOut;
}

void QtFileDialogs::belongTo(QFileDialog &dialog, QWindow *owner)
{
    // A dialog without a parent widget finds its transient parent through its own window
    // handle: the in-process dialogs (Qt's and GTK's) are made transient for that window, and
    // the portal is handed its id as the chooser's parent.
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!owner)
        return;
    dialog.winId();
    if (QWindow *handle = dialog.windowHandle(); handle && handle != owner)
        handle->setTransientParent(owner);
}

void QtFileDialogs::prepare(QFileDialog &dialog)
{
    // Before the dialog makes its window: the choice of dialog is made with it.
    if (!desktopChooserCanBelong() || !desktopPortalAnswers())
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    belongTo(dialog, ownerWindow());
    // Both calls change only Qt's own dialog; with the desktop's dialog it has no list of its own.
    dialog.setIconProvider(&chineseFileTypes());
    if (!dialog.proxyModel())
        dialog.setProxyModel(new LocaleFileColumns(&dialog));
    // The size, type and date columns as wide as what they show; the name takes the rest.
    // Qt's own dialog has no accessor for its detail list: the name is the one its form gives
    // the list, and a lookup by name is the only way in.
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

QString QtFileDialogs::chooseOpenPath(const QString &title, const QStringList &filters)
{
    QFileDialog dialog(nullptr, title, openStartFolder());
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepare(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QFuture<std::optional<PickedFile>> QtFileOpenPicker::pickFile(PickKind kind)
{
    // The dialog is modal on the window's thread; the file is read on a worker.
    const bool images = kind == PickKind::images;
    const QStringList filters = images                        ? FileTypeFilters::images()
                                : kind == PickKind::documents ? FileTypeFilters::documents()
                                                              : FileTypeFilters::attachments();
    const QString path =
        QtFileDialogs::chooseOpenPath(images ? QStringLiteral("选择图片") : QStringLiteral("选择文件"), filters);
    if (path.isEmpty())
        return readyFuture(std::optional<PickedFile>());
    const qint64 maxBytes = kind == PickKind::documents ? DocTextLimits::maxFileBytes : -1;
    return readChosenFileInBackground(path, maxBytes).then([](PickedFile file) {
        return std::optional<PickedFile>(std::move(file));
    });
}

QFuture<std::optional<QString>> QtFileSaveDialog::chooseSavePath(const QString &title, const QString &suggestedName)
{
    return settledFuture([&title, &suggestedName]() -> std::optional<QString> {
        QFileDialog dialog(nullptr, title, startPath(suggestedName));
        dialog.setNameFilters(FileTypeFilters::forSaving(suggestedName));
        dialog.setDefaultSuffix(FileTypeFilters::defaultSuffix(suggestedName));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        QtFileDialogs::prepare(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QString path = dialog.selectedFiles().value(0);
        if (path.isEmpty())
            return std::nullopt;
        return path;
    });
}

QString QtFileSaveDialog::startPath(const QString &suggestedName)
{
    const QString documents = QtFileDialogs::openStartFolder();
    return documents.isEmpty() ? suggestedName : QDir(documents).filePath(suggestedName);
}
