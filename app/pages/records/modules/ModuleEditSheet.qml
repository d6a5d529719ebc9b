pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The one sheet that creates and edits the records of every work module, built from the
// module's schema: a labelled control per shown field, for trip records the staged site
// photos, and the save button. Every way of closing other than a finished save goes
// through the unsaved-form guard. Emits closed() when it is gone.
Item {
    id: root

    objectName: "module-edit-sheet"
    property string module: "meeting"
    property double recordId: 0
    property var preset: ({})
    readonly property alias form: form
    readonly property alias staged: stagedPhotos
    // The field whose picker is open.
    property string pickingKey

    signal closed()

    function requestClose() { guard.guardedClose(form.isDirty()); }
    function finishClose() {
        form.close();
        root.visible = false;
        root.closed();
    }
    function openPicker(key) {
        root.pickingKey = key;
        form.requestPick(key);
    }

    anchors.fill: parent
    z: 900

    OutdoorStagedPhotos {
        id: stagedPhotos
        toast: AppToast
    }

    ModuleEditSheetState {
        id: form
        module: root.module
        recordId: root.recordId
        preset: root.preset
        staged: stagedPhotos
        onSaved: { root.visible = false; root.closed(); }
        onToastRequested: function(message, icon) { AppToast.show(message, { icon: icon }); }
        onPickOpened: function(initial, timed, mode, now) {
            picker.model.now = now;
            picker.show(initial, timed, mode);
        }
    }


    Rectangle {
        anchors.fill: parent
        color: Theme.withOpacity("black", 0.35)
        MouseArea { anchors.fill: parent; onClicked: root.requestClose() }
    }

    GlassContainer {
        id: panel
        objectName: "module-edit-panel"
        // The room the save button takes below the scrolling fields.
        readonly property real saveRoom: saveButton.visible ? saveButton.height + 14 : 0

        level: GlassLevel.G3
        radius: 26
        width: Math.min(520, root.width - 16)
        height: Math.min(body.implicitHeight + 40 + saveRoom, root.height - 24)
        x: (root.width - width) / 2
        y: root.width >= 420 ? (root.height - height) / 2 : root.height - height - 8

        MouseArea { anchors.fill: parent }

        Flickable {
            id: scroller
            objectName: "module-edit-scroll"
            anchors.fill: parent
            anchors.margins: 20
            anchors.bottomMargin: 20 + panel.saveRoom
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: body
                width: scroller.width
                spacing: 14

                Item {
                    width: parent.width
                    height: 30
                    Text {
                        objectName: "module-edit-heading"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 40
                        textFormat: Text.PlainText
                        text: form.headerTitle
                        color: Theme.palette.ink
                        font: Theme.textFont(17, 800)
                        elide: Text.ElideRight
                    }
                    AppIcon {
                        objectName: "module-edit-close"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        name: "close"
                        size: 20
                        color: Theme.palette.inkSecondary
                        TapArea { anchors.fill: parent; anchors.margins: -8; onClicked: root.requestClose() }
                    }
                }

                Text {
                    objectName: "module-edit-load-error"
                    visible: form.loadError.length > 0
                    textFormat: Text.PlainText
                    text: form.loadError
                    color: Theme.palette.danger
                    font: Theme.textFont(13, 600)
                }

                Repeater {
                    model: form.fields
                    delegate: ModuleFormField {
                        width: body.width
                        form: root.form
                        onPickRequested: function(key) { root.openPicker(key); }
                    }
                }

                Column {
                    objectName: "trip-form-photos"
                    visible: form.wantsTripPhoto && form.ready
                    width: parent.width
                    spacing: 8

                    Text {
                        text: "现场照片（保存记录时一并挂到本条目）"
                        color: Theme.palette.inkSecondary
                        font: Theme.textFont(12.5, 700)
                    }
                    OutdoorPhotoSection {
                        objectName: "trip-form-photo-btn"
                        width: parent.width
                        galleryAllowed: true
                        busy: stagedPhotos.picking
                        onPick: function(source) { stagedPhotos.pick(source); }
                    }
                    OutdoorStagedPhotoStrip {
                        visible: stagedPhotos.count > 0
                        width: parent.width
                        rows: stagedPhotos.model
                        onRemove: function(index) { stagedPhotos.remove(index); }
                    }
                    Text {
                        visible: stagedPhotos.count > 0
                        width: parent.width
                        text: "保存后进详情「现场照片与附件」管理 · 未保存退出将丢弃"
                        color: Theme.palette.inkTertiary
                        font: Theme.textFont(11, 500)
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        // Below the fields, out of their scroll, so that it stays in view however long the
        // module's form is.
        Rectangle {
            id: saveButton
            objectName: "module-edit-save"
            visible: form.ready
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20
            height: 44
            radius: 22
            opacity: form.saving ? 0.7 : 1
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.palette.accentGradientStart }
                GradientStop { position: 1; color: Theme.palette.accentGradientEnd }
            }
            Text {
                objectName: "module-edit-save-label"
                anchors.centerIn: parent
                visible: !form.saving
                textFormat: Text.PlainText
                text: form.saveLabel
                color: "white"
                font: Theme.textFont(15, 700)
            }
            ShareSpinner {
                objectName: "module-edit-save-busy"
                anchors.centerIn: parent
                visible: form.saving
                size: 18
                tone: "white"
            }
            TapArea { anchors.fill: parent; enabled: !form.saving; onClicked: form.save() }
        }
    }

    CalendarCardPicker {
        id: picker
        onPicked: function(dateTime, timed) { form.applyPick(root.pickingKey, dateTime, timed); }
    }

    UnsavedFormGuard {
        id: guard
        z: 1200
        onCloseApproved: root.finishClose()
    }
}
