import QtQuick
import Ledra

Rectangle {
    CabinetView {}
}
