import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.MenuItem {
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
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 6
    leftPadding: 10 + (mirrored && reserveTrailing ? 16 + spacing : 0)
    rightPadding: 10 + (!mirrored && reserveTrailing ? 16 + spacing : 0)
    spacing: 8
    hoverEnabled: true
    icon.width: 16
    icon.height: 16
    // the menu's arrow keys pass over entries that take no focus
    focusPolicy: visible ? Qt.TabFocus : Qt.NoFocus

    // Every entry's text starts at the same place: the check mark and the
    // submenu arrow sit at the trailing end.
    readonly property bool reserveTrailing: checkable || subMenu
    readonly property color foreground: control.ColorSelector.textColor

    contentItem: P.IconLabel {
        iconName: control.icon.name.length > 0 ? control.icon.name : String(control.icon.source)
        iconWidth: control.icon.width
        iconHeight: control.icon.height
        iconColor: control.icon.color
        text: control.text
        font: control.font
        color: control.foreground
        display: control.display
        spacing: control.spacing
        alignment: Qt.AlignLeft | Qt.AlignVCenter
        opacity: control.enabled ? 1 : 0.4
    }

    indicator: YciIcon {
        x: control.mirrored ? 10 : control.width - width - 10
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 16
        height: 16
        sourceSize.width: 16
        sourceSize.height: 16
        visible: control.checked
        name: "ytk_check_mark"
        color: control.foreground
    }

    arrow: YciIcon {
        x: control.mirrored ? 10 : control.width - width - 10
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 16
        height: 16
        sourceSize.width: 16
        sourceSize.height: 16
        visible: control.subMenu
        name: "ytk_menu_arrow"
        color: control.foreground
    }

    background: Rectangle {
        implicitWidth: Style.menu.width - 2 * Style.menu.padding
        implicitHeight: Style.menu.itemHeight
        radius: Style.menu.itemRadius
        color: control.palette.highlight
        visible: control.highlighted || control.down
        opacity: control.down ? 0.85 : 1
    }
}
