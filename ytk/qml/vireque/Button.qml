import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.Button {
    id: control

    // text colour per state and theme; replaced by warning buttons
    property Palette textColor: Palette {
        normal {
            common: control.highlighted ? control.palette.highlightedText : control.palette.buttonText
            crystal: control.highlighted ? control.palette.highlightedText : control.palette.buttonText
        }
        // the palette's disabled group is faded already
        disabled {
            common: control.highlighted ? control.palette.highlightedText : control.palette.buttonText
            crystal: control.highlighted ? control.palette.highlightedText : control.palette.buttonText
        }
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: Style.button.vPadding
    horizontalPadding: Style.button.hPadding
    spacing: 6
    hoverEnabled: true
    icon.width: Style.control.iconSize
    icon.height: Style.control.iconSize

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
    }
    background: P.ButtonPanel {
        button: control
        implicitWidth: Style.button.width
        implicitHeight: Style.button.height
    }
}
