import QtQuick
import org.tavrin.ytk

// Icon and text side by side (or alone) for buttons, delegates and menu items.
Item {
    id: root

    property string iconName
    property real iconWidth: 16
    property real iconHeight: 16
    property color iconColor: "transparent"
    property bool recolorIcon: true
    property string text
    property font font
    property color color
    property real spacing: 6
    property int display: 2   // AbstractButton: IconOnly 0, TextOnly 1, TextBesideIcon 2, TextUnderIcon 3
    property int alignment: Qt.AlignCenter
    property int elide: Text.ElideRight

    // rows of a list keep the icon column even when an icon is missing
    property bool reserveIconSpace: false
    readonly property bool hasIcon: iconName.length > 0 && display !== 1
                                    && (icon.status === YciIcon.Ready || reserveIconSpace)
    readonly property bool hasText: text.length > 0 && display !== 0
    readonly property bool vertical: display === 3

    implicitWidth: vertical ? Math.max(hasIcon ? iconWidth : 0, hasText ? label.implicitWidth : 0)
                            : (hasIcon ? iconWidth : 0) + (hasIcon && hasText ? spacing : 0)
                              + (hasText ? label.implicitWidth : 0)
    implicitHeight: vertical ? (hasIcon ? iconHeight : 0) + (hasIcon && hasText ? spacing : 0)
                               + (hasText ? label.implicitHeight : 0)
                             : Math.max(hasIcon ? iconHeight : 0, hasText ? label.implicitHeight : 0)

    readonly property real usedWidth: Math.min(width, implicitWidth)
    readonly property real startX: (alignment & Qt.AlignLeft) ? 0
                                 : (alignment & Qt.AlignRight) ? width - usedWidth
                                 : (width - usedWidth) / 2

    YciIcon {
        id: icon
        name: root.display === 1 ? "" : root.iconName
        visible: root.hasIcon
        width: root.iconWidth
        height: root.iconHeight
        sourceSize.width: width
        sourceSize.height: height
        color: root.recolorIcon ? (root.iconColor.a > 0 ? root.iconColor : root.color) : "transparent"
        x: root.vertical ? (root.width - width) / 2 : root.startX
        y: root.vertical ? (root.height - root.implicitHeight) / 2 : (root.height - height) / 2
    }
    Text {
        id: label
        visible: root.hasText
        text: root.text
        font: root.font
        color: root.color
        elide: root.elide
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: root.vertical ? Text.AlignHCenter : Text.AlignLeft
        x: root.vertical ? 0 : root.startX + (root.hasIcon ? root.iconWidth + root.spacing : 0)
        y: root.vertical ? icon.y + (root.hasIcon ? root.iconHeight + root.spacing : 0)
                         : (root.height - height) / 2
        width: root.vertical ? root.width
                             : Math.max(0, Math.min(implicitWidth, root.width - (x - 0)))
    }
}
