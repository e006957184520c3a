import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
// the module itself, for its singleton
import org.tavrin.ytk.private as P

// The panel behind a push or tool button. A flat button (tool buttons) is
// clear until hovered; a push button is a raised panel. Palettes may be
// replaced, and a border palette set to null to leave the border out.
Item {
    id: panel

    // the button whose states the panel shows
    required property T.Button button
    property real radius: Style.control.radius
    readonly property bool flat: !!button && !!button.flat
    readonly property bool checked: !!button && !!button.checkable && !!button.checked
    readonly property bool highlighted: !!button && !!button.highlighted
    property Palette color1: flat ? P.ButtonPalettes.flat : P.ButtonPalettes.raisedTop
    property Palette color2: flat ? P.ButtonPalettes.flat : P.ButtonPalettes.raisedBottom
    property Palette insideBorderColor: flat ? null : P.ButtonPalettes.raisedInside
    property Palette outsideBorderColor: flat ? null : P.ButtonPalettes.raisedOutside
    property bool showFocusFrame: true

    ColorSelector.controlState: {
        if (!button || !button.enabled)
            return YTK.DisabledState
        if (button.down || button.pressed)
            return YTK.PressedState
        if (button.hovered)
            return YTK.HoveredState
        return YTK.NormalState
    }

    implicitWidth: flat ? Style.toolButton.width : Style.button.width
    implicitHeight: flat ? Style.toolButton.height : Style.button.height

    // The software renderer keeps a picture for every rounded rectangle, drawn
    // or not: each layer exists only while its state shows it, so a page of
    // resting flat buttons keeps nothing here. Only the resolved colours are
    // read (invalid where there is no palette): reading the palette
    // properties too made a binding loop while the button was being set up.
    readonly property bool filled: {
        const c1 = ColorSelector.color1
        const c2 = ColorSelector.color2
        return (c1.valid && c1.a > 0) || (c2.valid && c2.a > 0)
    }

    // the layers' components reach the panel by its id
    // qmllint disable unqualified

    // soft shade under a raised panel
    Loader {
        active: !panel.flat && panel.outsideBorderColor !== null
                && panel.ColorSelector.controlState !== YTK.PressedState
        width: parent.width
        height: parent.height
        y: 1
        sourceComponent: Rectangle {
            radius: panel.radius
            antialiasing: true
            color: panel.ColorSelector.dark ? Qt.rgba(0, 0, 0, 0.25) : Qt.rgba(0, 0, 0, 0.07)
        }
    }
    Loader {
        anchors.fill: parent
        active: panel.filled
        sourceComponent: Rectangle {
            radius: panel.radius
            antialiasing: true
            gradient: Gradient {
                GradientStop { position: 0; color: panel.color1 ? panel.ColorSelector.color1 : "transparent" }
                GradientStop { position: 1; color: panel.color2 ? panel.ColorSelector.color2 : "transparent" }
            }
        }
    }
    // checked and highlighted buttons take the accent colour
    Loader {
        anchors.fill: parent
        active: panel.checked || panel.highlighted
        sourceComponent: Rectangle {
            radius: panel.radius
            antialiasing: true
            color: {
                const c = panel.button ? panel.button.palette.highlight : "#2d7ff9"
                if (panel.highlighted && !panel.flat)
                    return panel.ColorSelector.controlState === YTK.PressedState ? Qt.darker(c, 1.15)
                         : panel.ColorSelector.controlState === YTK.HoveredState ? Qt.lighter(c, 1.08) : c
                return Qt.rgba(c.r, c.g, c.b, panel.ColorSelector.dark ? 0.3 : 0.16)
            }
        }
    }
    Loader {
        anchors.fill: parent
        active: panel.insideBorderColor !== null
        sourceComponent: InsideBoxBorder {
            radius: panel.radius
            color: panel.insideBorderColor ? panel.ColorSelector.insideBorderColor : "transparent"
        }
    }
    Loader {
        anchors.fill: parent
        active: panel.outsideBorderColor !== null
        sourceComponent: OutsideBoxBorder {
            radius: panel.radius
            color: panel.outsideBorderColor ? panel.ColorSelector.outsideBorderColor : "transparent"
        }
    }
    Loader {
        anchors.fill: parent
        anchors.margins: -2
        active: panel.showFocusFrame && !!panel.button && !!panel.button.visualFocus
        sourceComponent: FocusBoxBorder {
            radius: panel.radius + 2
            color: panel.button ? panel.button.palette.highlight : "#2d7ff9"
        }
    }
    // qmllint enable unqualified
}
