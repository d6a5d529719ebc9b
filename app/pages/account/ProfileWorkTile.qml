import QtQuick
import Ledra

// One work record of the profile editor: closed, a line with the period, the employer and
// the post, an expand and a delete icon; open, an accent-tinted card with the four fields,
// the move actions and "完 成".
Item {
    id: root

    required property ProfileEditState edit
    required property int index
    required property string editorPeriod
    required property string orgLine
    required property string org
    required property string title
    required property bool first
    required property bool last
    readonly property bool open: edit.openIndex === index

    objectName: "profile-edit-work-" + index
    implicitHeight: open ? openCard.height + (first ? 0 : 10) : closedRow.height

    component WorkField: Column {
        id: wf
        property string label
        property string hint
        property string text
        signal edited(string text)
        spacing: 4
        Text { textFormat: Text.PlainText; text: wf.label; color: Theme.palette.inkSecondary; font: Theme.textFont(11.5, 600) }
        FormTextField {
            width: wf.width
            text: wf.text
            hint: wf.hint
            fontSize: 13.5
            onEdited: (text) => { if (text !== wf.text) wf.edited(text); }
        }
    }

    component WorkAction: Rectangle {
        id: action
        property string icon
        property string label
        property bool active: true
        signal tapped()
        width: actionRow.implicitWidth + 18
        height: 30
        radius: 15
        color: Theme.palette.controlFill
        opacity: active ? 1 : 0.45
        Row {
            id: actionRow
            anchors.centerIn: parent
            spacing: 3
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: action.icon; size: 15; color: Theme.palette.inkSecondary }
            Text { anchors.verticalCenter: parent.verticalCenter; textFormat: Text.PlainText; text: action.label; color: Theme.palette.inkSecondary; font: Theme.textFont(12, 600) }
        }
        TapArea { anchors.fill: parent; enabled: action.active; onClicked: action.tapped() }
    }

    Item {
        id: closedRow
        visible: !root.open
        width: root.width
        height: 62

        Rectangle { visible: !root.first; width: parent.width; height: 1; color: Theme.palette.hairline }
        Item {
            objectName: "profile-edit-work-row-" + root.index
            anchors.fill: parent
            anchors.rightMargin: 40
            Rectangle { x: 2; y: 16; width: 8; height: 8; radius: 4; color: Theme.palette.primary }
            Column {
                x: 20
                width: parent.width - 20 - 26
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text { textFormat: Text.PlainText; text: root.editorPeriod; color: Theme.palette.inkTertiary; font: Theme.textFont(11, 600) }
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: root.orgLine
                    color: root.org.length > 0 ? Theme.palette.ink : Theme.palette.inkTertiary
                    font: Theme.textFont(14, 700)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text { visible: root.title.length > 0; textFormat: Text.PlainText; text: root.title; color: Theme.palette.inkSecondary; font: Theme.textFont(12, 400) }
            }
            AppIcon { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; name: "expand_more"; size: 20; color: Theme.palette.inkTertiary }
            TapArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: root.edit.expand(root.index) }
        }
        AppIcon {
            objectName: "profile-edit-work-del-" + root.index
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            name: "delete_outline"
            size: 20
            color: Theme.palette.danger
            TapArea { anchors.fill: parent; anchors.margins: -8; cursorShape: Qt.PointingHandCursor; onClicked: root.edit.deleteWork(root.index) }
        }
    }

    Rectangle {
        id: openCard
        objectName: "profile-edit-work-edit-" + root.index
        visible: root.open
        y: root.first ? 0 : 10
        width: root.width
        height: fields.height + 28
        radius: 14
        color: Theme.withOpacity(Theme.palette.primary, 0.07)
        border.width: 1
        border.color: Theme.withOpacity(Theme.palette.primary, 0.25)

        Column {
            id: fields
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 10
            Row {
                width: parent.width
                spacing: 10
                WorkField {
                    objectName: "profile-edit-w-from"
                    width: (parent.width - 10) / 2; label: "起始年月"; hint: "如：2020-03"
                    text: root.edit.workFrom; onEdited: (text) => { root.edit.workFrom = text; }
                }
                WorkField {
                    objectName: "profile-edit-w-to"
                    width: (parent.width - 10) / 2; label: "结束年月"; hint: "留空 = 至今"
                    text: root.edit.workTo; onEdited: (text) => { root.edit.workTo = text; }
                }
            }
            WorkField {
                objectName: "profile-edit-w-org"
                width: parent.width; label: "单位"; hint: "如：XX镇党政办"
                text: root.edit.workOrg; onEdited: (text) => { root.edit.workOrg = text; }
            }
            WorkField {
                objectName: "profile-edit-w-title"
                width: parent.width; label: "职务"; hint: "如：科员"
                text: root.edit.workTitle; onEdited: (text) => { root.edit.workTitle = text; }
            }
            Item {
                width: parent.width
                height: 32
                Row {
                    spacing: 8
                    WorkAction {
                        objectName: "profile-edit-work-up"
                        icon: "arrow_upward"; label: "上移"; active: !root.first
                        onTapped: root.edit.moveWork(root.index, -1)
                    }
                    WorkAction {
                        objectName: "profile-edit-work-down"
                        icon: "arrow_downward"; label: "下移"; active: !root.last
                        onTapped: root.edit.moveWork(root.index, 1)
                    }
                }
                Rectangle {
                    objectName: "profile-edit-work-done"
                    anchors.right: parent.right
                    width: doneText.implicitWidth + 26
                    height: 30
                    radius: 15
                    color: Theme.palette.primary
                    Text { id: doneText; anchors.centerIn: parent; text: "完 成"; color: "white"; font: Theme.textFont(12.5, 700) }
                    TapArea { anchors.fill: parent; onClicked: root.edit.collapseEditing() }
                }
            }
        }
    }
}
