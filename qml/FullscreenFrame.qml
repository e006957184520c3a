import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQml.Models
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.startgrid 1.0
import "categories.js" as Categories
import "scene.js" as Scene

// The screen-sized launcher: the user's pages of applications and folders over
// the blurred wallpaper, the search results, and the popup of one folder.
//
// Its pages, cells and folder are components that work on the frame's own
// items; Qt 6.4's lint sees no ids from inside a component and its loaders
// cannot take components bound to the file, so those parts are exempt from
// the one check, marked where they are.
Control {
    id: baseLayer
    objectName: "FullscreenFrame-BaseLayer"

    readonly property string dndMimeType: "text/x-kyx-launcher-dnd-desktopId"
    readonly property string folderIdPrefix: "internal/folders/"
    readonly property bool searching: searchEdit.text.length > 0
    property int pageCount: MultipageProxyModel.pageCount(0)

    readonly property alias dndItem: dndItem
    readonly property alias pages: pages
    readonly property alias pageIndicator: pageIndicator
    readonly property alias searchEdit: searchEdit
    readonly property alias searchResults: searchResults
    // made with the first folder opened: most sessions open none
    readonly property Popup folderPopup: folderPopupLoader.item as Popup
    readonly property bool folderOpen: folderPopup !== null && folderPopup.visible
    readonly property alias dropHelper: dropHelper
    readonly property alias edgeDropArea: edgeDropArea

    // the frame is always dark
    property Palette textColor: TextPalette {}
    palette.windowText: ColorSelector.textColor

    // what the main window does for the frame
    signal launchRequested(string desktopId)
    signal contextMenuRequested(Item item, var model, var folderIcons, bool isFavoriteItem, bool hideFavoriteMenu)

    function dropOnItem(dragId, dropId, op) {
        dndItem.debugText = "drag " + dragId + " onto " + dropId + " with " + op
        MultipageProxyModel.commitDndOperation(dragId, dropId, op)
    }

    function dropOnPage(dragId, dropFolderId, pageNumber) {
        dndItem.debugText = "drag " + dragId + " into " + dropFolderId + " at page " + pageNumber
        MultipageProxyModel.commitDndOperation(dragId, dropFolderId, MultipageProxyModel.DndJoin, pageNumber)
    }

    function draggedId(drop) {
        const text = drop.getDataAsString(dndMimeType)
        if (text.length > 0)
            return text
        // in-scene drags carry no MIME data; their payload sits on the source
        const payload = drop.source && drop.source.Drag.mimeData ? drop.source.Drag.mimeData[dndMimeType] : undefined
        return payload !== undefined && payload !== null ? String(payload) : ""
    }

    function openFolder(folderId, display) {
        const number = parseInt(String(folderId).substring(folderIdPrefix.length), 10)
        folderPopupLoader.active = true
        const popup = folderPopup
        popup.currentFolderId = isNaN(number) ? -1 : number
        popup.folderName = Categories.caption(display)
        popup.open()
        dropHelper.logFolderOpened(popup.currentFolderId)
    }

    function flipPage(direction) {
        pages.setCurrentIndex(dropHelper.steppedIndex(pages.currentIndex, direction, pages.count))
    }

    // The keyboard goes to what the frame shows: the current page, or the
    // search results while searching.
    function focusContent() {
        if (searching) {
            searchResults.forceActiveFocus()
            return
        }
        const page = pages.currentItem as Loader
        // the loader's item is one of the pages below, with its grid
        if (page && page.item)
            page.item.grid.forceActiveFocus() // qmllint disable type
    }

    // once the frame has settled: a window just shown, a page just flipped
    function focusContentLater() {
        // Qt 6.4 declares callLater as a property, not a method
        Qt.callLater(focusContent) // qmllint disable type
    }

    // PageUp/PageDown and Ctrl+arrows; the keyboard follows onto the new page
    function flipPageByKey(event) {
        if (searching)
            return false
        const ctrl = event.modifiers & Qt.ControlModifier
        let direction = 0
        if (event.key === Qt.Key_PageDown || (ctrl && event.key === Qt.Key_Right))
            direction = 1
        else if (event.key === Qt.Key_PageUp || (ctrl && event.key === Qt.Key_Left))
            direction = -1
        if (direction === 0)
            return false
        flipPage(direction)
        if (!searchEdit.activeFocus)
            Qt.callLater(focusContent)
        return true
    }

    // the same keys inside the open folder, over its pages
    function closeFolder() {
        if (folderPopup)
            folderPopup.close()
    }

    function flipFolderPageByKey(event) {
        const loader = folderPopup ? folderPopup.contentItem as Loader : null
        const content = loader ? loader.item : null
        if (!content)
            return false
        const ctrl = event.modifiers & Qt.ControlModifier
        let direction = 0
        if (event.key === Qt.Key_PageDown || (ctrl && event.key === Qt.Key_Right))
            direction = 1
        else if (event.key === Qt.Key_PageUp || (ctrl && event.key === Qt.Key_Left))
            direction = -1
        if (direction === 0)
            return false
        const folderPages = content.pages
        folderPages.setCurrentIndex(dropHelper.steppedIndex(folderPages.currentIndex, direction, folderPages.count))
        Qt.callLater(function () { folderPages.forceActiveFocus() })
        return true
    }

    // Return in the search field: the highlighted result
    function launchCurrentResult() {
        const row = searchResults.currentIndex
        if (!searching || row < 0 || row >= SearchFilterProxyModel.rowCount())
            return
        launchRequested(SearchFilterProxyModel.data(SearchFilterProxyModel.index(row, 0), 256))
    }

    function enterSearchResults() {
        if (!searching || searchResults.count === 0)
            return
        if (searchResults.currentIndex < 0)
            searchResults.currentIndex = 0
        searchResults.forceActiveFocus()
    }

    function handleWheel(wheel) {
        const direction = dropHelper.wheelFlip(wheel.angleDelta)
        if (direction === 0)
            return
        if (!searchEdit.activeFocus)
            baseLayer.forceActiveFocus()
        flipPage(direction)
    }

    function updatePageCount() {
        pageCount = MultipageProxyModel.pageCount(0)
    }

    // One entry per top-level page, added and removed at the end only: a new
    // count as the repeater's model would rebuild every page and put the
    // swipe view back on the first one while its view stays where it was.
    function syncPageSlots() {
        while (pageSlots.count < pageCount)
            pageSlots.append({})
        while (pageSlots.count > pageCount)
            pageSlots.remove(pageSlots.count - 1)
    }

    onPageCountChanged: syncPageSlots()
    Component.onCompleted: syncPageSlots()

    ListModel {
        id: pageSlots
    }

    focus: true
    padding: 0
    bottomPadding: 20

    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_Escape) {
            Scene.hideLauncher()
            event.accepted = true
            return
        }
        if (flipPageByKey(event)) {
            event.accepted = true
            return
        }
        // arrows with nothing focused (after showing, a wheel flip) go to the grid
        if (baseLayer.activeFocus && [Qt.Key_Left, Qt.Key_Right, Qt.Key_Up, Qt.Key_Down, Qt.Key_Home,
                                      Qt.Key_End].indexOf(event.key) >= 0) {
            focusContent()
            event.accepted = true
            return
        }
        const text = event.text
        if (searchEdit.activeFocus || searchEdit.text.length > 0 || text.length === 0)
            return
        const code = text.charCodeAt(0)
        // control characters (Return, Backspace, ...) are not search text
        if (text === "\t" || text === " " || code < 0x20 || code === 0x7f)
            return
        searchEdit.forceActiveFocus()
        searchEdit.text = text
        event.accepted = true
    }

    FullscreenDropHelper {
        id: dropHelper
        onFlipRequested: function (direction) { baseLayer.flipPage(direction) }
    }

    Connections {
        target: MultipageProxyModel
        function onRowsInserted() { baseLayer.updatePageCount() }
        function onRowsRemoved() { baseLayer.updatePageCount() }
        function onTopLevelPageCountChanged() { baseLayer.updatePageCount() }
    }

    Connections {
        target: LauncherController
        function onCurrentFrameChanged() {
            if (LauncherController.visible && LauncherController.currentFrame !== Scene.windowedFrame)
                baseLayer.focusContentLater()
        }
        function onVisibleChanged(visible) {
            if (visible) {
                // shown: arrows and Return work on the page at once
                if (LauncherController.currentFrame !== Scene.windowedFrame)
                    baseLayer.focusContentLater()
                return
            }
            searchEdit.text = ""
            baseLayer.closeFolder()
            baseLayer.forceActiveFocus()
            pages.setCurrentIndex(0)
            // the keyboard starts on the first cell again, like the pages
            for (let i = 0; i < pages.count; ++i) {
                const page = pages.itemAt(i)
                if (page && page.item)
                    page.item.grid.currentIndex = 0
            }
        }
    }

    background: Item {
        Image {
            objectName: "wallpaper"
            anchors.fill: parent
            source: DesktopIntegration.backgroundUrl
            fillMode: Image.Stretch
            smooth: true
            asynchronous: true
        }
        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, baseLayer.folderOpen ? 0.6 : 0.5)
        }
        MouseArea {
            anchors.fill: parent
            onClicked: Scene.hideLauncher()
            onWheel: function (wheel) { baseLayer.handleWheel(wheel) }
        }
    }

    // its parts have ids, so it is made at once, as it always was
    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: 0

        Control {
            id: header
            Layout.fillWidth: true
            leftPadding: 20
            rightPadding: 20
            topPadding: 10
            bottomPadding: 0
            // its parts have ids, so it is made at once, as it always was
            contentItem: Item { // qmllint disable deferred-property-id
                implicitHeight: exitButton.implicitHeight

                PageIndicator {
                    id: pageIndicator
                    objectName: "pageIndicator"
                    anchors.centerIn: parent
                    interactive: true
                    count: baseLayer.searching ? 1 : pages.count
                    // with search results showing, no dot is marked
                    currentIndex: baseLayer.searching ? 1 : pages.currentIndex
                    onCurrentIndexChanged: {
                        if (!baseLayer.searching && currentIndex !== pages.currentIndex)
                            pages.setCurrentIndex(currentIndex)
                    }
                    // index and pressed: the indicator's context properties of each dot
                    // qmllint disable unqualified
                    delegate: IndicatorDot {
                        indicator: pageIndicator
                        dotIndex: index
                        dotPressed: pressed
                    }
                    // qmllint enable unqualified
                }

                ToolButton {
                    id: exitButton
                    objectName: "exitFullscreenButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: DesktopIntegration.environmentVariable("KYX_CURRENT_COMPOSITOR") !== "GlassBay"
                    icon.name: "launcher_exit_fullscreen"
                    Accessible.name: "Exit fullscreen"
                    ColorSelector.family: Palette.CrystalColor
                    // the glyph alone says little; the templates' attached
                    // tip loads the styled one with its first showing
                    T.ToolTip.text: qsTranslate("WindowedFrame", "Exit fullscreen")
                    T.ToolTip.visible: hovered
                    T.ToolTip.delay: 1000
                    onClicked: LauncherController.currentFrame = Scene.windowedFrame
                }
            }
        }

        Item {
            id: contentArea
            objectName: "contentArea"
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Beside the pages: empty space of the page and the margins, where a
            // held drag flips the page.
            DropArea {
                id: edgeDropArea
                anchors.fill: parent
                keys: [baseLayer.dndMimeType]

                onEntered: function (drag) {
                    baseLayer.closeFolder()
                    dropHelper.dragMoved(drag.x, width, searchResults.gridViewWidth)
                }
                onPositionChanged: function (drag) {
                    dropHelper.dragMoved(drag.x, width, searchResults.gridViewWidth)
                }
                onExited: dropHelper.resetFlipIntent()
                onDropped: function (drop) {
                    if (dropHelper.flipIntent === 0)
                        baseLayer.dropOnPage(baseLayer.draggedId(drop), "internal/folders/0", pages.currentIndex)
                    dropHelper.resetFlipIntent()
                    drop.accept()
                }
            }

            SwipeView {
                id: pages
                objectName: "pages"
                anchors.fill: parent
                visible: !baseLayer.searching

                // qmllint disable unqualified
                Repeater {
                    model: pageSlots

                    Loader {
                        id: pageLoader
                        objectName: "Main GridView Loader"
                        required property int index
                        // only the showing page and its neighbours exist; the
                        // neighbours are built after the showing page has painted.
                        // While the launcher is hidden the showing page is built
                        // in slices too, so that a Show is not kept waiting; the
                        // Show finishes it at once.
                        active: SwipeView.isCurrentItem || SwipeView.isNextItem || SwipeView.isPreviousItem
                        asynchronous: !SwipeView.isCurrentItem || !LauncherController.visible

                        sourceComponent: Item {
                            readonly property alias grid: pageGrid

                            MultipageSortFilterProxyModel {
                                id: pageModel
                                sourceModel: MultipageProxyModel
                                folderId: 0
                                pageId: pageLoader.index
                            }

                            MouseArea {
                                anchors.fill: parent
                                onClicked: Scene.hideLauncher()
                                onWheel: function (wheel) { baseLayer.handleWheel(wheel) }
                            }

                            GridViewContainer {
                                id: pageGrid
                                objectName: "pageGrid"
                                anchors.fill: parent
                                rows: 4
                                columns: 7
                                paddingColumns: 1
                                padding: 10
                                interactive: false
                                focus: true
                                activeGridViewFocusOnTab: pageLoader.SwipeView.isCurrentItem
                                accessibleName: qsTranslate("WindowedFrame", "Page %1 of %2")
                                                .arg(pageLoader.index + 1).arg(pages.count)
                                opacity: baseLayer.folderOpen ? 0.4 : 1
                                model: pageModel
                                itemMove: Transition {
                                    NumberAnimation { properties: "x,y"; duration: 250 }
                                }
                                delegate: ItemCell {
                                    width: pageGrid.cellSize
                                    height: pageGrid.cellSize
                                    topLevel: true
                                }
                            }
                        }
                    }
                }
                // qmllint enable unqualified
            }

            GridViewContainer {
                id: searchResults
                objectName: "searchResults"
                anchors.fill: parent
                visible: baseLayer.searching
                focus: true
                activeGridViewFocusOnTab: visible && gridViewFocus
                rows: 4
                columns: 7
                // the pages' geometry, so results sit where page items do
                paddingColumns: 1
                padding: 10
                interactive: false
                placeholderIcon: "search_no_result"
                placeholderIconSize: 256
                placeholderText: qsTranslate("WindowedFrame", "No search results")
                placeholderBackdrop: true
                accessibleName: qsTranslate("WindowedFrame", "Search results")
                showCurrent: searchEdit.activeFocus && baseLayer.searching
                // Hidden, the grid would still make a page of cells: it takes
                // the results from the first search on.
                property bool resultsWanted: false
                model: DelegateModel {
                    model: searchResults.resultsWanted ? SearchFilterProxyModel : null
                    // qmllint disable unqualified
                    delegate: IconItemDelegate {
                        id: resultItem
                        required property var model
                        width: searchResults.cellSize
                        height: searchResults.cellSize
                        padding: 5
                        iconSource: model.iconName
                        text: model.display
                        onItemClicked: baseLayer.launchRequested(model.desktopId)
                        onMenuTriggered: baseLayer.contextMenuRequested(resultItem, model, false, false, true)
                        // off the top or bottom row, back to the search field below
                        Keys.onUpPressed: function (event) {
                            event.accepted = index < searchResults.columns
                            if (event.accepted)
                                searchEdit.forceActiveFocus()
                        }
                        Keys.onDownPressed: function (event) {
                            event.accepted = index + searchResults.columns >= searchResults.count
                            if (event.accepted)
                                searchEdit.forceActiveFocus()
                        }
                    }
                    // qmllint enable unqualified
                }
            }
        }

        SearchEdit {
            id: searchEdit
            objectName: "searchEdit"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(baseLayer.availableWidth / 2, 280)
            placeholder: qsTranslate("WindowedFrame", "Search")
            // a backdrop of its own: the veil alone leaves a bright wallpaper too light
            backgroundColor: Qt.rgba(0, 0, 0, hovered && !activeFocus ? 0.55 : 0.5)
            onTextChanged: {
                if (text.length > 0)
                    searchResults.resultsWanted = true
                SearchFilterProxyModel.setFilterRegularExpression(text)
                // the first result is the one Return launches
                searchResults.currentIndex = searchResults.count > 0 ? 0 : -1
            }
            Keys.onReturnPressed: baseLayer.launchCurrentResult()
            Keys.onEnterPressed: baseLayer.launchCurrentResult()
            Keys.onDownPressed: baseLayer.enterSearchResults()
            Keys.onUpPressed: baseLayer.enterSearchResults()
        }
    }

    // Carries every drag of the frame.
    DragProxy {
        id: dndItem
        objectName: "dndItem"
        z: 10
        visible: DebugHelper.qtDebugEnabled
        text: Drag.active ? "Dragging " + currentlyDraggedId : debugText
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.MoveAction
        Drag.proposedAction: Qt.MoveAction
        Drag.onActiveChanged: {
            if (!Drag.active) {
                currentlyDraggedId = ""
                dropHelper.clearHover()
            }
        }
        Drag.onDragFinished: {
            currentlyDraggedId = ""
            dropHelper.clearHover()
        }
    }

    // The open folder, made on the first one opened and kept from then on
    // qmllint disable unqualified
    Loader {
        id: folderPopupLoader
        anchors.fill: parent
        active: false

        sourceComponent: Popup {
            id: folderPopup
            objectName: "folderPopup"
            property int currentFolderId: -1
            property string folderName

            modal: true
            focus: true
            anchors.centerIn: parent
            width: 4 * searchResults.cellSize + 20
            height: 3 * searchResults.cellSize + 130
            // the frame darkens itself while a folder is open
            Overlay.modal: Item {}
            onClosed: currentFolderId = -1

            background: FolderBackdrop {}

            contentItem: Loader {
                active: folderPopup.currentFolderId !== -1
                focus: true
                sourceComponent: folderContent
            }

            Component {
                id: folderContent

                FocusScope {
                    id: folderScope
                    readonly property int folderId: folderPopup.currentFolderId
                    readonly property alias pages: folderPages
                    // the loader hands the keyboard on to the folder's items
                    focus: true
                    Accessible.role: Accessible.Dialog
                    Accessible.name: folderPopup.folderName

                    // F2 renames the folder
                    Keys.onPressed: function (event) {
                        if (event.key === Qt.Key_F2) {
                            folderNameEdit.forceActiveFocus()
                            folderNameEdit.selectAll()
                            event.accepted = true
                        } else if (baseLayer.flipFolderPageByKey(event)) {
                            event.accepted = true
                        }
                    }
                    // read once: the popup closes before the folder's pages could change
                    readonly property int folderPageCount: MultipageProxyModel.pageCount(folderId)

                    // a drop inside the popup never reaches the page below
                    DropArea {
                        anchors.fill: parent
                        keys: [baseLayer.dndMimeType]
                        onDropped: function (drop) {
                            baseLayer.dropOnPage(baseLayer.draggedId(drop), baseLayer.folderIdPrefix + folderScope.folderId,
                                                 folderPages.currentIndex)
                            drop.accept()
                        }
                    }

                    ColumnLayout {
                        anchors.fill: parent
                        spacing: 5

                        Item {
                            Layout.preferredHeight: 5
                        }

                        TextInput {
                            id: folderNameEdit
                            objectName: "folderNameEdit"
                            Layout.fillWidth: true
                            text: folderPopup.folderName
                            font: YTK.fontManager.t3
                            horizontalAlignment: TextInput.AlignHCenter
                            color: systemPalette.text
                            selectByMouse: true
                            clip: true
                            activeFocusOnTab: true
                            Accessible.role: Accessible.EditableText
                            Accessible.name: qsTranslate("WindowedFrame", "Folder name")
                            // room for the frame inside the clip
                            topPadding: 5
                            bottomPadding: 5
                            onEditingFinished: {
                                folderPopup.folderName = text
                                MultipageProxyModel.updateFolderName(folderScope.folderId, text)
                            }
                            // Return keeps the name and hands the keyboard back to the items
                            onAccepted: folderPages.forceActiveFocus()

                            // on the field's frame: the input clips anything outside it
                            FocusBoxBorder {
                                anchors.fill: folderNameFrame
                                radius: folderNameFrame.radius
                                color: folderNameEdit.palette.highlight
                                visible: folderNameEdit.activeFocus
                            }

                            SystemPalette {
                                id: systemPalette
                            }

                            HoverHandler {
                                id: folderNameHover
                                cursorShape: Qt.IBeamCursor
                            }

                            // a field, not a label: framed while hovered or edited
                            Rectangle {
                                id: folderNameFrame
                                objectName: "folderNameFrame"
                                z: -1
                                anchors.centerIn: parent
                                width: Math.min(parent.width, Math.max(parent.contentWidth, 80) + 28)
                                height: parent.height
                                radius: 8
                                visible: folderNameHover.hovered || folderNameEdit.activeFocus
                                color: Qt.rgba(1, 1, 1, folderNameEdit.activeFocus ? 0.12 : 0.06)
                                border.width: 1
                                border.color: Qt.rgba(1, 1, 1, folderNameEdit.activeFocus ? 0.5 : 0.25)
                            }
                        }

                        SwipeView {
                            id: folderPages
                            objectName: "folderPages"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            clip: true
                            focus: true

                            Repeater {
                                model: folderScope.folderPageCount

                                Loader {
                                    id: folderPageLoader
                                    objectName: "Folder GridView Loader"
                                    required property int index
                                    active: SwipeView.isCurrentItem || SwipeView.isNextItem || SwipeView.isPreviousItem

                                    sourceComponent: GridViewContainer {
                                        id: folderGrid
                                        objectName: "folderGrid"
                                        rows: 3
                                        columns: 4
                                        padding: 10
                                        interactive: false
                                        focus: true
                                        accessibleName: folderPopup.folderName
                                        model: MultipageSortFilterProxyModel {
                                            sourceModel: MultipageProxyModel
                                            folderId: folderScope.folderId
                                            pageId: folderPageLoader.index
                                        }
                                        itemMove: Transition {
                                            NumberAnimation { properties: "x,y"; duration: 250 }
                                        }
                                        delegate: ItemCell {
                                            width: folderGrid.cellSize
                                            height: folderGrid.cellSize
                                            topLevel: false
                                        }
                                    }
                                }
                            }
                        }

                        PageIndicator {
                            id: folderPageIndicator
                            objectName: "folderPageIndicator"
                            Layout.alignment: Qt.AlignHCenter
                            interactive: true
                            count: folderPages.count
                            currentIndex: folderPages.currentIndex
                            onCurrentIndexChanged: {
                                if (currentIndex !== folderPages.currentIndex)
                                    folderPages.setCurrentIndex(currentIndex)
                            }
                            // index and pressed: the indicator's context properties of each dot
                            delegate: IndicatorDot {
                                indicator: folderPageIndicator
                                dotIndex: index
                                dotPressed: pressed
                            }
                        }
                    }
                }
            }
        }
    }

    // One cell of a page: a drop target around the item it shows.
    component ItemCell: DropArea {
        id: cell
        required property var model
        required property int index
        property bool topLevel: true
        readonly property alias item: cellItem

        // what a drop here would do, as the helper decides it
        readonly property int dropFeedback: dropHelper.hoverTargetId === model.desktopId
                                            ? dropHelper.hoverFeedback : FullscreenDropHelper.NoFeedback

        keys: [baseLayer.dndMimeType]
        Keys.forwardTo: [cellItem]
        // before the grid takes Ctrl+arrows as plain arrows
        Keys.onPressed: function (event) {
            if (event.modifiers & Qt.ControlModifier)
                event.accepted = cell.topLevel ? baseLayer.flipPageByKey(event) : baseLayer.flipFolderPageByKey(event)
        }
        onActiveFocusChanged: {
            if (activeFocus)
                cellItem.forceActiveFocus()
        }

        onEntered: function (drag) {
            if (topLevel)
                baseLayer.closeFolder()
            dropHelper.dragOverCell(baseLayer.draggedId(drag), cell.model.desktopId, drag.x, cell.width)
        }
        onPositionChanged: function (drag) {
            dropHelper.dragOverCell(baseLayer.draggedId(drag), cell.model.desktopId, drag.x, cell.width)
        }
        onExited: dropHelper.dragLeftCell(cell.model.desktopId)
        onDropped: function (drop) {
            dropHelper.clearHover()
            baseLayer.dropOnItem(baseLayer.draggedId(drop), cell.model.desktopId,
                                 dropHelper.dropOperation(drop.x, cell.width))
            drop.accept()
        }

        // A drop makes or joins a folder. The feedback exists only while it
        // shows: the software renderer keeps a picture of every rounded
        // rectangle, shown or not, and a page has 28 cells.
        Loader {
            anchors.fill: parent
            anchors.margins: 5
            active: cell.dropFeedback === FullscreenDropHelper.MakesFolder
                    || cell.dropFeedback === FullscreenDropHelper.JoinsFolder
            sourceComponent: Rectangle {
                objectName: "dropHighlight"
                radius: 18
                color: Qt.rgba(1, 1, 1, 0.18)
                border.width: 2
                border.color: Qt.rgba(1, 1, 1, 0.6)
            }
        }

        IconItemDelegate {
            id: cellItem
            width: cell.width
            height: cell.height
            padding: 5
            dndEnabled: true
            dragProxy: dndItem
            Drag.mimeData: ({ "text/x-kyx-launcher-dnd-desktopId": cell.model.desktopId })
            icons: cell.topLevel ? cell.model.folderIcons : undefined
            folderItemCount: isFolder ? MultipageProxyModel.itemCount(
                parseInt(String(cell.model.desktopId).substring(baseLayer.folderIdPrefix.length), 10)) : 0
            iconSource: cell.model.iconName !== undefined ? cell.model.iconName : ""
            text: cell.model.display !== undefined ? cell.model.display : ""
            visible: cell.model.desktopId !== dndItem.currentlyDraggedId

            onItemClicked: baseLayer.launchRequested(cell.model.desktopId)
            onFolderClicked: baseLayer.openFolder(cell.model.desktopId, cell.model.display)
            onMenuTriggered: baseLayer.contextMenuRequested(cellItem, cell.model,
                                                            cell.topLevel ? cell.model.folderIcons : false, false, true)
        }

        // a drop lands at this side of the item
        Loader {
            readonly property bool after: cell.dropFeedback === FullscreenDropHelper.InsertsAfter
            active: after || cell.dropFeedback === FullscreenDropHelper.InsertsBefore
            width: 4
            height: cell.height * 0.6
            x: after ? cell.width - width - 1 : 1
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: Rectangle {
                objectName: "insertionMarker"
                radius: 2
                color: "white"
                border.width: 1
                border.color: Qt.rgba(0, 0, 0, 0.25)
            }
        }
    }

    // qmllint enable unqualified

    // One dot of a page indicator; index and pressed come from the indicator.
    component IndicatorDot: Item {
        id: dot
        property PageIndicator indicator
        property int dotIndex: -1
        property bool dotPressed: false

        implicitWidth: Style.pageIndicator.width
        implicitHeight: Style.pageIndicator.width
        opacity: indicator && dotIndex === indicator.currentIndex ? 1 : dotPressed ? 0.7 : 0.40

        // the dot and the hairline just outside it in one rectangle: every
        // rounded one costs the software renderer a picture of its own
        Rectangle {
            anchors.fill: parent
            anchors.margins: -border.width
            radius: width / 2
            antialiasing: true
            color: dot.indicator && dot.indicator.enabled ? "white" : "gray"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.2)
        }
    }

    // The open folder's panel: the blurred frame below it, lightened.
    component FolderBackdrop: Item {
        implicitWidth: Style.popup.width
        implicitHeight: Style.popup.height

        InWindowBlur {
            id: folderBlur
            anchors.fill: parent
            radius: Style.popup.radius
            offscreen: true
        }
        ItemViewport {
            anchors.fill: parent
            sourceItem: folderBlur.content
            fixed: true
            radius: Style.popup.radius
            hideSource: true
        }
        Rectangle {
            anchors.fill: parent
            radius: Style.popup.radius
            color: Qt.rgba(1, 1, 1, 0.15)
        }
    }
}
