import QtQuick
import org.tavrin.ytk
import org.tavrin.ytk.style

// A raised panel; as a control's background it shows the control's hover and
// press states. Any border palette may be null to leave that border out.
Item {
    id: panel

    property real radius: Style.control.radius
    property Palette color1: Palette {
        normal { common: Qt.rgba(1, 1, 1, 0.75); crystal: Qt.rgba(0, 0, 0, 0.05) }
        normalDark { common: Qt.rgba(1, 1, 1, 0.08); crystal: Qt.rgba(1, 1, 1, 0.10) }
        hovered { common: Qt.rgba(1, 1, 1, 0.95); crystal: Qt.rgba(0, 0, 0, 0.08) }
        hoveredDark { common: Qt.rgba(1, 1, 1, 0.12); crystal: Qt.rgba(1, 1, 1, 0.14) }
        pressed { common: Qt.rgba(0, 0, 0, 0.06); crystal: Qt.rgba(0, 0, 0, 0.13) }
        pressedDark { common: Qt.rgba(0, 0, 0, 0.15); crystal: Qt.rgba(1, 1, 1, 0.06) }
    }
    property Palette color2: color1
    property Palette insideBorderColor: Palette {
        normal { common: Qt.rgba(1, 1, 1, 0.6); crystal: Qt.rgba(1, 1, 1, 0.2) }
        normalDark { common: Qt.rgba(1, 1, 1, 0.05); crystal: Qt.rgba(1, 1, 1, 0.04) }
        pressed { common: Qt.rgba(0, 0, 0, 0.03) }
    }
    property Palette outsideBorderColor: Palette {
        normal { common: Qt.rgba(0, 0, 0, 0.08); crystal: Qt.rgba(0, 0, 0, 0.06) }
        normalDark { common: Qt.rgba(0, 0, 0, 0.35); crystal: Qt.rgba(0, 0, 0, 0.25) }
    }
    property Palette dropShadowColor: Palette {
        normal { common: Qt.rgba(0, 0, 0, 0.06); crystal: Qt.rgba(0, 0, 0, 0.04) }
        normalDark { common: Qt.rgba(0, 0, 0, 0.25) }
    }

    implicitWidth: Style.button.width
    implicitHeight: Style.button.height

    // a soft line under the panel, as if lit from above
    Rectangle {
        visible: panel.dropShadowColor !== null && panel.ColorSelector.controlState !== YTK.PressedState
        width: parent.width
        height: parent.height
        y: 1
        radius: panel.radius
        antialiasing: true
        color: panel.dropShadowColor ? panel.ColorSelector.dropShadowColor : "transparent"
    }
    Rectangle {
        anchors.fill: parent
        radius: panel.radius
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: panel.ColorSelector.color1 }
            GradientStop { position: 1; color: panel.ColorSelector.color2 }
        }
    }
    InsideBoxBorder {
        anchors.fill: parent
        visible: panel.insideBorderColor !== null
        radius: panel.radius
        color: panel.insideBorderColor ? panel.ColorSelector.insideBorderColor : "transparent"
    }
    OutsideBoxBorder {
        anchors.fill: parent
        visible: panel.outsideBorderColor !== null
        radius: panel.radius
        color: panel.outsideBorderColor ? panel.ColorSelector.outsideBorderColor : "transparent"
    }
}
