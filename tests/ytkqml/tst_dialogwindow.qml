import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import QtTest
import org.tavrin.ytk
import org.tavrin.ytk.style

Item {
    id: root

    // sized the way the launcher's confirmation dialog is: fixed to its content
    DialogWindow {
        id: dialog
        icon: "setting"
        title: "Dialog"
        minimumWidth: column.implicitWidth + 2 * Style.dialogWindow.contentHMargin
        maximumWidth: minimumWidth
        minimumHeight: column.implicitHeight + Style.dialogWindow.titleBarHeight
        maximumHeight: minimumHeight

        ColumnLayout {
            id: column
            spacing: 0
            Label {
                id: message
                Layout.preferredWidth: 400
                Layout.margins: 10
                wrapMode: Text.Wrap
                text: "Are you sure?"
            }
            Rectangle {
                Layout.preferredWidth: 200
                Layout.preferredHeight: 40
            }
        }
    }

    TestCase {
        name: "DialogWindow"
        when: windowShown

        function cleanup() {
            dialog.close()
        }

        function test_fixedToContent() {
            dialog.show()
            tryCompare(dialog, "visible", true)
            const contentWidth = 420
            compare(column.implicitWidth, contentWidth)
            compare(dialog.width, contentWidth + 2 * Style.dialogWindow.contentHMargin)
            compare(dialog.height, column.implicitHeight + Style.dialogWindow.titleBarHeight)
            // content sits below the title bar, inside the side margins
            const p = column.mapToItem(dialog.contentItem, 0, 0)
            compare(p.x, Style.dialogWindow.contentHMargin)
            compare(p.y, Style.dialogWindow.titleBarHeight)
            // a fixed dialog offers no system resize
            verify(!dialog.YWindow.enableSystemResize)
        }

        function test_longTextGrowsHeightNotWidth() {
            dialog.show()
            const width = dialog.width
            const height = dialog.height
            message.text = "Are you sure you want to uninstall " + "A Very Long Application Name ".repeat(6) + "?"
            tryVerify(() => dialog.height > height)
            compare(dialog.width, width)
            message.text = "Are you sure?"
            tryCompare(dialog, "height", height)
        }

        function test_showAndClose() {
            dialog.show()
            tryCompare(dialog, "visible", true)
            compare(dialog.header.height, Style.dialogWindow.titleBarHeight)
            dialog.close()
            tryCompare(dialog, "visible", false)
            dialog.open()
            tryCompare(dialog, "visible", true)
        }
    }
}
