import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQml.Models
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.startgrid 1.0
import "scene.js" as Scene

// The compact launcher: sidebar, sectioned application list with search, favourites.
//
// Its rows and favourites are components that work on the frame's own items;
// Qt 6.4's lint sees no ids from inside a component, so those parts are
// exempt from the one check, marked where they are.
StackView {
    id: frame
    objectName: "WindowedFrame"

    readonly property alias baseLayer: baseLayer
    readonly property alias appList: appList
    readonly property alias searchEdit: searchEdit
    readonly property alias favoriteGrid: favoriteGrid

    // what the main window does for the frame
    signal launchRequested(string desktopId)
    signal contextMenuRequested(Item item, var model, var folderIcons, bool isFavoriteItem, bool hideFavoriteMenu)

    function isPrintable(text) {
        // control characters (Return, Escape, Backspace) carry text too
        return text.length > 0 && text !== "\t" && text !== " " && text.charCodeAt(0) >= 0x20
            && text.charCodeAt(0) !== 0x7f
    }

    // Return in the search field: the highlighted result
    function launchCurrentResult() {
        const row = appList.listView.currentIndex
        if (searchEdit.text.length === 0 || row < 0 || row >= CategorizedSortProxyModel.rowCount())
            return
        launchRequested(CategorizedSortProxyModel.data(CategorizedSortProxyModel.index(row, 0), 256))
    }

    function enterResults() {
        if (appList.listView.count === 0)
            return
        if (appList.listView.currentIndex < 0)
            appList.listView.currentIndex = 0
        appList.listView.forceActiveFocus()
    }

    function resetOnHide() {
        if (frame.depth > 1)
            frame.pop(null, StackView.Immediate)
        searchEdit.text = ""
        baseLayer.forceActiveFocus()
        appList.positionViewAtBeginning()
        favoriteGrid.positionViewAtBeginning()
    }

    // the text colour of the base layer and of the letter page
    property Palette textColor: TextPalette {}
    palette.windowText: ColorSelector.textColor
    palette.buttonText: ColorSelector.textColor
    palette.text: ColorSelector.textColor

    focus: true
    initialItem: baseLayer

    Keys.onPressed: function (event) {
        const printable = frame.isPrintable(event.text)
        if (printable && frame.depth > 1)
            frame.pop(StackView.Immediate)
        if (printable && !searchEdit.activeFocus && searchEdit.text.length === 0) {
            searchEdit.forceActiveFocus()
            searchEdit.text = event.text
            event.accepted = true
            return
        }
        if (event.key === Qt.Key_Escape) {
            Scene.hideLauncher()
            event.accepted = true
        }
    }

    Connections {
        target: LauncherController
        function onVisibleChanged(visible) {
            if (!visible)
                frame.resetOnHide()
        }
    }

    // One page, made from its own file when first asked for and kept: a
    // start loads none of its types, and it is there at once for the push
    // (a page pushed as a component would be built asynchronously and show
    // up late).
    Loader {
        id: letterPageLoader

        function page() {
            if (!item)
                setSource("AlphabetCategory.qml", { visible: false, padding: 10 })
            return item
        }
    }
    Connections {
        target: letterPageLoader.item
        function onBackClicked() {
            frame.pop()
        }
        function onCategoryClicked(character) {
            appList.scrollToAlphabetCategory(character)
            frame.pop()
        }
    }

    // The sidebar's tips, from their own file on a button's first hover: a
    // start makes no popup and loads none of their types.
    property Component sidebarTipComponent: null

    function makeSidebarTip(button: SidebarButton): QtObject {
        if (!sidebarTipComponent) {
            sidebarTipComponent = Qt.createComponent("SidebarToolTip.qml")
            if (sidebarTipComponent.status !== Component.Ready)
                console.warn("cannot make the sidebar tips:", sidebarTipComponent.errorString())
        }
        if (sidebarTipComponent.status !== Component.Ready)
            return null
        return sidebarTipComponent.createObject(button, {
            parent: button, button: button, searchField: searchEdit, text: button.tip
        })
    }

    Control {
        id: baseLayer
        objectName: "WindowedFrame-BaseLayer"

        focus: true
        padding: 0
        focusPolicy: Qt.NoFocus

        // its parts have ids, so it is made at once, as it always was
        contentItem: RowLayout { // qmllint disable deferred-property-id
            spacing: 0

            // sidebar
            ColumnLayout {
                Layout.fillHeight: true
                Layout.leftMargin: 10
                Layout.topMargin: 10
                Layout.bottomMargin: 10
                spacing: 2

                SidebarButton {
                    objectName: "fullscreenButton"
                    icon.name: "launcher_fullscreen"
                    Accessible.name: "Fullscreen"
                    onClicked: LauncherController.currentFrame = Scene.fullscreenFrame
                }
                SidebarButton {
                    objectName: "categoryModeButton"
                    icon.name: "title-icon"
                    Accessible.name: qsTr("Sort by category")
                    modeButton: true
                    checked: CategorizedSortProxyModel.categoryType === CategorizedSortProxyModel.KYXCategory
                    onClicked: CategorizedSortProxyModel.categoryType = CategorizedSortProxyModel.KYXCategory
                }
                SidebarButton {
                    objectName: "alphabetModeButton"
                    icon.name: "letter-icon"
                    Accessible.name: qsTr("Sort by name")
                    modeButton: true
                    checked: CategorizedSortProxyModel.categoryType === CategorizedSortProxyModel.Alphabetary
                    onClicked: CategorizedSortProxyModel.categoryType = CategorizedSortProxyModel.Alphabetary
                }
                Item {
                    Layout.fillHeight: true
                }
                FolderButton { icon.name: "folder-desktop-symbolic"; tip: "桌面"; folder: "/Desktop" }
                FolderButton { icon.name: "folder-videos-symbolic"; tip: "视频"; folder: "/Videos" }
                FolderButton { icon.name: "folder-music-symbolic"; tip: "音乐"; folder: "/Music" }
                FolderButton { icon.name: "folder-images-symbolic"; tip: "图片"; folder: "/Pictures" }
                FolderButton { icon.name: "folder-documents-symbolic"; tip: "文档"; folder: "/Documents" }
                FolderButton { icon.name: "folder-download-symbolic"; tip: "下载"; folder: "/Downloads" }
                SidebarButton {
                    objectName: "controlCenterButton"
                    icon.name: "setting"
                    tip: qsTr("Control Center")
                    onClicked: DesktopIntegration.openSystemSettings()
                }
                SidebarButton {
                    objectName: "powerButton"
                    icon.name: "shutdown"
                    tip: qsTr("Power")
                    onClicked: DesktopIntegration.openShutdownScreen()
                }
            }

            // application list and search
            Item {
                Layout.preferredWidth: 220
                Layout.fillHeight: true
                Layout.leftMargin: 5
                Layout.rightMargin: 5

                Rectangle {
                    anchors.fill: parent
                    color: YTK.themeType === ApplicationHelper.DarkType ? "#666666" : "#AAAAAA"
                    opacity: 0.1
                }

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    AppListView {
                        id: appList
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.leftMargin: 10
                        Layout.rightMargin: 10
                        Layout.topMargin: 10
                        showCurrent: searchEdit.activeFocus && searchEdit.text.length > 0
                        leaveAtEnds: searchEdit.text.length > 0
                        onLeftAtEnd: searchEdit.forceActiveFocus()
                        model: DelegateModel {
                            model: CategorizedSortProxyModel
                            delegate: AppListRow {}
                        }
                        onSectionHeaderClicked: function (categoryType) {
                            if (categoryType !== CategorizedSortProxyModel.Alphabetary)
                                return
                            frame.push(letterPageLoader.page(), {
                                existingSections: CategorizedSortProxyModel.alphabetarySections()
                            })
                        }

                        // the same words as the fullscreen frame's empty result
                        Column {
                            objectName: "noSearchResults"
                            anchors.centerIn: parent
                            width: parent.width
                            spacing: 10
                            visible: searchEdit.text.length > 0 && appList.listView.count === 0
                            YciIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: "search_no_result"
                                width: 96
                                height: 96
                                sourceSize.width: width
                                sourceSize.height: height
                            }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: qsTr("No search results")
                                font: YTK.fontManager.t6
                            }
                        }
                    }

                    SearchEdit {
                        id: searchEdit
                        objectName: "searchEdit"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 30
                        Layout.leftMargin: 18
                        Layout.rightMargin: 18
                        Layout.topMargin: 10
                        Layout.bottomMargin: 14
                        placeholder: qsTr("Search")
                        onTextChanged: {
                            CategorizedSortProxyModel.setFilterRegularExpression(text)
                            // the first result is the one Return launches
                            appList.listView.currentIndex = appList.listView.count > 0 ? 0 : -1
                        }
                        Keys.onReturnPressed: frame.launchCurrentResult()
                        Keys.onEnterPressed: frame.launchCurrentResult()
                        Keys.onDownPressed: frame.enterResults()
                        Keys.onUpPressed: frame.enterResults()
                    }
                }
            }

            // favourites
            Item {
                id: favoriteArea
                readonly property int rowCount: Math.ceil(favoriteGrid.count / 4)
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: favoriteGrid.count === 0 ? 50 : rowCount * favoriteGrid.cellSize
                Layout.rightMargin: 10
                Layout.topMargin: 10
                Layout.bottomMargin: 10

                GridViewContainer {
                    id: favoriteGrid
                    objectName: "favoriteGrid"
                    anchors.fill: parent
                    rows: 0
                    columns: 4
                    placeholderText: qsTr("Add your favorite apps here")
                    vScrollBar: ScrollBar {}
                    interactive: favoriteArea.rowCount > 1
                    activeGridViewFocusOnTab: visible && gridViewFocus
                    accessibleName: qsTr("Favorites")
                    model: DelegateModel {
                        model: FavoritedProxyModel
                        // qmllint disable unqualified
                        delegate: IconItemDelegate {
                            id: favoriteDelegate
                            required property var model
                            width: favoriteGrid.cellSize
                            height: favoriteGrid.cellSize
                            padding: 4
                            objectName: "favorite_" + model.desktopId
                            text: model.display
                            iconSource: model.iconName
                            isWindowedMode: true
                            onItemClicked: frame.launchRequested(model.desktopId)
                            onMenuTriggered: frame.contextMenuRequested(favoriteDelegate, model, false, true, false)
                        }
                        // qmllint enable unqualified
                    }
                }
            }
        }
    }

    component SidebarButton: ToolButton {
        id: sidebarButton
        property string tip
        // one of the sort modes: tells a screen reader which is on
        property bool modeButton: false
        focusPolicy: Qt.TabFocus
        Accessible.name: tip
        Accessible.checkable: modeButton
        Accessible.checked: modeButton && checked

        property QtObject toolTip: null
        onHoveredChanged: {
            if (hovered && tip.length > 0 && !toolTip)
                toolTip = frame.makeSidebarTip(sidebarButton) // qmllint disable unqualified
        }
    }

    component FolderButton: SidebarButton {
        property string folder
        objectName: "folderButton" + folder
        onClicked: DesktopIntegration.showFolder(DesktopIntegration.environmentVariable("HOME") + folder)
    }

    // qmllint disable unqualified
    component AppListRow: ItemDelegate {
        id: row
        required property var model
        required property int index

        objectName: "appRow_" + model.desktopId
        // set while a key asks for the menu, so that it opens at the row
        property bool menuFromKeyboard: false
        width: ListView.view ? ListView.view.width : 0
        text: model.display
        font: YTK.fontManager.t8
        checkable: false
        ColorSelector.family: Palette.CrystalColor
        // The column is narrow: an elided name is shown whole on hover. The
        // tip is the templates' attached one: the styled type, and the
        // effects of its popup, load with the first tip shown, not the frame.
        T.ToolTip.text: row.text
        T.ToolTip.visible: rowLabel.truncated && row.hovered
        T.ToolTip.delay: 1000

        // its parts have ids, so it is made at once, as it always was
        contentItem: Item { // qmllint disable deferred-property-id
            implicitHeight: Math.max(rowIcon.height, rowLabel.implicitHeight)
            AppIcon {
                id: rowIcon
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Style.itemDelegate.iconSize
                height: Style.itemDelegate.iconSize
                name: row.model.iconName
            }
            Label {
                id: rowLabel
                anchors.left: rowIcon.right
                anchors.leftMargin: row.spacing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: row.text
                font: row.font
                elide: Text.ElideRight
                color: row.palette.windowText
            }
        }
        // the panel shows under the pointer only: made there, not for every row
        background: Item {
            implicitHeight: Style.itemDelegate.height
            Loader {
                anchors.fill: parent
                active: row.hovered
                sourceComponent: BoxPanel {
                    radius: Style.itemDelegate.radius
                    outsideBorderColor: null
                }
            }
        }

        onClicked: frame.launchRequested(model.desktopId)
        Accessible.onPressAction: frame.launchRequested(model.desktopId)
        Keys.onReturnPressed: frame.launchRequested(model.desktopId)
        Keys.onEnterPressed: frame.launchRequested(model.desktopId)
        Keys.onPressed: function (event) {
            if (event.key === Qt.Key_Menu
                    || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                row.menuFromKeyboard = true
                frame.contextMenuRequested(row, row.model, false, false, false)
                row.menuFromKeyboard = false
                event.accepted = true
            }
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onClicked: frame.contextMenuRequested(row, row.model, false, false, false)
        }
    }
    // qmllint enable unqualified
}
