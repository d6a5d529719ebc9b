import QtQuick
import QtQuick.Controls
import Ledra

// The root of the application: the page stack that named routes fill (starting with the
// sign-in gate at "/"), and the app-wide toasts above it. The theme, the sync engine and the
// upload queue are looked after by the root's C++ state (RootAppState).
Item {
    id: root
    objectName: "ledraApp"

    StackView {
        id: stack
        objectName: "rootNavigator"
        anchors.fill: parent
    }

    Connections {
        target: Providers.navigator
        function onPushRequested(page: url, properties: var) {
            stack.push(page, properties)
        }
        function onReplaceAllRequested(page: url, properties: var) {
            stack.clear(StackView.Immediate)
            stack.push(page, properties, StackView.Immediate)
        }
        function onPopRequested() {
            if (stack.depth > 1)
                stack.pop()
        }
    }

    AppToastHost {
        anchors.fill: parent
    }

    Component.onCompleted: {
        Providers.navigator.overlayParent = root
        Providers.navigator.replaceAll("/")
    }
}
