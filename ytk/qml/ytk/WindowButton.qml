import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style

// A title bar button (close, by default) drawn from a built-in icon.
T.Button {
    id: control
    property string iconName: "ytk_window_close"
    // the glyph keeps the size of the title's text; the button around it is
    // only the hit area
    property int glyphSize: 12
    readonly property bool dark: YTK.themeType === ApplicationHelper.DarkType

    implicitWidth: Style.dialogWindow.closeButtonSize
    implicitHeight: Style.dialogWindow.closeButtonSize
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    Accessible.name: iconName === "ytk_window_close" ? qsTr("Close") : ""

    contentItem: Item {
        YciIcon {
            objectName: "windowButtonGlyph"
            anchors.centerIn: parent
            width: control.glyphSize
            height: control.glyphSize
            name: control.iconName
            sourceSize.width: width
            sourceSize.height: height
            color: control.hovered && control.iconName === "ytk_window_close" ? "white" : control.palette.windowText
        }
    }
    background: Rectangle {
        radius: width / 2
        antialiasing: true
        color: {
            if (!control.hovered)
                return "transparent"
            if (control.iconName === "ytk_window_close")
                return control.down ? "#c73a30" : "#e5493e"
            return control.dark ? Qt.rgba(1, 1, 1, control.down ? 0.16 : 0.1)
                                : Qt.rgba(0, 0, 0, control.down ? 0.14 : 0.08)
        }
        Behavior on color { ColorAnimation { duration: Style.control.animationDuration } }
    }
}
