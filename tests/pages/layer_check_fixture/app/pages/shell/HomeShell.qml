import QtQuick
import Ledra

Item {
    TasksPage {}
    Loader {
        source: Qt.resolvedUrl("../cabinet/phone/CabinetView.qml")
    }
}
