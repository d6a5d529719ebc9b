import QtQuick
import Ledra

// The foot of the brand pane: a hairline over the edition at the left and the maker at the
// right.
Column {
    id: root

    property LoginPageState form

    spacing: 10

    Rectangle { width: root.width; height: 1; color: Theme.withOpacity("white", 0.1) }
    Item {
        width: root.width
        height: 14
        LoginMonoText { objectName: "login-edition"; text: root.form ? root.form.editionLine : ""; color: Theme.withOpacity("white", 0.4); size: 9.5 }
        LoginMonoText { anchors.right: parent.right; text: "Ombrel · 出品"; color: Theme.withOpacity("white", 0.4); size: 9.5 }
    }
}
