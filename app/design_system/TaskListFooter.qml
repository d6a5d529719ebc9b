import QtQuick
import Ledra

// The end of a task list (TimelineView, TodoListView): the usage hint under the rows, while
// there are any. The view makes it from this file and sets it up: a footer declared inside a
// view's own file (bound to it) is not made by Qt 6.4's ListView.
Item {
    id: root

    property string hint
    // The hint's object name.
    property string hintName
    property bool empty: false

    height: hintText.visible ? 10 + hintText.implicitHeight + 8 : 8

    Text {
        id: hintText
        objectName: root.hintName
        y: 10
        width: parent.width
        visible: !root.empty && root.hint !== ""
        textFormat: Text.PlainText
        text: root.hint
        horizontalAlignment: Text.AlignHCenter
        color: Theme.taskRow.footer
        font: Theme.textFont(9.5, 400, 0.2)
    }
}
