import QtQuick
import Ledra

// The first scene of the window: the application, once the start-up work is done, under the
// boot splash, which fades out over it and never takes a click meant for it.
Item {
    id: root
    objectName: "bootApp"

    required property BootState boot

    // The splash lies outside the application's own localisation: always left to right.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Loader {
        objectName: "ledraAppLoader"
        anchors.fill: parent
        active: root.boot.ready
        source: "LedraApp.qml"
    }

    BootSplash {
        anchors.fill: parent
        ready: root.boot.ready
        failure: root.boot.failure
        failureDetail: root.boot.failureDetail
        versionLine: root.boot.versionLine
    }
}
