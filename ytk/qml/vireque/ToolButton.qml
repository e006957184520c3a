import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.ToolButton {
    id: control

    // text colour per state, family and theme; scenes may replace it
    property Palette textColor: Palette {
        normal {
            common: control.flat ? control.palette.windowText : control.palette.buttonText
            crystal: control.flat ? control.palette.windowText : control.palette.buttonText
        }
        // the palette's disabled group is faded already
        disabled {
            common: control.flat ? control.palette.windowText : control.palette.buttonText
            crystal: control.flat ? control.palette.windowText : control.palette.buttonText
        }
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 6
    flat: true
    hoverEnabled: true
    icon.width: Style.toolButton.iconSize
    icon.height: Style.toolButton.iconSize

    // Return and Enter act on a focused button as Space does
    Keys.onPressed: function (event) {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat && enabled) {
            if (checkable)
                toggle()
            clicked()
            event.accepted = true
        }
    }

    contentItem: P.IconLabel {
        iconName: control.icon.name.length > 0 ? control.icon.name : String(control.icon.source)
        iconWidth: control.icon.width
        iconHeight: control.icon.height
        iconColor: control.icon.color
        text: control.text
        font: control.font
        color: control.ColorSelector.textColor
        display: control.display
        spacing: control.spacing
        opacity: control.enabled ? 1 : 0.4
    }
    background: P.ButtonPanel {
        button: control
        implicitWidth: Style.toolButton.width
        implicitHeight: Style.toolButton.height
        radius: Style.toolButton.radius
    }
}
