import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

import QtQuick.Controls.impl as Impl

T.TextField {
    id: control
    readonly property bool dark: YTK.themeType === ApplicationHelper.DarkType
    // scenes over pictures give the field a backdrop that carries its text
    property color backgroundColor: {
        const a = (control.dark ? 0.08 : 0.055) + (control.hovered && !control.activeFocus ? 0.03 : 0)
        return control.dark ? Qt.rgba(1, 1, 1, a) : Qt.rgba(0, 0, 0, a)
    }

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
                   || Math.max(contentWidth, placeholder.implicitWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding,
                             placeholder.implicitHeight + topPadding + bottomPadding)
    padding: 6
    leftPadding: Style.edit.hPadding
    rightPadding: Style.edit.hPadding
    hoverEnabled: true
    verticalAlignment: TextInput.AlignVCenter

    color: control.palette.text
    selectionColor: control.palette.highlight
    selectedTextColor: control.palette.highlightedText
    placeholderTextColor: control.palette.placeholderText

    Impl.PlaceholderText {
        id: placeholder
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        visible: !control.length && !control.preeditText && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
        elide: Text.ElideRight
        renderType: control.renderType
    }

    background: Rectangle {
        implicitWidth: Style.edit.width
        implicitHeight: Style.edit.height
        radius: Style.edit.radius
        antialiasing: true
        color: control.backgroundColor
        border.width: control.activeFocus ? 2 : 1
        border.color: control.activeFocus ? control.palette.highlight
                                          : (control.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04))
        Behavior on border.color { ColorAnimation { duration: Style.control.animationDuration } }
    }
}
