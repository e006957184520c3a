import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.ItemDelegate {
    id: control

    // text colour per state, family and theme; scenes may replace it
    property Palette textColor: Palette {
        normal {
            common: control.highlighted ? control.palette.highlightedText : control.palette.windowText
            crystal: control.highlighted ? control.palette.highlightedText : control.palette.windowText
        }
        // the palette's disabled group is faded already
        disabled {
            common: control.highlighted ? control.palette.highlightedText : control.palette.windowText
            crystal: control.highlighted ? control.palette.highlightedText : control.palette.windowText
        }
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    verticalPadding: Style.itemDelegate.vPadding
    horizontalPadding: Style.itemDelegate.hPadding
    spacing: Style.itemDelegate.spacing
    hoverEnabled: true
    icon.width: Style.itemDelegate.iconSize
    icon.height: Style.itemDelegate.iconSize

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
        alignment: Qt.AlignLeft | Qt.AlignVCenter
        reserveIconSpace: true
        opacity: control.enabled ? 1 : 0.4
    }
    background: Item {
        implicitHeight: Style.itemDelegate.height
        BoxPanel {
            anchors.fill: parent
            radius: Style.itemDelegate.radius
            visible: !control.highlighted && (control.hovered || control.down || control.checked)
            outsideBorderColor: null
        }
        Rectangle {
            anchors.fill: parent
            radius: Style.itemDelegate.radius
            visible: control.highlighted
            color: control.palette.highlight
        }
        FocusBoxBorder {
            anchors.fill: parent
            radius: Style.itemDelegate.radius
            visible: control.visualFocus
            color: control.palette.highlight
        }
    }
}
