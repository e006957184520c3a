import QtQuick
import Vireque as V
import org.tavrin.ytk
import org.tavrin.ytk.style

// A search field: the magnifier and the placeholder sit in the middle while
// it is empty and unfocused, and move to the left once the user types; a
// clear button empties it.
V.TextField {
    id: control

    property string placeholder
    readonly property bool editing: activeFocus || text.length > 0

    placeholderText: ""
    leftPadding: searchIcon.width + Style.edit.hPadding + 6
    rightPadding: clearButton.visible ? clearButton.width + 6 : Style.edit.hPadding
    selectByMouse: true
    Accessible.name: placeholder
    Accessible.searchEdit: true

    Keys.onEscapePressed: function (event) {
        if (text.length > 0) {
            clear()
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    // Only a change between editing and resting slides the hint; while a
    // new frame lays the field out, the hint follows its size at once.
    onEditingChanged: hint.sliding = control.visible && control.width > 0

    Item {
        id: hint
        objectName: "searchHint"
        property bool sliding: false
        readonly property real restX: (control.width - width) / 2
        x: control.editing ? Style.edit.hPadding : restX
        height: control.height
        width: searchIcon.width + (placeholderLabel.visible ? 6 + placeholderLabel.implicitWidth : 0)
        Behavior on x {
            enabled: hint.sliding
            NumberAnimation {
                duration: Style.control.animationDuration
                easing.type: Easing.OutCubic
                onRunningChanged: if (!running) hint.sliding = false
            }
        }

        YciIcon {
            id: searchIcon
            anchors.verticalCenter: parent.verticalCenter
            width: Style.edit.iconSize
            height: Style.edit.iconSize
            sourceSize.width: width
            sourceSize.height: height
            name: "ytk_search_indicator"
            color: control.palette.placeholderText
        }
        Text {
            id: placeholderLabel
            anchors.left: searchIcon.right
            anchors.leftMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            visible: control.text.length === 0 && control.preeditText.length === 0
            text: control.placeholder
            font: control.font
            color: control.palette.placeholderText
            elide: Text.ElideRight
            width: Math.min(implicitWidth, control.width - searchIcon.width - 2 * Style.edit.hPadding - 6)
        }
    }

    V.ToolButton {
        id: clearButton
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(control.height - 8, 26)
        height: width
        visible: control.text.length > 0 && control.enabled && !control.readOnly
        focusPolicy: Qt.NoFocus
        icon.name: "ytk_edit_clear"
        Accessible.name: qsTr("Clear")
        icon.width: 14
        icon.height: 14
        onClicked: {
            control.clear()
            control.forceActiveFocus()
        }
    }
}
