import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.startgrid 1.0

// Asks before an application is uninstalled. Made on its first use, so that
// a start loads none of the dialog's types; its texts keep the context they
// were translated in, the main scene's.
DialogWindow {
    id: uninstallDialog
    objectName: "confirmUninstallDlg"

    property string appId
    property string appName

    // names the dialog for screen readers; the question says it all on screen
    title: qsTranslate("Main", "Uninstall %1").arg(appName)
    titleVisible: false
    onVisibleChanged: {
        if (visible)
            cancelButton.forceActiveFocus()
    }
    minimumWidth: uninstallContent.implicitWidth + 2 * Style.dialogWindow.contentHMargin
    maximumWidth: minimumWidth
    minimumHeight: uninstallContent.implicitHeight + Style.dialogWindow.titleBarHeight
    maximumHeight: minimumHeight
    width: minimumWidth
    height: minimumHeight

    ColumnLayout {
        id: uninstallContent
        width: parent.width
        spacing: 0

        Label {
            objectName: "uninstallQuestion"
            Layout.preferredWidth: 400
            Layout.margins: 10
            font: YTK.fontManager.t5
            text: qsTranslate("Main", "Are you sure you want to uninstall %1?").arg(uninstallDialog.appName)
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 20
            Layout.bottomMargin: 20
            spacing: 0

            Item {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: cancelButton.implicitHeight
                Button {
                    id: cancelButton
                    objectName: "uninstallCancel"
                    anchors.centerIn: parent
                    // the keyboard starts on the harmless choice
                    focus: true
                    text: qsTranslate("Main", "Cancel")
                    onClicked: uninstallDialog.close()
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: confirmButton.implicitHeight
                WarningButton {
                    id: confirmButton
                    objectName: "uninstallConfirm"
                    anchors.centerIn: parent
                    text: qsTranslate("Main", "Confirm")
                    onClicked: {
                        DesktopIntegration.uninstallApp(uninstallDialog.appId)
                        uninstallDialog.close()
                    }
                }
            }
        }
    }
}
