import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.CheckBox {
    id: control
    readonly property bool dark: YTK.themeType === ApplicationHelper.DarkType

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)
    padding: 4
    spacing: 8
    hoverEnabled: true

    indicator: Rectangle {
        implicitWidth: Style.checkBox.size
        implicitHeight: Style.checkBox.size
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding
                                             : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: Style.checkBox.radius
        antialiasing: true
        opacity: control.enabled ? 1 : 0.4
        readonly property bool on: control.checkState !== Qt.Unchecked
        color: on ? (control.down ? Qt.darker(control.palette.highlight, 1.12) : control.palette.highlight)
                  : (control.dark ? Qt.rgba(1, 1, 1, control.hovered ? 0.12 : 0.07)
                                  : (control.hovered ? "#f5f6f8" : "#ffffff"))
        border.width: on ? 0 : 1
        border.color: control.dark ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(0, 0, 0, control.hovered ? 0.35 : 0.25)

        YciIcon {
            anchors.centerIn: parent
            width: 14
            height: 14
            sourceSize.width: 14
            sourceSize.height: 14
            visible: control.checkState === Qt.Checked
            name: "ytk_check_mark"
            color: control.palette.highlightedText
        }
        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 2
            radius: 1
            visible: control.checkState === Qt.PartiallyChecked
            color: control.palette.highlightedText
        }
        FocusBoxBorder {
            anchors.fill: parent
            anchors.margins: -3
            radius: Style.checkBox.radius + 3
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
