import QtQuick
import Ledra

// The route "/": the home shell for a signed-in user or guest, the sign-in page for anyone
// else; it switches as soon as the sign-in state changes.
Item {
    id: root
    objectName: "authGate"

    readonly property bool signedIn: Providers.auth.loggedIn
    // Which page shows (true for the home shell); undefined before the first.
    property var shownFor: undefined

    // Builds the page for the sign-in state unless it already shows: the sign-in state is
    // known (and reported changed) while the gate is still being made, before it completes.
    function show() {
        if (root.shownFor === root.signedIn)
            return;
        root.shownFor = root.signedIn;
        content.setSource(Providers.navigator.gatePage(root.signedIn),
                          Providers.navigator.gateProperties(root.signedIn))
    }

    onSignedInChanged: show()
    Component.onCompleted: show()

    // The Monday reminder around the home shell: it checks before the shell's own hooks, and
    // again whenever a sign-in brings the shell. Its dialog lies over the whole window.
    WeeklyReminderGate {
        objectName: "weekly-reminder-gate"
        host: root
        active: root.shownFor === true
    }

    Loader {
        id: content
        objectName: "authGateContent"
        anchors.fill: parent
    }
}
