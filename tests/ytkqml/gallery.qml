import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

// Every toolkit component in one window, for screenshots in both palettes.
ApplicationWindow {
    id: win
    width: 1040
    height: 700
    visible: true
    title: "ytk gallery"

    Component.onCompleted: ApplicationHelper.setPaletteType(galleryDark ? ApplicationHelper.DarkType
                                                                        : ApplicationHelper.LightType)
    readonly property bool dark: YTK.themeType === ApplicationHelper.DarkType
    readonly property var builtIns: ["launcher_fullscreen", "launcher_exit_fullscreen", "title-icon",
        "letter-icon", "back", "setting", "shutdown", "folder-desktop-symbolic",
        "folder-images-symbolic", "folder-documents-symbolic"]

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        // a windowed-launcher-like panel on the frosted backdrop
        Item {
            Layout.preferredWidth: 330
            Layout.fillHeight: true
            StyledBehindWindowBlur {
                control: parent
                radius: 12
            }
            InsideBoxBorder {
                anchors.fill: parent
                radius: 12
                color: win.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.1)
            }
            RowLayout {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 6
                ColumnLayout {
                    Layout.fillHeight: true
                    spacing: 2
                    ToolButton { icon.name: "launcher_fullscreen"; ToolTip.visible: hovered; ToolTip.text: "Fullscreen" }
                    ToolButton { icon.name: "title-icon"; checkable: true; checked: true }
                    ToolButton { icon.name: "letter-icon" }
                    Item { Layout.fillHeight: true }
                    ToolButton { icon.name: "folder-desktop-symbolic" }
                    ToolButton { icon.name: "folder-images-symbolic" }
                    ToolButton { icon.name: "folder-documents-symbolic" }
                    ToolButton { icon.name: "setting" }
                    ToolButton { icon.name: "shutdown" }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 4
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        radius: 8
                        color: win.dark ? Qt.rgba(0.4, 0.4, 0.4, 0.1) : Qt.rgba(0.67, 0.67, 0.67, 0.1)
                        ListView {
                            id: list
                            anchors.fill: parent
                            anchors.margins: 8
                            clip: true
                            model: ["Calculator", "Calendar", "Files", "Image Viewer", "Music",
                                "Terminal", "Text Editor", "Video Player", "Web Browser", "Weather"]
                            section.property: "modelData"
                            section.criteria: ViewSection.FirstCharacter
                            section.delegate: Label {
                                text: section
                                font.bold: true
                                font.pixelSize: 14
                                height: 30
                                verticalAlignment: Text.AlignVCenter
                                leftPadding: 6
                            }
                            delegate: ItemDelegate {
                                width: ListView.view.width
                                text: modelData
                                font: YTK.fontManager.t8
                                icon.name: index % 3 === 0 ? ":/images/application-x-desktop.svg" : "application-x-executable"
                                ColorSelector.family: Palette.CrystalColor
                                background: BoxPanel {
                                    visible: index === 1
                                    outsideBorderColor: null
                                }
                            }
                            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
                        }
                    }
                    SearchEdit {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 30
                        Layout.margins: 8
                        placeholder: "Search"
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 14

            Label { text: "Buttons"; font: YTK.fontManager.t5 }
            RowLayout {
                spacing: 12
                Button { text: "Cancel" }
                Button { text: "Default"; highlighted: true }
                WarningButton { text: "Confirm" }
                Button { text: "Disabled"; enabled: false }
                Button { text: "Focused"; focus: true; Component.onCompleted: forceActiveFocus(Qt.TabFocusReason) }
            }
            RowLayout {
                spacing: 16
                Switch { text: "Switch on"; checked: true }
                Switch { text: "off" }
                CheckBox { text: "Checked"; checked: true }
                CheckBox { text: "Unchecked" }
            }
            RowLayout {
                spacing: 12
                TextField { placeholderText: "Text field"; Layout.preferredWidth: 200 }
                SearchEdit { placeholder: "Search"; text: "term"; Layout.preferredWidth: 200 }
                PageIndicator { count: 5; currentIndex: 1 }
            }

            Label { text: "Icons"; font: YTK.fontManager.t5 }
            RowLayout {
                spacing: 10
                Repeater {
                    model: win.builtIns
                    YciIcon { name: modelData; sourceSize: Qt.size(20, 20) }
                }
                YciIcon { name: "search_no_result"; sourceSize: Qt.size(64, 64) }
                Repeater {
                    model: [16, 24, 48, 96]
                    YciIcon { name: ":/images/application-x-desktop.svg"; sourceSize: Qt.size(modelData, modelData) }
                }
            }

            Label { text: "Fonts t3 t5 t6 t8"; font: YTK.fontManager.t3 }
            RowLayout {
                spacing: 12
                Label { text: "t5 title"; font: YTK.fontManager.t5 }
                Label { text: "t6 body text"; font: YTK.fontManager.t6 }
                Label { text: "t8 caption"; font: YTK.fontManager.t8 }
            }

            // menu and tool tip drawn in place
            RowLayout {
                spacing: 24
                Layout.fillHeight: true
                Item {
                    Layout.preferredWidth: 220
                    Layout.fillHeight: true
                    Menu {
                        id: menu
                        x: 0; y: 4
                        MenuItem { text: "Open" }
                        MenuItem { text: "Pin to Top" }
                        MenuItem { text: "Add to favorites" }
                        MenuSeparator { }
                        MenuItem { text: "Send to desktop" }
                        MenuItem { text: "Disable display scaling"; checkable: true; checked: true }
                        MenuItem { text: "Uninstall"; enabled: false }
                    }
                    Component.onCompleted: menu.open()
                }
                ColumnLayout {
                    spacing: 14
                    Layout.alignment: Qt.AlignTop
                    Rectangle {
                        // a colourful scene with a blurred popup over it
                        Layout.preferredWidth: 360
                        Layout.preferredHeight: 180
                        radius: 12
                        clip: true
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: "#ff7a59" }
                            GradientStop { position: 0.5; color: "#7b5cff" }
                            GradientStop { position: 1; color: "#1fb6ff" }
                        }
                        Repeater {
                            model: 6
                            Rectangle {
                                x: 20 + index * 56; y: 30 + (index % 2) * 60
                                width: 40; height: 40; radius: 10
                                color: index % 2 ? "white" : "#222"
                            }
                        }
                        InWindowBlur {
                            id: blur
                            x: 60; y: 40
                            width: 240; height: 100
                            radius: 18
                            offscreen: true
                            ItemViewport {
                                anchors.fill: parent
                                fixed: true
                                sourceItem: blur.content
                                radius: 18
                                hideSource: false
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: 18
                                color: Qt.rgba(1, 1, 1, 0.15)
                            }
                            Label { anchors.centerIn: parent; text: "InWindowBlur"; color: "white" }
                        }
                    }
                    RowLayout {
                        spacing: 12
                        ToolButton {
                            id: tipButton
                            icon.name: "setting"
                            ToolTip.visible: tipTimer.shown
                            Timer { id: tipTimer; property bool shown: false; interval: 100; running: true; onTriggered: shown = true }
                            ToolTip.text: "Control Center"
                        }
                        Item { width: 30; height: 30 }
                        BoxPanel { implicitWidth: 80; implicitHeight: 36 }
                        Item {
                            width: 80; height: 36
                            FocusBoxBorder { anchors.fill: parent; color: win.palette.highlight; radius: 8 }
                        }
                        Item {
                            width: 80; height: 36
                            OutsideBoxBorder { anchors.fill: parent; radius: 8; color: "red" }
                            InsideBoxBorder { anchors.fill: parent; radius: 8; color: "green" }
                        }
                    }
                }
            }
        }
    }
}
