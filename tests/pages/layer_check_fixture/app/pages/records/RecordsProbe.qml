import QtQuick
import Ledra

// A records page that reaches into other folders. Naming DutyFoldBar in a comment is no use.
Item {
    readonly property string label: "DutyFoldBar"
    readonly property rect menu: FmMenus.place(0, 0, 10, 10, [], 10)
    onVisibleChanged: TaskSheets.showTaskEdit(this, { minimal: true })
    Loader {
        source: Qt.resolvedUrl("../tasks/list/TasksPage.qml")
    }
    RecordsRow {}
}
