import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.Popup {
    id: control
    readonly property bool dark: YTK.themeType === ApplicationHelper.DarkType

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    padding: Style.popup.padding

    background: P.PopupPanel {
        implicitWidth: Style.popup.width
        implicitHeight: Style.popup.height
        radius: Style.popup.radius
        color: control.dark ? "#2c2e33" : "#fdfdfe"
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.12)
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
    T.Overlay.modeless: Rectangle {
        color: "transparent"
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.95; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
    }
}
