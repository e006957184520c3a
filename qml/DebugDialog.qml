import QtQuick
import QtQuick.Controls
import org.tavrin.startgrid 1.0

Column {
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
