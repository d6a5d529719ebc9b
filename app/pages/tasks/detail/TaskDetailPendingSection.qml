import QtQuick
import Ledra

// The place of a section whose card is not built yet: its title row alone, so that it takes
// its place in the order and drags like the others. TaskDetailSectionsState.cardFile names
// the real card once it exists.
TaskDetailSectionCard {
    id: root

    property real taskId: 0
    property string stageId
    property string sectionKey

    objectName: "detail-section-pending-" + root.sectionKey
}
