import QtQuick
import Ledra

// One place of a section list, holding one section card. The card's title row reports a drag
// through it (scene y of the pointer); the list moves the card.
Item {
    property int index: -1
    property string key
    property TaskDetailSectionsState sections: null

    signal dragBegan(real sceneY)
    signal dragMoved(real sceneY)
    signal dragEnded()
    signal dragCancelled()
}
