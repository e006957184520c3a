import QtQuick
import QtQuick.Controls
import org.tavrin.ytk
import org.tavrin.ytk.style

// The window's frosted backdrop. What lies behind a window can only be read
// by the compositor; here the window colour is laid translucently over it
// where a compositor blends it, and opaquely where none does.
Control {
    id: root

    // the item (usually the window's content item) whose window is backed
    property Item control: parent
    property real radius: YWindow.windowRadius
    readonly property bool valid: YTK.hasComposite
    readonly property bool dark: YTK.themeType === ApplicationHelper.DarkType
    property color blendColor: {
        const c = root.palette.window
        if (!valid)
            return c
        return Qt.rgba(c.r, c.g, c.b, dark ? Style.behindWindowBlur.darkAlpha
                                           : Style.behindWindowBlur.lightAlpha)
    }

    anchors.fill: control
    z: -1
    padding: 0
    focusPolicy: Qt.NoFocus
    hoverEnabled: false

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: root.radius
            antialiasing: true
            color: root.blendColor
        }
        // a faint sheen from the top edge keeps large areas from looking flat
        Rectangle {
            anchors.fill: parent
            radius: root.radius
            antialiasing: true
            gradient: Gradient {
                GradientStop { position: 0.0; color: root.dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(1, 1, 1, 0.45) }
                GradientStop { position: 0.35; color: root.dark ? Qt.rgba(1, 1, 1, 0.015) : Qt.rgba(1, 1, 1, 0.12) }
                GradientStop { position: 1.0; color: root.dark ? Qt.rgba(0, 0, 0, 0.06) : Qt.rgba(0, 0, 0, 0.015) }
            }
        }
    }
}
