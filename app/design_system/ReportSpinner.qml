import QtQuick
import Ledra

// The spinner of the report and settings screens: the shared one at their size.
ShareSpinner {
    size: 22
}
