import QtQuick
import Ledra

Item {
    TasksPageHeader {}
}
