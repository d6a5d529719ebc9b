pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// "记录", the second tab of the phone home shell: in the tasks mode the record categories'
// timeline (RecordsView), in the files mode the phone cabinet (CabinetView); either list
// carries this page's top in its header, so that the top scrolls away with the rows. The mode
// lives in recordsModeProvider, so it outlives the tab.
Item {
    id: page

    objectName: "records-page"
    // The home shell's bar floats over the lower edge of the page.
    property real bottomInset: 0
    readonly property bool filesMode: pageState.mode === "files"

    RecordsPageState { id: pageState }

    // The page's top, made by the records view's list in its header. Owned by the page: one
    // made without an owner was gone once the first view had been taken away. (A Loader does
    // not take inline components of this file, whose components are bound.)
    readonly property Component pageTopComponent: Qt.createComponent("RecordsPageTop.qml", Component.PreferSynchronous, page)

    // Inside the home shell's scope it paints nothing: the shell paints it once.
    AppPageBackground {
        anchors.fill: parent
    }

    Repeater {
        model: page.filesMode ? 0 : 1
        RecordsView {
            width: page.width
            height: page.height
            pageTop: page.pageTopComponent
            bottomSpace: 84 + page.bottomInset
        }
    }

    Repeater {
        model: page.filesMode ? 1 : 0
        Item {
            width: page.width
            height: page.height

            // The phone cabinet, made only while the files mode is shown, with the page's top
            // at the head of its list. Its own record button opens the same recording sheet
            // (without a module record), and recordings play in the player sheet.
            Loader {
                id: filesBody
                objectName: "records-files-body"
                anchors.fill: parent
                active: page.filesMode
                Component.onCompleted: setSource(Qt.resolvedUrl("../../cabinet/phone/CabinetView.qml"), {
                    bottomSpace: 84 + page.bottomInset, handlesPlayer: true, pageTop: page.pageTopComponent
                })
            }
            Connections {
                target: filesBody.item
                ignoreUnknownSignals: true
                function onRecordRequested() {
                    RecordSheets.showRecordSheet(page);
                }
                function onPlayerRequested(fileId: real, name: string, path: string) {
                    RecordSheets.showRecordingPlayerSheet(page, name, path);
                }
            }
        }
    }
}
