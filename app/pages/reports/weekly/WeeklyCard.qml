import QtQuick
import Ledra

// A card of the weekly report's input stage: a glass surface around a padded column.
GlassContainer {
    level: GlassLevel.G2
    radius: 16
    padding: 14
    implicitHeight: contentColumn.implicitHeight + 28

    default property alias items: contentColumn.data

    Column {
        id: contentColumn
        width: parent.width
        spacing: 10
    }
}
