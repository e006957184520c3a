import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.ScrollBar {
    id: control
    readonly property bool dark: YTK.themeType === ApplicationHelper.DarkType

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: Style.scrollBar.padding
    visible: control.policy !== T.ScrollBar.AlwaysOff
    minimumSize: orientation === Qt.Horizontal ? Style.scrollBar.minimumLength / Math.max(1, width)
                                               : Style.scrollBar.minimumLength / Math.max(1, height)
    hoverEnabled: true

    contentItem: Rectangle {
        property real thickness: control.interactive && (control.hovered || control.pressed)
                                          ? Style.scrollBar.activeWidth : Style.scrollBar.width
        implicitWidth: control.orientation === Qt.Vertical ? Style.scrollBar.activeWidth : 40
        implicitHeight: control.orientation === Qt.Horizontal ? Style.scrollBar.activeWidth : 40
        width: control.orientation === Qt.Vertical ? thickness : parent ? parent.width : implicitWidth
        height: control.orientation === Qt.Horizontal ? thickness : parent ? parent.height : implicitHeight
        x: control.orientation === Qt.Vertical ? control.leftPadding + control.availableWidth - thickness : undefined
        radius: thickness / 2
        antialiasing: true
        color: {
            const a = control.pressed ? 0.55 : control.hovered ? 0.42 : 0.3
            return control.dark ? Qt.rgba(1, 1, 1, a) : Qt.rgba(0, 0, 0, a)
        }
        opacity: control.policy === T.ScrollBar.AlwaysOn || (control.active && control.size < 1.0) ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
        Behavior on thickness { NumberAnimation { duration: 100 } }
    }
}
