import QtQuick
import Ledra

// The line that says files shared into the program are waiting: "收到 N 个外来文件，点此查看";
// a tap opens the share-in page. With `cabinetAction` it also offers "放入文件柜", which leads to
// the file cabinet's "待分配" list. Takes no height while nothing waits. When more files come, a
// picture viewed over the window (WindowLayers' viewers) gives way, so that the line is seen.
Rectangle {
    id: root

    property int count: 0
    property bool cabinetAction: false

    // The count last seen, to tell new files from files taken away.
    property int seenCount: 0
    Component.onCompleted: {
        root.seenCount = root.count;
        // Toasts leave the line and its "放入文件柜" free.
        AppToast.keepClearOf(root);
    }
    onCountChanged: {
        if (root.count > root.seenCount)
            WindowLayers.closeViewersOver(root);
        root.seenCount = root.count;
    }

    signal tapped()
    signal cabinetRequested()

    objectName: "share-in-banner"
    height: count > 0 ? 40 : 0
    visible: height > 0
    color: Theme.palette.controlFill

    TapArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
    AppIcon {
        id: bannerIcon
        anchors.verticalCenter: parent.verticalCenter
        x: 14
        name: "inbox"
        size: 18
        color: Theme.palette.ink
    }
    Text {
        objectName: "share-in-banner-text"
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: bannerIcon.right
        anchors.leftMargin: 8
        anchors.right: toCabinet.visible ? toCabinet.left : bannerChevron.left
        anchors.rightMargin: 8
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
        text: "收到 " + root.count + " 个外来文件，点此查看"
        color: Theme.palette.ink
        font: Theme.textFont(13, 600)
    }
    Rectangle {
        id: toCabinet
        objectName: "share-in-banner-cabinet"
        visible: root.cabinetAction
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: bannerChevron.left
        anchors.rightMargin: 10
        width: cabinetRow.implicitWidth + 20
        height: 26
        radius: 13
        color: cabinetArea.containsMouse ? Qt.darker(Theme.palette.primary, 1.08) : Theme.palette.primary
        Row {
            id: cabinetRow
            anchors.centerIn: parent
            spacing: 4
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "folder"; size: 14; color: "white" }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "放入文件柜"
                color: "white"
                font: Theme.textFont(12, 700)
            }
        }
        TapArea {
            id: cabinetArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.cabinetRequested()
        }
    }
    AppIcon {
        id: bannerChevron
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 12
        name: "chevron_right"
        size: 18
        color: Theme.palette.inkSecondary
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.palette.hairline
    }
}
