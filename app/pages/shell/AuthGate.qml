import QtQuick
import Ledra

// The route "/": the home shell for a signed-in user or guest, the sign-in page for anyone
// else; it switches as soon as the sign-in state changes.
Item {
    id: root
    objectName: "authGate"

    readonly property bool signedIn: Providers.auth.loggedIn

    function show() {
        content.setSource(Providers.navigator.gatePage(root.signedIn),
                          Providers.navigator.gateProperties(root.signedIn))
    }

    onSignedInChanged: show()
    Component.onCompleted: show()

    Loader {
        id: content
        objectName: "authGateContent"
        anchors.fill: parent
    }
}
