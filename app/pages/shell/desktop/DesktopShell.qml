import QtQuick
import Ledra

// The wide-window workspace: the side navigation, the middle column with the task list and
// the detail pane side by side over a frosted background, with draggable dividers between
// them, under the banner of files shared into the program while any wait. Ctrl+K (Meta+K) puts
// the cursor into the search field, Ctrl+N (Meta+N) opens the short new-task form and Escape
// empties the multi-selection; they work while the focus is inside the shell, not while a sheet
// over it holds the focus. Column widths animate when they jump (a reset) and follow the pointer
// while their divider is dragged.
FocusScope {
    id: root

    property bool sideDragging: false
    property bool midDragging: false
    // Files shared into the program and waiting (the home shell's count): the banner over the
    // columns says so while there are any.
    property int sharedFileCount: 0

    // The banner was tapped: the home shell opens the share-in page.
    signal shareInRequested()

    objectName: "desktopShell"

    function quickAdd() {
        TaskSheets.showTaskEdit(root, { minimal: true });
    }

    // A hidden middle column has no field to focus: the request is dropped.
    function focusSearch() {
        if (midLoader.item && midLoader.visible)
            (midLoader.item as DesktopMidColumn).searchInput.forceActiveFocus();
    }

    // The shell's own keyboard focus, out of every field: the shortcuts and Escape work there,
    // and a paste there takes files (in a text field it is the field's text).
    function takeFocus() {
        keyFocus.forceActiveFocus();
    }

    Component.onCompleted: root.takeFocus()

    Item {
        id: keyFocus
        objectName: "desktop-shell-focus"
    }

    // When a sheet over the shell closes, the focus falls back to the window, and when a page
    // pushed over it goes, to the page stack's first page; it comes back here, so that the
    // shortcuts keep working.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            if (WindowLayers.focusIsFreeFor(root))
                root.takeFocus();
        }
    }

    // Escape empties the multi-selection of the task rows; otherwise it goes on (a pushed page
    // or the window's sheets take it).
    Keys.onEscapePressed: event => event.accepted = shellState.clearSelection()

    Shortcut {
        sequences: ["Ctrl+K", "Meta+K"]
        enabled: root.activeFocus
        autoRepeat: true
        onActivated: root.focusSearch()
    }
    Shortcut {
        sequences: ["Ctrl+N", "Meta+N"]
        enabled: root.activeFocus
        autoRepeat: true
        onActivated: root.quickAdd()
    }

    DesktopShellState {
        id: shellState
    }

    AppPageBackground {
        id: pageBackground
        anchors.fill: parent
    }

    // The frosted layer over the background: the page blurred (sigma 11) and given the
    // palette's saturation boost, then tinted, as one opaque picture made at a quarter of the
    // window's size when the size or the theme changes (the page does not move) and drawn on
    // each frame as a mesh of its colours. Once it shows, the painted page and the tint layer
    // under it are not drawn. Where the renderer cannot blur (the software one) the frost is
    // not made and the tint alone lies over the page.
    Loader {
        id: frost
        objectName: "desktopFrost"
        anchors.fill: parent
        active: Theme.rendererCanBlur
        sourceComponent: FrostedPage {
            objectName: "frostedBackdrop"
            pagePalette: Theme.palette
            sigma: 11
            saturation: Theme.palette.glassSaturation
        }
    }
    Binding { target: frost.item; property: "tint"; value: root.frostTintColor; when: frost.status === Loader.Ready }
    readonly property color frostTintColor: Theme.dark ? Qt.rgba(0.07, 0.09, 0.13, 0.42) : Qt.rgba(1, 1, 1, 0.34)
    readonly property bool frostShown: frost.item !== null && (frost.item as FrostedPage).hasPicture
    Binding { target: pageBackground.backdrop; property: "visible"; value: false; when: root.frostShown }
    Rectangle {
        id: frostTint
        objectName: "desktopFrostTint"
        anchors.fill: parent
        visible: !root.frostShown
        color: root.frostTintColor
    }

    // Over the three columns while shared-in files wait: a tap opens the share-in page,
    // "放入文件柜" the file cabinet with its "待分配" list.
    ShareInBanner {
        id: shareInBanner
        width: parent.width
        count: root.sharedFileCount
        cabinetAction: true
        onTapped: root.shareInRequested()
        onCabinetRequested: shellState.chooseSection("cabinet")
    }

    Row {
        anchors.top: shareInBanner.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right

        DesktopSideNav {
            id: side
            objectName: "side-nav"
            visible: !shellState.sideCollapsed
            width: shellState.sideWidth
            height: parent.height

            Behavior on width {
                enabled: !root.sideDragging
                NumberAnimation { duration: 250; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve }
            }
        }
        DesktopResizer {
            objectName: "side-divider"
            visible: !shellState.sideCollapsed
            height: parent.height
            dragging: root.sideDragging
            onDragStarted: root.sideDragging = true
            onDraggedBy: dx => shellState.setSideWidth(shellState.sideWidth + dx)
            onDragEnded: {
                shellState.endSideDrag();
                root.sideDragging = false;
            }
            onDoubleClicked: shellState.resetSideWidth()
        }

        // The task column is dropped when hidden by hand. Hidden because another section is
        // chosen, it stays made (out of sight), so that coming back to the workbench shows it
        // at once instead of making it and its rows again in one go.
        Loader {
            id: midLoader
            objectName: "mid-column-place"
            active: !shellState.midCollapsed || shellState.midKept
            visible: !shellState.midCollapsed
            // In a window too narrow for both columns the task column gives way, so that
            // nothing is cut off at the window's edge; its stored width stays as it is.
            width: Math.min(shellState.midWidth, Math.max(0, root.width - (side.visible ? side.width + 6 : 0) - 6))
            height: parent.height
            sourceComponent: DesktopMidColumn {}

            Behavior on width {
                enabled: !root.midDragging
                NumberAnimation { duration: 250; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.motionCurve }
            }
        }
        DesktopResizer {
            objectName: "mid-divider"
            visible: !shellState.midCollapsed
            height: parent.height
            dragging: root.midDragging
            onDragStarted: root.midDragging = true
            onDraggedBy: dx => shellState.setMidWidth(shellState.midWidth + dx)
            onDragEnded: {
                shellState.endMidDrag();
                root.midDragging = false;
            }
            onDoubleClicked: shellState.resetMidWidth()
        }

        DesktopDetailPane {
            width: Math.max(0, parent.width - (side.visible ? side.width + 6 : 0) - (midLoader.visible ? midLoader.width + 6 : 0))
            height: parent.height
        }
    }

    // A press anywhere in the shell but on the focused item takes the keyboard focus back to
    // the shell (out of the search field or a field of the task, for one; a field pressed
    // takes it next) and goes on to what lies below.
    MouseArea {
        anchors.fill: parent
        z: 10
        onPressed: mouse => {
            const focused = root.Window.activeFocusItem;
            if (!focused || !focused.contains(focused.mapFromItem(root, mouse.x, mouse.y)))
                root.takeFocus();
            mouse.accepted = false;
        }
    }
}
