import QtQuick

// The small capital labels of the sign-in page: semibold, monospaced, widely spaced.
Text {
    property real size: 10
    property real spacing: 1.6

    font.family: "monospace"
    font.pixelSize: size
    font.weight: Font.DemiBold
    font.letterSpacing: spacing
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: 6
    elide: Text.ElideNone
    maximumLineCount: 1
}
