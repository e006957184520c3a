import QtQuick
import org.tavrin.ytk
import org.tavrin.ytk.style

// The floating panel of menus, popups and tool tips: window colour, a hairline
// edge and a soft shadow.
Item {
    id: panel
    property real radius: Style.menu.radius
    property color color: "white"
    property bool dark: YTK.themeType === ApplicationHelper.DarkType
    property real shadowSize: 14

    BoxShadow {
        anchors.fill: parent
        anchors.topMargin: 3
        glowRadius: panel.shadowSize
        spread: 0.05
        cornerRadius: panel.radius + glowRadius
        color: panel.dark ? Qt.rgba(0, 0, 0, 0.45) : Qt.rgba(0, 0, 0, 0.16)
    }
    Rectangle {
        anchors.fill: parent
        radius: panel.radius
        antialiasing: true
        color: panel.color
    }
    InsideBoxBorder {
        anchors.fill: parent
        radius: panel.radius
        color: panel.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(1, 1, 1, 0.7)
    }
    OutsideBoxBorder {
        anchors.fill: parent
        radius: panel.radius
        color: panel.dark ? Qt.rgba(0, 0, 0, 0.5) : Qt.rgba(0, 0, 0, 0.1)
    }
}
