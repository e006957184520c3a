import QtQuick
import QtQuick.Window
import QtQuick.Controls
import org.tavrin.ytk
import org.tavrin.ytk.style

// A toolkit dialog: a frameless window with its own title bar (icon, title
// and close button) above the content. Content is laid out from
// `Style.dialogWindow.contentHMargin` at the sides and below the title bar.
Window {
    id: root

    // icon name shown at the left of the title bar
    property string icon
    // the title names the dialog on the accessibility bus even when not drawn
    property bool titleVisible: true
    property alias header: titleBar
    property alias contentArea: contentArea
    default property alias content: contentArea.data
    readonly property int contentHMargin: Style.dialogWindow.contentHMargin
    readonly property int titleBarHeight: Style.dialogWindow.titleBarHeight

    function open() {
        show()
        raise()
        requestActivate()
    }

    // however it was shown: without a window manager nobody else gives it the keyboard
    onVisibleChanged: {
        if (visible) {
            raise()
            requestActivate()
        }
    }

    flags: Qt.Dialog | Qt.FramelessWindowHint
    color: YWindow.windowRadius > 0 ? "transparent" : frame.palette.window
    // kept inside the size limits on every platform, so a dialog whose limits
    // are equal has exactly that size even where no window manager enforces it
    width: Math.min(Math.max(Style.dialogWindow.width, minimumWidth), maximumWidth)
    height: Math.min(Math.max(titleBarHeight + 120, minimumHeight), maximumHeight)
    YWindow.enabled: true
    YWindow.enableSystemResize: minimumWidth !== maximumWidth || minimumHeight !== maximumHeight

    Control {
        id: frame
        anchors.fill: parent
        padding: 0
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            radius: root.YWindow.windowRadius
            antialiasing: true
            color: frame.palette.window
            InsideBoxBorder {
                anchors.fill: parent
                radius: parent.radius
                color: YTK.themeType === ApplicationHelper.DarkType ? Qt.rgba(1, 1, 1, 0.08)
                                                                      : Qt.rgba(0, 0, 0, 0.1)
            }
        }
    }

    Item {
        id: body
        anchors.fill: parent
        Accessible.role: Accessible.Dialog
        Accessible.name: root.title

        Item {
            id: titleBar
            width: parent.width
            height: root.titleBarHeight

            YciIcon {
                id: titleIcon
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: Style.dialogWindow.iconSize
                height: Style.dialogWindow.iconSize
                sourceSize.width: width
                sourceSize.height: height
                name: root.icon
                visible: root.icon.length > 0
            }
            Label {
                // centred on the window, clear of the icon and the close button
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 2 * (closeButton.width + 16))
                visible: root.titleVisible
                text: root.title
                elide: Text.ElideRight
                font: YTK.fontManager.t6
            }
            WindowButton {
                id: closeButton
                objectName: "dialogCloseButton"
                anchors.right: parent.right
                anchors.rightMargin: 7
                anchors.verticalCenter: parent.verticalCenter
                onClicked: root.close()
            }
        }

        Item {
            id: contentArea
            x: root.contentHMargin
            y: root.titleBarHeight
            width: root.width - 2 * root.contentHMargin
            height: root.height - root.titleBarHeight
        }
    }

    Shortcut {
        // QKeySequence's enumeration, which the tooling does not see
        sequence: StandardKey.Cancel // qmllint disable unqualified
        onActivated: root.close()
    }
}
