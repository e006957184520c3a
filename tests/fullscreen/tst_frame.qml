import QtQuick
import QtQuick.Controls
import QtTest
import org.tavrin.startgrid 1.0

// The fullscreen frame over the real arrangement of the 60 fixture
// applications. Drags are in-scene drags with the frame's payload, so each
// drop target can be hit at a chosen point.
Item {
    id: root
    width: 1600
    height: 900

    readonly property string mime: "text/x-kyx-launcher-dnd-desktopId"
    property var launched: []
    property var menus: []

    // what the main window does for its frames
    Connections {
        target: loader.item
        function onLaunchRequested(desktopId) {
            root.launched.push(desktopId)
        }
        function onContextMenuRequested(item, model, folderIcons, isFavoriteItem, hideFavoriteMenu) {
            root.menus.push({ id: model.desktopId, folderIcons: folderIcons, favorite: isFavoriteItem,
                              hideFavorite: hideFavoriteMenu })
        }
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        source: "qrc:/qt/qml/org/tavrin/startgrid/FullscreenFrame.qml"
    }

    Item {
        id: dragger
        property string dragId
        width: 1
        height: 1
        z: 100
        Drag.keys: [root.mime]
        Drag.mimeData: ({ "text/x-kyx-launcher-dnd-desktopId": dragger.dragId })
    }

    Component {
        id: frameComponent
        Loader {
            anchors.fill: parent
            source: "qrc:/qt/qml/org/tavrin/startgrid/FullscreenFrame.qml"
        }
    }

    Component {
        id: pageModelComponent
        MultipageSortFilterProxyModel {
            sourceModel: MultipageProxyModel
        }
    }

    TestCase {
        id: testCase
        name: "FullscreenFrame"
        when: windowShown && loader.status === Loader.Ready

        property Item frame: loader.item

        function pageIds(folderId, pageId) {
            const model = createTemporaryObject(pageModelComponent, testCase, { folderId: folderId, pageId: pageId })
            const ids = []
            for (let row = 0; row < model.rowCount(); ++row)
                ids.push(String(model.data(model.index(row, 0), 256)))
            return ids
        }

        function folderName(folderId) {
            const model = createTemporaryObject(pageModelComponent, testCase, { folderId: 0, pageId: 0 })
            for (let page = 0; page < MultipageProxyModel.pageCount(0); ++page) {
                model.pageId = page
                for (let row = 0; row < model.rowCount(); ++row) {
                    if (String(model.data(model.index(row, 0), 256)) === folderId)
                        return String(model.data(model.index(row, 0), 0))
                }
            }
            return undefined
        }

        function categoryOf(desktopId) {
            for (let row = 0; row < AppsModel.rowCount(); ++row) {
                const index = AppsModel.index(row, 0)
                if (AppsModel.data(index, 256) === desktopId)
                    return AppsModel.data(index, 258)
            }
            return -1
        }

        // the first n applications of page 0 with their indexes
        function applicationsOnFirstPage(n) {
            const ids = pageIds(0, 0)
            const found = []
            for (let i = 0; i < ids.length && found.length < n; ++i) {
                if (!ids[i].startsWith("internal/"))
                    found.push({ id: ids[i], index: i })
            }
            verify(found.length === n, "page 0 holds " + n + " applications")
            return found
        }

        function showPage(index) {
            frame.pages.setCurrentIndex(index)
            tryCompare(frame.pages.currentItem, "status", Loader.Ready)
            // let the swipe settle so cells are where they will stay
            tryVerify(function () { return !frame.pages.contentItem.moving && frame.pages.contentItem.contentX
                                    === index * frame.pages.width })
            tryVerify(function () { return cellsInPlace(currentGrid()) }, 2000, "cells in place")
        }

        // no cell is still moving to a new place after a drop
        function cellsInPlace(grid) {
            for (let i = 0; i < grid.count; ++i) {
                const cell = grid.gridView.itemAtIndex(i)
                if (!cell || cell.x !== (i % 7) * grid.cellSize || cell.y !== Math.floor(i / 7) * grid.cellSize)
                    return false
            }
            return true
        }

        // The page's view shows what the arrangement holds, each cell settled.
        function gridShowsArrangement(grid) {
            const ids = pageIds(0, 0)
            if (grid.count !== ids.length || !cellsInPlace(grid))
                return false
            return ids.every((id, i) => grid.gridView.itemAtIndex(i).model.desktopId === id)
        }

        // the item of that name exists and is visible
        function shows(parentItem, name) {
            const item = findChild(parentItem, name)
            return item !== null && item.visible
        }

        function currentGrid() {
            return findChild(frame.pages.currentItem, "pageGrid")
        }

        // The cell once it sits in its place: the move or displacement that
        // the last drop started may still be running.
        function cellAt(grid, index) {
            const view = grid.gridView
            const cell = view.itemAtIndex(index)
            verify(cell, "cell " + index)
            const columns = Math.max(1, Math.floor(view.width / view.cellWidth))
            tryVerify(function () {
                return cell.x === (index % columns) * view.cellWidth
                        && cell.y === Math.floor(index / columns) * view.cellHeight
            }, 5000, "cell " + index + " in its place")
            return cell
        }

        function startDrag(dragId, item, x, y) {
            dragger.dragId = dragId
            moveDrag(item, x, y)
            dragger.Drag.active = true
        }

        function moveDrag(item, x, y) {
            const p = item.mapToItem(root, x, y)
            dragger.x = p.x
            dragger.y = p.y
        }

        function drop() {
            dragger.Drag.drop()
            dragger.Drag.active = false
        }

        // a point of the content area that lies beside the grid's cells
        function emptyStripPoint() {
            const area = frame.edgeDropArea
            const grid = currentGrid()
            const top = grid.gridView.mapToItem(area, 0, 0).y
            verify(top > 4, "room above the grid")
            return Qt.point(area.width / 2, top / 2)
        }

        function init() {
            failOnWarning(/Binding loop detected/)
            LauncherController.visible = true
            DebugHelper.avoidHideWindow = false
            frame.searchEdit.text = ""
            frame.closeFolder()
            tryVerify(() => !frame.folderOpen, 1000, "no folder open")
            showPage(0)
            frame.forceActiveFocus()
            launched = []
            menus = []
            frame.dndItem.debugText = ""
        }

        function cleanup() {
            if (dragger.Drag.active)
                dragger.Drag.cancel()
            tryVerify(function () { return !frame.dropHelper.wheelLimited })
        }

        function test_pages() {
            compare(MultipageProxyModel.pageCount(0), 3)
            compare(frame.pages.count, 3)
            compare(frame.pageIndicator.count, 3)
            compare(currentGrid().count, pageIds(0, 0).length)
            compare(currentGrid().cellSize, Math.floor(Math.min((frame.width - 20) / 9, (frame.edgeDropArea.height - 20) / 4)))
            // only the showing page and its neighbours exist
            const loaded = () => [0, 1, 2].map(i => frame.pages.itemAt(i).active)
            compare(loaded(), [true, true, false])
            showPage(2)
            compare(loaded(), [false, true, true])
        }

        // the current page stays current, shown and loaded
        function verifyOnPage(index, count) {
            compare(frame.pages.count, count)
            compare(frame.pageIndicator.count, count)
            compare(frame.pages.currentIndex, index)
            compare(frame.pageIndicator.currentIndex, index)
            tryCompare(frame.pages.currentItem, "status", Loader.Ready)
            tryVerify(function () { return !frame.pages.contentItem.moving && frame.pages.contentItem.contentX
                                    === index * frame.pages.width }, 2000, "the view shows page " + index)
            tryCompare(currentGrid(), "count", pageIds(0, index).length)
        }

        function test_pageCountChangeKeepsPage() {
            const count = frame.pages.count
            verify(count >= 3, "three pages to begin with")
            const last = count - 1
            const lastIds = pageIds(0, last)
            showPage(1)
            const target = pageIds(0, 1).filter(id => !id.startsWith("internal/"))[0]

            // the last page goes: its applications join a folder on the current page
            MultipageProxyModel.commitDndOperation(lastIds[0], target, MultipageProxyModel.DndJoin)
            const folderId = pageIds(0, 1).find(id => id.startsWith("internal/folders/")
                                                && pageIds(Number(id.substring(17)), 0).indexOf(target) >= 0)
            verify(folderId, "the new folder")
            for (let i = 1; i < lastIds.length; ++i)
                MultipageProxyModel.commitDndOperation(lastIds[i], folderId, MultipageProxyModel.DndJoin)
            compare(MultipageProxyModel.pageCount(0), count - 1)
            verifyOnPage(1, count - 1)

            // and comes back as they leave the folder
            for (const id of lastIds)
                MultipageProxyModel.commitDndOperation(id, "internal/folders/0", MultipageProxyModel.DndJoin, last)
            compare(MultipageProxyModel.pageCount(0), count)
            compare(pageIds(0, last), lastIds)
            verifyOnPage(1, count)
            MultipageProxyModel.commitDndOperation(target, "internal/folders/0", MultipageProxyModel.DndJoin, 1)
            verifyOnPage(1, count)
        }

        function test_wheelFlipsOnePagePer400ms() {
            const x = frame.width / 2
            const y = frame.height / 2
            mouseWheel(frame, x, y, 0, -120)
            compare(frame.pages.currentIndex, 1)
            // the rest of a fast turn does not flip again
            mouseWheel(frame, x, y, 0, -120)
            mouseWheel(frame, x, y, 0, -120)
            compare(frame.pages.currentIndex, 1)
            tryVerify(function () { return !frame.dropHelper.wheelLimited })
            mouseWheel(frame, x, y, 0, 120)
            compare(frame.pages.currentIndex, 0)
            tryVerify(function () { return !frame.dropHelper.wheelLimited })
            // no wrap-around, also over the header's background
            mouseWheel(frame, 20, 20, 0, 120)
            compare(frame.pages.currentIndex, 0)
            tryVerify(function () { return !frame.dropHelper.wheelLimited })
            mouseWheel(frame, 20, 20, -120, 0)
            compare(frame.pages.currentIndex, 0)
            tryVerify(function () { return !frame.dropHelper.wheelLimited })
            mouseWheel(frame, 20, 20, 120, 0)
            compare(frame.pages.currentIndex, 1)
        }

        function test_indicatorShowsPage() {
            const dot = frame.pageIndicator.contentItem.children[2]
            mouseClick(dot)
            compare(frame.pages.currentIndex, 2)
            compare(frame.pageIndicator.currentIndex, 2)
        }

        function test_dropOnCell_data() {
            return [
                { tag: "left quarter", at: 0.1, op: -1 },
                { tag: "middle half", at: 0.5, op: 0 },
                { tag: "right quarter", at: 0.9, op: 1 },
            ]
        }

        function test_dropOnCell(data) {
            const apps = applicationsOnFirstPage(3)
            const dragged = apps[0]
            const target = apps[2]
            const before = pageIds(0, 0)
            const cell = cellAt(currentGrid(), target.index)

            startDrag(dragged.id, cellAt(currentGrid(), dragged.index), cell.width / 2, cell.height / 2)
            moveDrag(cell, cell.width * data.at, cell.height / 2)
            drop()

            compare(frame.dndItem.debugText, "drag " + dragged.id + " onto " + target.id + " with " + data.op)
            const expected = before.filter(id => id !== dragged.id)
            if (data.op === 0) {
                // a new folder of the two in the target's place, named after its category
                const folderId = pageIds(0, 0)[target.index - 1]
                verify(folderId.startsWith("internal/folders/"), folderId)
                expected[target.index - 1] = folderId
                compare(pageIds(0, 0), expected)
                compare(pageIds(Number(folderId.substring(17)), 0), [dragged.id, target.id])
                compare(folderName(folderId), "internal/category/" + categoryOf(target.id))
            } else {
                expected.splice(target.index, 0, dragged.id)
                compare(pageIds(0, 0), expected)
            }
        }

        function test_dropOnEmptySpaceOfPage() {
            const dragged = applicationsOnFirstPage(1)[0]
            const lastPage = frame.pages.count - 1
            const lastIds = pageIds(0, lastPage)
            startDrag(dragged.id, cellAt(currentGrid(), dragged.index), 10, 10)
            // the page the drag came from unloads; the drag goes on
            showPage(lastPage)
            verify(!frame.pages.itemAt(0).active)
            const grid = currentGrid()
            const cell = cellAt(grid, 0)
            // an empty cell of the last row, away from the margins
            moveDrag(grid.gridView, cell.width * 3.5, cell.height * 3.5)
            compare(frame.dropHelper.flipIntent, 0)
            drop()
            compare(frame.dndItem.debugText, "drag " + dragged.id + " into internal/folders/0 at page " + lastPage)
            compare(pageIds(0, lastPage), lastIds.concat([dragged.id]))
        }

        function test_dropAfterTouchingMarginDoesNothing() {
            const dragged = applicationsOnFirstPage(1)[0]
            const before = pageIds(0, 0)
            const area = frame.edgeDropArea
            const strip = emptyStripPoint()
            startDrag(dragged.id, area, 10, strip.y)
            compare(frame.dropHelper.flipIntent, -1)
            moveDrag(area, strip.x, strip.y)
            compare(frame.dropHelper.flipIntent, -1)
            drop()
            compare(frame.dndItem.debugText, "")
            compare(pageIds(0, 0), before)
            compare(frame.dropHelper.flipIntent, 0)
            compare(frame.pages.currentIndex, 0)
        }

        function test_dragHeldInMarginFlipsOncePerEntry() {
            showPage(2)
            const area = frame.edgeDropArea
            const strip = emptyStripPoint()
            const margin = (area.width - frame.searchResults.gridViewWidth) / 2
            startDrag("none.desktop", area, margin / 2, strip.y)
            // the flip waits for its timer
            compare(frame.dropHelper.edgeFlipPending, true)
            compare(frame.pages.currentIndex, 2)
            tryCompare(frame.pages, "currentIndex", 1)
            // staying there flips no further: no timer is left running
            compare(frame.dropHelper.edgeFlipPending, false)
            compare(frame.pages.currentIndex, 1)
            moveDrag(area, area.width - margin / 2, strip.y)
            // the drop area hears of the move on its next delivery
            tryCompare(frame.dropHelper, "flipIntent", 1)
            compare(frame.dropHelper.edgeFlipPending, true)
            compare(frame.pages.currentIndex, 1)
            tryCompare(frame.pages, "currentIndex", 2)
            // leaving the area forgets the intent
            dragger.Drag.cancel()
            compare(frame.dropHelper.flipIntent, 0)
        }

        function test_folderPopup() {
            const apps = applicationsOnFirstPage(3)
            MultipageProxyModel.commitDndOperation(apps[0].id, apps[2].id, MultipageProxyModel.DndJoin)
            const folderId = pageIds(0, 0)[apps[2].index - 1]
            const folderNumber = Number(folderId.substring(17))
            const category = categoryOf(apps[2].id)

            const slot = apps[2].index - 1
            const grid = currentGrid()
            // the folder's cell has taken the target's place and stopped moving
            tryVerify(function () {
                const cell = grid.gridView.itemAtIndex(slot)
                return cell && cell.model.desktopId === folderId && cell.x === (slot % 7) * grid.cellSize
                    && cell.y === Math.floor(slot / 7) * grid.cellSize
            })
            mouseClick(cellAt(grid, slot).item)
            tryCompare(frame.folderPopup, "opened", true)
            compare(frame.folderPopup.currentFolderId, folderNumber)
            compare(launched, [])
            const nameEdit = findChild(frame.folderPopup.contentItem, "folderNameEdit")
            compare(nameEdit.text, getCategoryNameForTest(category))
            const folderGrid = findChild(frame.folderPopup.contentItem, "folderGrid")
            tryCompare(folderGrid, "count", 2)
            // the top-level pages dim behind it
            compare(currentGrid().opacity, 0.4)

            // the name looks editable: framed while hovered and while edited
            const nameFrame = findChild(nameEdit, "folderNameFrame")
            verify(!nameFrame.visible)
            mouseMove(nameEdit, nameEdit.width / 2, nameEdit.height / 2)
            tryVerify(() => nameFrame.visible, 1000, "framed on hover")
            mouseMove(frame, 5, frame.height - 5)
            tryVerify(() => !nameFrame.visible, 1000, "plain again")

            // renaming stores the text
            nameEdit.forceActiveFocus()
            verify(nameFrame.visible)
            nameEdit.selectAll()
            for (const c of "Tools")
                keyClick(c)
            keyClick(Qt.Key_Return)
            compare(folderName(folderId), "Tools")
            // and lets go of the caret; the folder keeps the keyboard
            verify(!nameEdit.activeFocus)
            verify(!nameEdit.cursorVisible)
            verify(!nameFrame.visible)
            verify(frame.folderPopup.opened)
            verify(findChild(frame.folderPopup.contentItem, "folderPages").activeFocus)

            // a drop on the popup's empty space files the item at the end of the folder
            const inFolder = cellAt(folderGrid, 0)
            startDrag(apps[0].id, inFolder, inFolder.width / 2, inFolder.height / 2)
            moveDrag(folderGrid, folderGrid.width / 2, folderGrid.height - 5)
            drop()
            compare(frame.dndItem.debugText, "drag " + apps[0].id + " into " + folderId + " at page 0")
            compare(pageIds(folderNumber, 0), [apps[2].id, apps[0].id])

            // dragged out onto the page, the popup closes and the drag goes on
            const leaving = cellAt(folderGrid, 1)
            startDrag(apps[0].id, leaving, leaving.width / 2, leaving.height / 2)
            const strip = emptyStripPoint()
            moveDrag(frame.edgeDropArea, strip.x, strip.y)
            tryCompare(frame.folderPopup, "visible", false)
            compare(frame.folderPopup.currentFolderId, -1)
            drop()
            compare(frame.dndItem.debugText, "drag " + apps[0].id + " into internal/folders/0 at page 0")
            compare(pageIds(folderNumber, 0), [apps[2].id])
            verify(pageIds(0, 0).indexOf(apps[0].id) >= 0 || pageIds(0, 1).indexOf(apps[0].id) >= 0)
        }

        // Made with the first folder opened, which still fades in and takes the keyboard.
        function test_folderPopupMadeOnFirstOpen() {
            const other = createTemporaryObject(frameComponent, root)
            tryCompare(other, "status", Loader.Ready)
            const fresh = other.item
            compare(fresh.folderPopup, null)
            verify(!fresh.folderOpen)
            // what works on the folder does nothing without one
            fresh.closeFolder()
            verify(!fresh.flipFolderPageByKey({ key: Qt.Key_PageDown, modifiers: 0 }))
            LauncherController.visible = false
            LauncherController.visible = true
            compare(fresh.folderPopup, null)

            fresh.openFolder("internal/folders/1", "Tools")
            const popup = fresh.folderPopup
            verify(popup)
            verify(popup.opacity < 1, "fading in")
            tryCompare(popup, "opened", true)
            compare(popup.opacity, 1)
            verify(fresh.folderOpen)
            tryVerify(() => findChild(popup.contentItem, "folderPages").activeFocus, 1000, "the folder has the keyboard")
            compare(findChild(popup.contentItem, "folderNameEdit").text, "Tools")
            popup.close()
            tryVerify(() => !fresh.folderOpen)
            // kept for the next one
            fresh.openFolder("internal/folders/1", "Tools")
            compare(fresh.folderPopup, popup)
            tryCompare(popup, "opened", true)
        }

        function getCategoryNameForTest(category) {
            const names = ["Internet", "Chat", "Music", "Video", "Graphics", "Game", "Office", "Reading",
                           "Development", "System"]
            return category >= 0 && category < names.length ? names[category] : "Others"
        }

        function test_typingStartsSearch() {
            // neither a space nor a tab starts one
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Tab)
            compare(frame.searchEdit.text, "")
            frame.forceActiveFocus()

            keyClick("a")
            compare(frame.searchEdit.text, "a")
            verify(frame.searchEdit.activeFocus)
            verify(!frame.pages.visible)
            verify(frame.searchResults.visible)
            compare(frame.pageIndicator.count, 1)
            compare(frame.pageIndicator.currentIndex, 1)
            tryVerify(function () { return frame.searchResults.count > 0 })
            const placeholder = findChild(frame.searchResults, "placeholder")
            verify(!placeholder.visible)

            keySequence("q,q,q")
            compare(frame.searchEdit.text, "aqqq")
            tryCompare(frame.searchResults, "count", 0)
            tryVerify(function () { return placeholder.visible }, 1000,
                      "placeholder with " + frame.searchResults.count + " results, searching "
                      + frame.searchResults.visible)
            compare(placeholder.children[0].name, "search_no_result")
            compare(placeholder.children[0].width, 256)
            compare(placeholder.children[1].text, "No search results")

            frame.searchEdit.text = ""
            verify(frame.pages.visible)
            compare(frame.pageIndicator.count, 3)
        }

        function test_hidingResetsFrame() {
            const apps = applicationsOnFirstPage(2)
            showPage(2)
            frame.searchEdit.text = "o"
            frame.openFolder("internal/folders/1", "Tools")
            tryCompare(frame.folderPopup, "opened", true)

            LauncherController.visible = false
            tryCompare(frame.folderPopup, "visible", false)
            compare(frame.folderPopup.currentFolderId, -1)
            compare(frame.searchEdit.text, "")
            compare(frame.pages.currentIndex, 0)
            verify(frame.activeFocus)
            // showing again keeps all that
            LauncherController.visible = true
            compare(frame.pages.currentIndex, 0)
            compare(frame.searchEdit.text, "")
        }

        // the results sit in the cells the page's items sit in
        function test_searchResultsOnPageGrid() {
            const page = currentGrid()
            const firstCell = cellAt(page, 0)
            frame.searchEdit.text = "a"
            tryVerify(function () { return frame.searchResults.count > 1 })
            const results = frame.searchResults
            compare(results.cellSize, page.cellSize)
            compare(results.gridViewWidth, page.gridViewWidth)
            tryVerify(function () { return results.gridView.itemAtIndex(1) !== null })
            const pageOrigin = firstCell.mapToItem(frame, 0, 0)
            const resultOrigin = results.gridView.itemAtIndex(0).mapToItem(frame, 0, 0)
            compare(resultOrigin.x, pageOrigin.x)
            compare(resultOrigin.y, pageOrigin.y)
            compare(results.gridView.itemAtIndex(1).mapToItem(frame, 0, 0).x, cellAt(page, 1).mapToItem(frame, 0, 0).x)
        }

        // While a drag is held over a cell, the cell shows what a release
        // would do: a folder made or joined, or the side the item lands on.
        function test_dropFeedbackWhileHeld_data() {
            return [
                { tag: "centre of a later application", target: 2, at: 0.5, highlight: true, marker: "" },
                { tag: "left quarter of a later application", target: 2, at: 0.1, highlight: false, marker: "after" },
                { tag: "right quarter of an earlier application", target: 0, at: 0.9, highlight: false,
                  marker: "before" },
                { tag: "centre of a folder", target: "folder", at: 0.5, highlight: true, marker: "" },
                { tag: "its own cell", target: 1, at: 0.5, highlight: false, marker: "" },
            ]
        }

        function test_dropFeedbackWhileHeld(data) {
            const grid = currentGrid()
            // the previous row's drop may still be reaching the view
            tryVerify(() => gridShowsArrangement(grid), 2000, "the page showing the arrangement")
            const apps = applicationsOnFirstPage(3)
            let targetIndex
            if (data.target === "folder") {
                MultipageProxyModel.commitDndOperation(apps[0].id, apps[2].id, MultipageProxyModel.DndJoin)
                targetIndex = pageIds(0, 0).findIndex(id => id.startsWith("internal/folders/"))
                const folderId = pageIds(0, 0)[targetIndex]
                tryVerify(function () {
                    const cell = grid.gridView.itemAtIndex(targetIndex)
                    return cell && cell.model.desktopId === folderId && cellsInPlace(grid)
                }, 2000, "the folder's cell in place")
            } else {
                targetIndex = apps[data.target].index
            }
            const dragged = data.target === "folder" ? applicationsOnFirstPage(1)[0] : apps[1]
            const target = cellAt(grid, targetIndex)
            // the feedback exists only while it shows
            const highlightShown = () => shows(target, "dropHighlight")
            const markerShown = () => shows(target, "insertionMarker")
            // the previous row's drag may still be ending
            tryVerify(() => !highlightShown() && !markerShown(), 1000, "no feedback before the drag")

            startDrag(dragged.id, cellAt(grid, dragged.index), target.width / 2, target.height / 2)
            // the scene delivers a moved drag on its next round
            moveDrag(target, target.width * data.at, target.height / 2)
            tryVerify(() => target.containsDrag, 1000, "the drag over the target")
            compare(highlightShown(), data.highlight)
            compare(markerShown(), data.marker !== "")
            if (data.marker !== "") {
                const marker = findChild(target, "insertionMarker")
                // at the side the item will land on, inside the cell
                const middle = marker.mapToItem(target, marker.width / 2, 0).x
                verify(data.marker === "after" ? middle > target.width * 0.9 : middle < target.width * 0.1, middle)
                verify(marker.height > target.height / 2)
            }
            // no other cell shows anything
            for (let i = 0; i < grid.count; ++i) {
                if (i === targetIndex)
                    continue
                const other = cellAt(grid, i)
                verify(!shows(other, "dropHighlight") && !shows(other, "insertionMarker"), "cell " + i)
            }
            // moving on to empty space takes it away, coming back brings it back
            const strip = emptyStripPoint()
            moveDrag(frame.edgeDropArea, strip.x, strip.y)
            tryVerify(() => !target.containsDrag, 1000, "the drag off the target")
            verify(!highlightShown() && !markerShown())
            moveDrag(target, target.width * data.at, target.height / 2)
            tryVerify(() => target.containsDrag, 1000, "the drag back over the target")
            compare(highlightShown() || markerShown(), data.highlight || data.marker !== "")
            // and the drop ends it
            drop()
            verify(!highlightShown() && !markerShown())
            compare(frame.dropHelper.hoverTargetId, "")
        }

        function test_clicks() {
            const apps = applicationsOnFirstPage(1)
            const cell = cellAt(currentGrid(), apps[0].index)
            mouseClick(cell.item)
            compare(launched, [apps[0].id])
            mouseClick(cell.item, cell.width / 2, cell.height / 2, Qt.RightButton)
            compare(menus.length, 1)
            compare(menus[0].id, apps[0].id)
            compare(menus[0].folderIcons, undefined)
            compare(menus[0].favorite, false)
            compare(menus[0].hideFavorite, true)
        }

        // A cell's panel exists while it shows something: hovered, not at rest.
        function test_cellPanelWhileHovered() {
            const apps = applicationsOnFirstPage(1)
            const cell = cellAt(currentGrid(), apps[0].index)
            const panel = cell.item.contentItem.background
            mouseMove(frame, 5, frame.height - 5)
            tryVerify(() => panel.item === null, 1000, "nothing at rest")
            mouseMove(cell.item, cell.width / 2, cell.height / 2)
            tryVerify(() => panel.item !== null && panel.item.filled, 1000, "filled while hovered")
            mouseMove(frame, 5, frame.height - 5)
            tryVerify(() => panel.item === null, 1000, "gone again")
        }

        function test_hiding_data() {
            return [
                { tag: "click on empty space", avoid: false, escape: false, visible: false },
                { tag: "escape", avoid: false, escape: true, visible: false },
                { tag: "click with avoidHideWindow", avoid: true, escape: false, visible: true },
                { tag: "escape with avoidHideWindow", avoid: true, escape: true, visible: true },
            ]
        }

        function test_hiding(data) {
            DebugHelper.avoidHideWindow = data.avoid
            if (data.escape) {
                keyClick(Qt.Key_Escape)
            } else {
                const strip = emptyStripPoint()
                mouseClick(frame.edgeDropArea, strip.x, strip.y)
            }
            compare(LauncherController.visible, data.visible)
        }

        // A hidden launcher makes its showing page in slices, as it does the
        // neighbours; a show finishes it at once, before the first frame.
        function test_hiddenFrameMakesPageInSlices() {
            LauncherController.visible = false
            const other = createTemporaryObject(frameComponent, root)
            tryCompare(other, "status", Loader.Ready)
            const page = other.item.pages.itemAt(0)
            verify(page.asynchronous)
            compare(page.status, Loader.Loading)
            LauncherController.visible = true
            compare(page.status, Loader.Ready)
            compare(page.item.grid.count, pageIds(0, 0).length)
        }

        function test_exitButton_data() {
            return [
                { tag: "other compositor", compositor: "", visible: true },
                { tag: "GlassBay", compositor: "GlassBay", visible: false },
            ]
        }

        function test_exitButton(data) {
            environment.set("KYX_CURRENT_COMPOSITOR", data.compositor)
            const other = createTemporaryObject(frameComponent, root)
            environment.set("KYX_CURRENT_COMPOSITOR", "")
            const button = findChild(other, "exitFullscreenButton")
            compare(button.visible, data.visible)
            if (!data.visible)
                return
            // the small glyph is explained on hover
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(() => button.ToolTip.toolTip.visible, 3000, "the tool tip shows")
            compare(button.ToolTip.toolTip.text, "Exit fullscreen")
            LauncherController.currentFrame = "FullscreenFrame"
            mouseClick(button)
            compare(LauncherController.currentFrame, "WindowedFrame")
        }
    }
}
