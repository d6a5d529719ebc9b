#include "app_entry.h"

#include "design_system/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

const QUrl kRootScene(QStringLiteral("qrc:/qt/qml/Ledra/pages/RootScene.qml"));

}  // namespace

bool ledraAppStart(QQmlEngine *engine, QQuickWindow *window, int argc, const char *const *argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    if (!engine || !window)
        return false;
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    Theme::applyApplicationFont();

    QQmlComponent component(engine, kRootScene);
    QObject *object = component.create();
    auto *root = qobject_cast<QQuickItem *>(object);
    if (!root) {
        for (const QQmlError &error : component.errors())
            qWarning("%s", qPrintable(error.toString()));
        delete object;
        return false;
    }
    root->setParent(window->contentItem());
    root->setParentItem(window->contentItem());
    root->setSize(window->contentItem()->size());
    QObject::connect(window->contentItem(), &QQuickItem::widthChanged, root,
                     [root, window] { root->setWidth(window->contentItem()->width()); });
    QObject::connect(window->contentItem(), &QQuickItem::heightChanged, root,
                     [root, window] { root->setHeight(window->contentItem()->height()); });
    return true;
}
