import QtQuick
import QtQuick.Controls
import Ledra

// The root of the application: the page stack that named routes fill (starting with the
// sign-in gate at "/"), the app-wide toasts above it, and the cross-fade of a theme change
// over everything. The theme, the sync engine and the
// upload queue are looked after by the root's C++ state (RootAppState).
Item {
    id: root
    objectName: "ledraApp"

    StackView {
        id: stack
        objectName: "ledra-root-navigator"
        anchors.fill: parent
        // A pushed page takes the keyboard focus, so that its keys (Escape) reach it.
        onCurrentItemChanged: root.focusPushedPage()
    }

    // Escape (or the system back key) that no page, field or sheet took goes back from a
    // pushed page: through the page's own requestBack() when it has one (a page that asks
    // before leaving unsaved work, or cannot be left while it works), else by popping it.
    // Nothing happens while a sheet or dialog is open over the window or on the first page.
    function pageBack(): bool {
        return stack.depth > 1 && Providers.navigator.backFrom(stack.currentItem);
    }
    Keys.onEscapePressed: event => event.accepted = root.pageBack()
    Keys.onBackPressed: event => event.accepted = root.pageBack()

    function focusPushedPage() {
        if (stack.depth > 1 && stack.currentItem && !WindowLayers.anyOpen(stack))
            stack.currentItem.forceActiveFocus();
    }

    // When the focus falls back to the window (a sheet closed, a focused item went), a pushed
    // page takes it again.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const window = root.Window.window;
            if (window && (!window.activeFocusItem || window.activeFocusItem === window.contentItem))
                root.focusPushedPage();
        }
    }

    // The pages pushed while the window was narrow (the phone layout's pages: the settings, a
    // settings group, the duty roster...). When the window widens past 420 the desktop shell
    // shows those screens in its own sections and dialogs, so they leave the way Escape does
    // (a page with unsaved work asks first and stays until answered).
    readonly property bool wide: width > 420
    property var narrowPages: []

    onWideChanged: if (wide) leaveNarrowPages()

    function leaveNarrowPages() {
        while (stack.depth > 1 && narrowPages.includes(stack.currentItem)) {
            const page = stack.currentItem;
            narrowPages = narrowPages.filter(item => item !== page);
            if (typeof page.requestBack === "function")
                page.requestBack();
            else
                Providers.navigator.pop();
            if (stack.currentItem === page)
                break;
        }
        narrowPages = [];
    }

    Connections {
        target: Providers.navigator
        function onPushRequested(page: url, properties: var) {
            stack.push(page, properties)
            if (!root.wide)
                root.narrowPages = root.narrowPages.concat([stack.currentItem]);
        }
        function onReplaceAllRequested(page: url, properties: var) {
            root.narrowPages = []
            stack.clear(StackView.Immediate)
            stack.push(page, properties, StackView.Immediate)
        }
        function onPopRequested() {
            if (stack.depth > 1)
                stack.pop()
        }
    }

    // Sheets and dialogs are made on the window's content item, above this root: the toasts
    // and the theme's cross-fade move there too, on top of them.
    readonly property Item windowLayer: Window.window ? Window.window.contentItem : root

    // On the window's layer too, so that files dropped over an open sheet reach it.
    WindowFileDropArea {
        parent: root.windowLayer
        anchors.fill: parent
        z: 999
    }

    // The files offered to the program and not taken in, listed whole with their reasons:
    // above the sheets and dialogs, so that it is read whatever is open.
    RefusedFilesDialog {
        parent: root.windowLayer
        anchors.fill: parent
        z: 1000.5
    }

    // Above every sheet, dialog, viewer and alert: a result is read whatever is open.
    AppToastHost {
        parent: root.windowLayer
        anchors.fill: parent
        z: WindowLayers.toastZ
    }

    // A theme change cross-fades: a picture of the window in the old colours, laid above
    // the pages, the toasts and the sheets, fades out over the new ones.
    ThemeSnapshot {
        id: themeFade
        objectName: "themeFade"
        parent: root.windowLayer
        anchors.fill: parent
        z: WindowLayers.themeFadeZ

        NumberAnimation on opacity {
            id: fadeOut
            running: false
            from: 1
            to: 0
            duration: Theme.mediumMillis
            onFinished: themeFade.release()
        }
    }

    Connections {
        target: Theme
        // Runs before the new colours are set: the picture still shows the old ones.
        function onAboutToChange() {
            if (themeFade.capture())
                fadeOut.restart()
        }
    }

    Component.onCompleted: {
        Providers.navigator.overlayParent = root
        Providers.navigator.replaceAll("/")
    }
}
