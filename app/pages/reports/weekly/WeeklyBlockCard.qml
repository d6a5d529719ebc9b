import QtQuick
import Ledra

// One block of the weekly draft: its kind in a small pill, a delete icon from the third block
// on, and the text, edited in place in the official-document style of its kind. Edits, focus
// and selection go to the view's state; the state's text comes back only when it changed
// elsewhere (a polish that was adopted).
Item {
    id: root

    property int index
    property string kind: "body"
    property string kindLabel
    property string blockText
    property bool deletable: false
    property bool heading: false
    property WeeklyViewState view

    objectName: "weekly-block-" + index
    implicitHeight: card.height + 10

    onBlockTextChanged: if (editor.text !== blockText) editor.text = blockText

    GlassContainer {
        id: card
        level: GlassLevel.G2
        radius: 14
        width: parent.width
        height: column.implicitHeight + 24

        Column {
            id: column
            x: 14
            y: 10
            width: parent.width - 28
            spacing: 4

            Item {
                width: parent.width
                height: 22
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: kindText.implicitWidth + 14
                    height: 18
                    radius: 9
                    color: root.heading ? Theme.withOpacity(Theme.palette.primary, 0.14) : Theme.palette.controlFill
                    Text {
                        id: kindText
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: root.kindLabel
                        color: root.heading ? Theme.palette.primary : Theme.palette.inkTertiary
                        font: Theme.textFont(10, 700)
                    }
                }
                AppIcon {
                    objectName: "weekly-block-delete-" + root.index
                    visible: root.deletable
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "close"
                    size: 15
                    color: Theme.palette.inkTertiary
                    TapArea {
                        anchors.fill: parent
                        anchors.margins: -6
                        onClicked: root.view.removeBlock(root.index)
                    }
                }
            }

            TextEdit {
                id: editor
                objectName: "weekly-block-editor-" + root.index
                width: parent.width
                text: root.blockText
                font: root.view ? root.view.blockFont(root.kind) : Theme.textFont(16, 400)
                color: Theme.palette.ink
                selectionColor: Theme.withOpacity(Theme.palette.primary, 0.3)
                selectedTextColor: Theme.palette.ink
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                // The selection outlives the focus: the polish flow reads it after a toolbar tap.
                persistentSelection: true
                horizontalAlignment: root.kind === "title" || root.kind === "dateLine" ? TextEdit.AlignHCenter
                                                                                        : TextEdit.AlignLeft
                // Only the user's own edits and selections are reported: a recycled delegate
                // takes its new row's text and index one after the other, and must not write
                // one row's text into another.
                onTextChanged: {
                    if (root.view)
                        root.view.applyLineHeight(textDocument, root.kind);
                    if (root.view && activeFocus)
                        root.view.editBlock(root.index, text);
                }
                // A recycled delegate may change its kind without changing its text.
                readonly property string lineKind: root.kind
                onLineKindChanged: if (root.view) root.view.applyLineHeight(textDocument, lineKind)
                Component.onCompleted: if (root.view) root.view.applyLineHeight(textDocument, root.kind)
                onActiveFocusChanged: {
                    if (activeFocus && root.view) {
                        root.view.noteFocus(root.index);
                        root.view.noteSelection(root.index, selectionStart, selectionEnd);
                    }
                }
                onSelectionStartChanged: if (root.view && activeFocus) root.view.noteSelection(root.index, selectionStart, selectionEnd)
                onSelectionEndChanged: if (root.view && activeFocus) root.view.noteSelection(root.index, selectionStart, selectionEnd)
            }
        }
    }
}
