import QtQuick
import QtQuick.Controls
import org.tavrin.ytk
import org.tavrin.startgrid 1.0

// The debug switches. Made on its first use; its content exists only while
// it is shown.
DialogWindow {
    id: debugWindow
    title: "Debug"
    width: 400
    height: 400
    minimumWidth: 400
    maximumWidth: 400
    minimumHeight: 400
    maximumHeight: 400

    Loader {
        anchors.fill: parent
        anchors.topMargin: 10
        active: debugWindow.visible

        sourceComponent: Column {
            spacing: 15

            Switch {
                text: "Use regular window (need restart)"
                checked: DebugHelper.useRegularWindow
                onToggled: DebugHelper.useRegularWindow = checked
            }

            Switch {
                text: "Avoid launch application"
                checked: DebugHelper.avoidLaunchApp
                onToggled: DebugHelper.avoidLaunchApp = checked
            }

            Switch {
                text: "Avoid hide startgrid window"
                checked: DebugHelper.avoidHideWindow
                onToggled: DebugHelper.avoidHideWindow = checked
            }

            ToolButton {
                text: "Close startgrid application"
                onClicked: Qt.quit()
            }
        }
    }
}
