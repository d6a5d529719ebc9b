import QtQuick

// Stands around the home screen and shows what it holds unchanged, filling its own place;
// it handles no keys and no back action of its own.
Item {
    objectName: "root-back-guard"
    anchors.fill: parent
}
