import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.startgrid 1.0

// The letter page: jump to the first application of a letter.
Control {
    id: letterPage
    objectName: "AlphabetCategory"

    property var existingSections: []
    readonly property var characters: ["&", "#", ...Array.from({ length: 26 }, (_, i) => String.fromCharCode(65 + i))]
    readonly property alias grid: letterGrid

    signal backClicked()
    signal categoryClicked(string character)

    padding: 0
    focusPolicy: Qt.NoFocus

    // its parts have ids, so it is made at once, as it always was
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            spacing: 16

            ToolButton {
                objectName: "backButton"
                icon.name: "back"
                Accessible.name: "Back"
                onClicked: letterPage.backClicked()
            }
            Item {
                Layout.fillWidth: true
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            GridViewContainer {
                id: letterGrid
                objectName: "letterGrid"
                anchors.centerIn: parent
                width: parent.width
                height: parent.height * 5 / 6
                rows: 7
                columns: 4
                padding: 10
                focus: true
                interactive: false
                activeGridViewFocusOnTab: true
                accessibleName: qsTr("Jump to letter")
                model: letterPage.characters

                // the letters work on the page; Qt 6.4's lint sees no ids from inside a delegate
                // qmllint disable unqualified
                delegate: ToolButton {
                    id: letterButton
                    required property string modelData
                    width: letterGrid.cellSize
                    height: letterGrid.cellSize
                    objectName: "letter_" + modelData
                    text: modelData
                    font: YTK.fontManager.t5
                    focusPolicy: Qt.NoFocus
                    enabled: letterPage.existingSections.indexOf(modelData) >= 0
                    onClicked: letterPage.categoryClicked(modelData)
                    Keys.onReturnPressed: letterPage.categoryClicked(modelData)
                    Keys.onEnterPressed: letterPage.categoryClicked(modelData)
                }
                // qmllint enable unqualified
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            spacing: 10

            ToolButton {
                icon.name: "shutdown"
                icon.width: 18
                icon.height: 18
                Accessible.name: qsTranslate("WindowedFrame", "Power")
                T.ToolTip.text: qsTranslate("WindowedFrame", "Power")
                T.ToolTip.visible: hovered
                T.ToolTip.delay: 1000
                onClicked: DesktopIntegration.openShutdownScreen()
            }
            ToolButton {
                icon.name: "setting"
                icon.width: 18
                icon.height: 18
                Accessible.name: qsTranslate("WindowedFrame", "Control Center")
                T.ToolTip.text: qsTranslate("WindowedFrame", "Control Center")
                T.ToolTip.visible: hovered
                T.ToolTip.delay: 1000
                onClicked: DesktopIntegration.openSystemSettings()
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }
}
