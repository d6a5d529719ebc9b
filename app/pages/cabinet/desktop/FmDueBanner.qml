pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The due banner over the whole cabinet: the overdue and the due-soon files, each group under
// its title; a tap on a name shows the file in its folder, "办结" marks it done. Absent while
// both groups are empty. Long groups scroll inside the banner.
Rectangle {
    id: root

    required property FileManagerDesktopState fm
    required property FmFileActions actions

    objectName: "fm-due-banner"
    visible: fm.dueCount > 0
    height: visible ? headRow.height + 12 + Math.min(rows.contentHeight, 5.5 * 30) + 10 : 0
    radius: 12
    color: Theme.withOpacity(Theme.palette.warning, 0.08)
    border.width: 1
    border.color: Theme.withOpacity(Theme.palette.warning, 0.35)

    Item {
        id: headRow
        x: 12
        y: 8
        width: parent.width - 24
        height: 22
        AppIcon { id: alarm; name: "alarm"; size: 16; color: Theme.palette.warning; anchors.verticalCenter: parent.verticalCenter }
        // The icon is the one alarm mark; the title carries none of its own.
        Text {
            objectName: "fm-due-title"
            anchors.left: alarm.right
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: "到期文件（" + root.fm.dueCount + "）"
            color: Theme.palette.ink
            font: Theme.textFont(13, 750)
        }
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "点击文件定位所在文件夹"
            color: Theme.palette.inkTertiary
            font: Theme.textFont(11, 500)
        }
    }

    ListView {
        id: rows
        x: 12
        anchors.top: headRow.bottom
        anchors.topMargin: 6
        width: parent.width - 24
        height: Math.min(contentHeight, 5.5 * 30)
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.fm.due
        delegate: FmDueRow {
            width: rows.width
            onLocate: fileId => root.fm.locateFile(fileId)
            onFinish: fileId => root.actions.finishFromBanner(fileId)
        }
    }
}
