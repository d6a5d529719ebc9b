import QtQuick
import Ledra

// Fills one document template and exports it as a Word document: one input per placeholder,
// the plain-text preview (a box of fixed height that scrolls) and the export button, which
// stays at the sheet's foot while the inputs above it scroll. Nothing typed is stored. Emits
// closed() when it is gone.
Item {
    id: root

    objectName: "doc-generate-sheet"
    property ReportServices services
    property var docTemplate: ({})

    signal closed()

    function close() {
        form.close();
        root.visible = false;
        root.closed();
    }
    function requestClose() { guard.guardedClose(form.dirty); }

    anchors.fill: parent
    z: 1000

    DocTemplateGenerateState {
        id: form
        services: root.services
        docTemplate: root.docTemplate
        onToast: function(message, icon) { AppToast.show(message, { icon: icon }); }
        onExported: root.close()
    }

    ReportModal {
        visible: true
        sheet: true
        maxWidth: 520
        maxHeightFraction: 0.92
        onScrimTapped: root.requestClose()

        DocSheetHeader {
            title: form.title
            closeKey: "doc-generate-close"
            onCloseTapped: root.requestClose()
        }
        Text {
            objectName: "doc-generate-note"
            width: parent.width
            textFormat: Text.PlainText
            text: form.note
            color: Theme.palette.inkTertiary
            font: Theme.textFont(12, 500)
            wrapMode: Text.Wrap
        }
        Repeater {
            model: form.fields
            delegate: Column {
                id: fieldColumn
                required property var modelData
                required property int index
                width: parent ? parent.width : 0
                spacing: 5
                Text {
                    textFormat: Text.PlainText
                    text: fieldColumn.modelData.label
                    color: Theme.palette.primary
                    font: Theme.textFont(12, 700)
                }
                FormTextField {
                    objectName: "doc-generate-field-" + fieldColumn.index
                    width: parent.width
                    multiline: fieldColumn.modelData.multiline
                    hint: fieldColumn.modelData.hint
                    text: fieldColumn.modelData.value
                    maxLines: fieldColumn.modelData.multiline ? 6 : 2
                    onEdited: function(value) { form.setValue(fieldColumn.index, value); }
                }
            }
        }
        Text {
            text: "预览"
            color: Theme.palette.inkSecondary
            font: Theme.textFont(12, 700)
        }
        // The preview box has its full height from the start and scrolls inside: grown with the
        // text, it would push the sheet's fields out from under the pointer at every line the
        // clerk types.
        Rectangle {
            objectName: "doc-generate-preview-box"
            width: parent.width
            height: 190
            radius: 10
            color: Theme.palette.controlFill
            border.width: 1
            border.color: Theme.palette.hairline
            Flickable {
                anchors.fill: parent
                anchors.margins: 10
                contentHeight: previewText.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Text {
                    id: previewText
                    objectName: "doc-generate-preview"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: form.preview
                    color: Theme.palette.ink
                    font: Theme.textFont(12, 400)
                    wrapMode: Text.Wrap
                    lineHeight: 1.25
                }
            }
        }
        footer: Rectangle {
            objectName: "doc-generate-export"
            width: parent.width
            height: 42
            radius: 21
            color: Theme.palette.primary
            Text {
                anchors.centerIn: parent
                visible: !form.exporting
                text: "导出 Word"
                color: "white"
                font: Theme.textFont(14, 700)
            }
            ReportSpinner { anchors.centerIn: parent; visible: form.exporting; size: 18; tone: "white" }
            TapArea { anchors.fill: parent; onClicked: form.exportWord() }
        }
    }

    UnsavedFormGuard {
        id: guard
        z: 1200
        onCloseApproved: root.close()
    }
}
