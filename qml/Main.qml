import QtQuick
import QtQuick.Window
import QtQuick.Controls
import org.tavrin.startgrid 1.0

QtObject {
    id: root

    readonly property size windowedFrameSize: Qt.size(680, 500)

    function updateWindowVisibilityAndPosition() {
        if (!LauncherController.visible)
            return
        if (LauncherController.currentFrame === "WindowedFrame") {
            windowedFrameWindow.setGeometry(0, 0, windowedFrameSize.width, windowedFrameSize.height)
            windowedFrameWindow.requestActivate()
        } else {
            fullscreenFrameWindow.setGeometry(Screen.virtualX, Screen.virtualY, Screen.width, Screen.height)
            fullscreenFrameWindow.requestActivate()
        }
    }

    property var windowedFrameWindow: ApplicationWindow {
        objectName: "WindowedFrameApplicationWindow"
        title: "Windowed Frame"
        visible: LauncherController.visible && LauncherController.currentFrame === "WindowedFrame"
        width: root.windowedFrameSize.width
        height: root.windowedFrameSize.height
        flags: DebugHelper.useRegularWindow ? Qt.Window
                                            : (Qt.WindowStaysOnTopHint | Qt.FramelessWindowHint | Qt.Tool)
        color: "transparent"

        onVisibleChanged: root.updateWindowVisibilityAndPosition()

        onActiveChanged: {
            if (!active && !DebugHelper.avoidHideWindow
                    && LauncherController.currentFrame === "WindowedFrame"
                    && !LauncherController.shouldAvoidHideOrActive()) {
                LauncherController.hideWithTimer()
            }
        }

        Loader {
            anchors.fill: parent
            focus: true
            source: "WindowedFrame.qml"

            DebugBadge {}
        }
    }

    property var fullscreenFrameWindow: ApplicationWindow {
        objectName: "FullscreenFrameApplicationWindow"
        title: "Fullscreen Frame"
        visible: LauncherController.visible && LauncherController.currentFrame !== "WindowedFrame"
        width: Screen.width
        height: Screen.height
        flags: DebugHelper.useRegularWindow ? Qt.Window : (Qt.FramelessWindowHint | Qt.Tool)

        onVisibleChanged: {
            if (visible)
                requestActivate()
        }

        Loader {
            anchors.fill: parent
            focus: true
            source: "FullscreenFrame.qml"

            DebugBadge {}
        }
    }

    // Opened from the debug badge; its content exists only while it is shown.
    property var debugDialog: Window {
        title: "Debug"
        width: 400
        height: 400
        minimumWidth: 400
        minimumHeight: 400
        maximumWidth: 400
        maximumHeight: 400

        function open() {
            show()
            raise()
            requestActivate()
        }

        Loader {
            anchors.fill: parent
            anchors.margins: 20
            active: parent.visible
            source: "DebugDialog.qml"
        }
    }

    component DebugBadge: Label {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        z: 999
        visible: DebugHelper.qtDebugEnabled
        text: "/ / Under Construction / /"
        background: Rectangle {
            color: Qt.rgba(1, 1, 0, 0.5)
        }

        MouseArea {
            anchors.fill: parent
            onClicked: root.debugDialog.open()
        }
    }
}
