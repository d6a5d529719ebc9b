pragma ComponentBehavior: Bound
import QtQuick
import Ledra

// The folder actions ("文件夹操作") or the file actions ("文件操作") of the phone cabinet: a
// sheet of action rows. A tap closes the sheet, then reports the row's action.
CabinetSheetShell {
    id: root

    // {key, label, icon, tone, action, value} of each row.
    property var rows: []

    signal chosen(string action)

    maxFraction: 0.6
    bodyHeight: list.implicitHeight

    Column {
        id: list
        width: parent.width
        Repeater {
            model: root.rows
            delegate: CabinetActionTile {
                required property var modelData
                objectName: modelData.key
                icon: modelData.icon
                label: modelData.label
                tone: modelData.tone
                value: modelData.value
                onTapped: {
                    const action = modelData.action;
                    root.chosen(action);
                    root.close();
                }
            }
        }
    }
}
