import QtQuick
import org.tavrin.ytk.style

// The keyboard focus frame: a ring in the accent colour with a thin halo
// inside it, so it reads on light and dark content alike.
Item {
    id: control
    property real radius: Style.control.radius
    property color color: "#2d7ff9"
    property real borderWidth: Style.control.focusBorderWidth

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: control.radius
        antialiasing: true
        border.width: control.borderWidth
        border.color: control.color
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: control.borderWidth
        visible: control.width > 2 * control.borderWidth + 2
        color: "transparent"
        radius: Math.max(0, control.radius - control.borderWidth)
        antialiasing: true
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.25)
    }
}
