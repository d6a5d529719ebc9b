import QtQuick
import Ledra

// The body of the knowledge page (also shown in the desktop detail pane). Its screen is kept
// between openings: opened again, it shows at once instead of making its rows again, on the
// first tab with no search or filter, over the data as it is then.
KeptPageBody {
    id: root

    objectName: "knowledge-view"
    // Space left free under the last line (the narrow layout's tab bar).
    property real bottomSpace: 84

    source: Qt.resolvedUrl("KnowledgeViewBody.qml")
    onBodyChanged: {
        const shown = root.body as KnowledgeViewBody;
        if (shown)
            shown.bottomSpace = Qt.binding(() => root.bottomSpace);
    }
}
