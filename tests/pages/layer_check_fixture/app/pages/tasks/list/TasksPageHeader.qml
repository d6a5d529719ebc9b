import QtQuick
import Ledra

Column {
    DutyFoldBar {}
}
