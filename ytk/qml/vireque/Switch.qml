import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.Switch {
    id: control
    readonly property bool dark: YTK.themeType === ApplicationHelper.DarkType

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 4
    spacing: 10
    hoverEnabled: true

    indicator: Rectangle {
        implicitWidth: Style.switchButton.width
        implicitHeight: Style.switchButton.height
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding
                                             : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        antialiasing: true
        opacity: control.enabled ? 1 : 0.4
        color: {
            if (control.checked) {
                const c = control.palette.highlight
                return control.down ? Qt.darker(c, 1.12) : control.hovered ? Qt.lighter(c, 1.08) : c
            }
            const a = (control.dark ? 0.16 : 0.14) + (control.hovered ? 0.05 : 0) + (control.down ? 0.06 : 0)
            return control.dark ? Qt.rgba(1, 1, 1, a) : Qt.rgba(0, 0, 0, a)
        }
        Behavior on color { ColorAnimation { duration: Style.control.animationDuration } }

        Rectangle {
            readonly property real margin: Style.switchButton.handleMargin
            width: parent.height - 2 * margin
            height: width
            radius: width / 2
            y: margin
            x: control.visualPosition * (parent.width - width - 2 * margin) + margin
            color: "white"
            antialiasing: true
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, control.checked ? 0.08 : 0.12)
            Behavior on x {
                enabled: !control.down
                NumberAnimation { duration: Style.control.animationDuration; easing.type: Easing.OutCubic }
            }
        }
        FocusBoxBorder {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            visible: control.visualFocus
            color: control.palette.highlight
        }
    }

    contentItem: Text {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        color: control.palette.windowText
        opacity: control.enabled ? 1 : 0.4
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
