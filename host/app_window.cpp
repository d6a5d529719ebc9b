/*
 * Loads the application library, lets its entry point build the QML scene, and keeps the window
 * transparent until a frame has been drawn. HostWindow::open reaches afterCreate, which runs
 * startApplication; that leaves the engine and the launch receiver behind, and deliverLaunch
 * refuses files unless both are there. A close, a failed start and destruction go through
 * releaseContent, which can run more than once.
 */
#include "app_window.h"

#include "app_entry.h"
#include "core/platform/native_path.h"

#include <QLibrary>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include <iostream>

namespace {

using EntryPoint = bool (*)(QQmlEngine *, QQuickWindow *, int, const char *const *);
using LaunchReceiver = int (*)(const char *, int, const char *const *);

}  // namespace

AppWindow::AppWindow(AppProject project) : m_project(std::move(project)) {}

// Needed in the body: members, the engine among them, are destroyed before the base class takes
// down the content item.
AppWindow::~AppWindow()
{
    releaseContent();
}

bool AppWindow::afterCreate()
{
    if (!HostWindow::afterCreate())
        return false;
    QString error;
    if (!startApplication(&error)) {
        std::cerr << "Failed to create view controller." << std::endl;
        if (!error.isEmpty())
            std::cerr << qPrintable(error) << std::endl;
        releaseContent();
        return false;
    }
    // A hidden window draws nothing, so the window is shown fully transparent and made
    // opaque once the first frame is on screen: the user never sees an empty window.
    setOpacity(0.0);
    // Queued because the signal can come from the render thread; the lambda then runs on the
    // window's own thread.
    connect(
        this, &QQuickWindow::frameSwapped, this,
        [this] {
            if (m_shown)
                return;
            m_shown = true;
            setOpacity(1.0);
            if (m_onShown)
                m_onShown();
        },
        Qt::QueuedConnection);
    showNormal();
    update();
    return true;
}

bool AppWindow::startApplication(QString *error)
{
    // QLibrary does not unload in its destructor, so the resolved pointers stay valid after this
    // local object is gone.
    QLibrary library(m_project.dataDir + QStringLiteral("/app"));
    auto entry = reinterpret_cast<EntryPoint>(library.resolve(kLedraAppEntrySymbol));
    if (!entry) {
        *error = library.errorString();
        return false;
    }
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->setIncubationController(incubationController());

    // Borrows the strings of m_project and has no closing null, so the count bounds it.
    std::vector<const char *> argv;
    argv.reserve(m_project.arguments.size());
    for (const std::string &argument : m_project.arguments)
        argv.push_back(argument.c_str());
    if (!entry(m_engine.get(), this, static_cast<int>(argv.size()), argv.data())) {
        *error = QStringLiteral("The application could not build its scene.");
        return false;
    }
    // May be null: the start still succeeds, and deliverLaunch then refuses the files.
    m_receiveLaunch = reinterpret_cast<LaunchReceiver>(library.resolve(kLedraAppLaunchSymbol));
    return true;
}

LaunchReceipt AppWindow::deliverLaunch(const LaunchRequest &request)
{
    const int offered = int(request.files.size());
    // The engine is tested too because the receiver pointer stays set after releaseContent.
    if (!m_receiveLaunch || !m_engine)
        return {0, offered};
    const QByteArray shortcut = request.shortcut.toUtf8();
    std::vector<QByteArray> files;
    files.reserve(request.files.size());
    for (const QString &file : request.files)
        files.push_back(NativePath::toBytes(file));
    std::vector<const char *> argv;
    argv.reserve(files.size());
    for (const QByteArray &file : files)
        argv.push_back(file.constData());
    // The receiver returns the refused count: 5 offered and 2 refused give {3, 2}.
    const int refused = m_receiveLaunch(shortcut.isEmpty() ? nullptr : shortcut.constData(),
                                        static_cast<int>(argv.size()), argv.data());
    return {offered - refused, refused};
}

void AppWindow::beforeDestroy()
{
    releaseContent();
    HostWindow::beforeDestroy();
}

void deleteContentItems(QQuickItem *contentItem)
{
    if (!contentItem)
        return;
    // Deleting one item may delete a later one of the list; its QPointer is then null, and
    // deleting null does nothing.
    QList<QPointer<QQuickItem>> items;
    for (QQuickItem *child : contentItem->childItems())
        items << child;
    for (const QPointer<QQuickItem> &item : std::as_const(items))
        delete item.data();
}

void AppWindow::releaseContent()
{
    // Items made by the engine go before the engine does.
    deleteContentItems(contentItem());
    m_engine.reset();
}
