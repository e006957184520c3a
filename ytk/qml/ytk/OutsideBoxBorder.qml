import QtQuick

// A hairline drawn just outside the item's edge, following its corners.
Item {
    id: control
    property real radius: 0
    property color color: Qt.rgba(0, 0, 0, 0.1)
    property real borderWidth: 1

    Rectangle {
        anchors.fill: parent
        anchors.margins: -control.borderWidth
        color: "transparent"
        radius: control.radius > 0 ? control.radius + control.borderWidth : 0
        antialiasing: true
        border.width: control.borderWidth
        border.color: control.color
    }
}
