import QtQuick

// A hairline drawn just inside the item's edge.
Item {
    id: control
    property real radius: 0
    property color color: Qt.rgba(0, 0, 0, 0.08)
    property real borderWidth: 1

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: control.radius
        antialiasing: true
        border.width: control.borderWidth
        border.color: control.color
    }
}
