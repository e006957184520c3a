import QtQuick
import QtQuick.Controls
import QtTest
import org.tavrin.startgrid 1.0

// The windowed frame inside the real main scene, shown offscreen.
TestCase {
    id: testCase
    name: "WindowedFrame"
    when: windowShown

    property var scene: null
    property var window: null
    property var frame: null

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/org/tavrin/startgrid/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        scene = component.createObject(testCase)
        verify(scene)
        LauncherController.currentFrame = "WindowedFrame"
        LauncherController.visible = true
        window = scene.windowedFrameWindow
        tryCompare(window, "visible", true)
        frame = findChild(window.contentItem, "WindowedFrame")
        verify(frame)
        waitForRendering(frame)
    }

    function cleanupTestCase() {
        LauncherController.visible = false
        scene.destroy()
    }

    function init() {
        CategorizedSortProxyModel.categoryType = CategorizedSortProxyModel.Alphabetary
        LauncherController.visible = true
        tryCompare(window, "visible", true)
        frame.baseLayer.forceActiveFocus()
        tryCompare(frame.searchEdit, "text", "")
        tryCompare(frame, "busy", false)
        waitForItemPolished(frame.appList.listView)
    }

    function cleanup() {
        // hiding resets the frame
        LauncherController.visible = false
        tryCompare(frame, "depth", 1)
    }

    function rowOf(desktopId) {
        for (let i = 0; i < CategorizedSortProxyModel.rowCount(); ++i) {
            if (CategorizedSortProxyModel.data(CategorizedSortProxyModel.index(i, 0), 256) === desktopId)
                return i
        }
        return -1
    }

    function test_typingStartsSearch_data() {
        return [
            { tag: "letter", key: Qt.Key_K, text: "k", search: "k", rows: 3 },
            { tag: "space", key: Qt.Key_Space, text: " ", search: "", rows: 14 },
            { tag: "tab", key: Qt.Key_Tab, text: "\t", search: "", rows: 14 },
            { tag: "return", key: Qt.Key_Return, text: "\r", search: "", rows: 14 },
        ]
    }

    function test_typingStartsSearch(data) {
        keyClick(data.key, Qt.NoModifier)
        compare(frame.searchEdit.text, data.search)
        // "kiosk", "Kite Painter" and "Yak" match "k"
        compare(CategorizedSortProxyModel.rowCount(), data.rows)
    }

    function test_letterOnListJumps_data() {
        return [
            { tag: "alphabetical", type: CategorizedSortProxyModel.Alphabetary, search: "", jump: true },
            { tag: "by category", type: CategorizedSortProxyModel.KYXCategory, search: "k", jump: false },
        ]
    }

    function test_letterOnListJumps(data) {
        CategorizedSortProxyModel.categoryType = data.type
        const list = frame.appList.listView
        list.forceActiveFocus()
        list.currentIndex = 0
        keyClick(Qt.Key_K)
        compare(frame.searchEdit.text, data.search)
        if (data.jump) {
            // lower-case initials first within a letter
            compare(list.currentIndex, rowOf("kiosk.desktop"))
            // its heading stays in view above it
            tryCompare(list, "contentY", list.currentItem.y - 35)
        }
    }

    function test_letterPage() {
        const list = frame.appList.listView
        waitForItemPolished(list)
        // the first heading
        mouseClick(list, 50, 17)
        tryCompare(frame, "depth", 2)
        const page = frame.currentItem
        compare(page.objectName, "AlphabetCategory")
        tryCompare(page, "opacity", 1)
        verify(page.visible && page.width > 0)
        const g = findChild(page, "letterGrid")
        tryVerify(() => findChild(page, "letter_Z"), 1000, "the letter buttons")
        const sections = CategorizedSortProxyModel.alphabetarySections()
        for (const c of ["&", "#", "B", "C", "D", "H", "K", "Q", "T", "Z"]) {
            const button = findChild(page, "letter_" + c)
            verify(button, c)
            compare(button.enabled, sections.indexOf(c) >= 0, c)
        }
        verify(!findChild(page, "letter_Q").enabled)
        // the page speaks in the frame's text colour, as the base layer does
        compare(String(findChild(page, "letter_B").palette.windowText), String(frame.baseLayer.palette.windowText))
        compare(String(frame.baseLayer.palette.windowText), String(Qt.rgba(0, 0, 0, 1)))
        verify(findChild(page, "letter_D").enabled)
        tryCompare(frame, "busy", false)
        const d = findChild(page, "letter_D")
        mouseClick(d)
        tryCompare(frame, "depth", 1)
        compare(list.currentIndex, rowOf("devstudio.desktop"))
        tryCompare(list, "contentY", list.currentItem.y - 35)
    }

    function test_headingInCategoryModeDoesNothing() {
        CategorizedSortProxyModel.categoryType = CategorizedSortProxyModel.KYXCategory
        const list = frame.appList.listView
        waitForItemPolished(list)
        mouseClick(list, 50, 17)
        wait(50)
        compare(frame.depth, 1)
    }

    function test_printableKeyPopsLetterPage() {
        mouseClick(frame.appList.listView, 50, 17)
        tryCompare(frame, "depth", 2)
        keyClick(Qt.Key_B)
        tryCompare(frame, "depth", 1)
        compare(frame.searchEdit.text, "b")
    }

    function test_hideResets() {
        keyClick(Qt.Key_Z)
        compare(frame.searchEdit.text, "z")
        compare(CategorizedSortProxyModel.rowCount(), 1)
        frame.appList.listView.contentY = 40
        LauncherController.visible = false
        compare(frame.searchEdit.text, "")
        compare(CategorizedSortProxyModel.rowCount(), 14)
        compare(frame.appList.listView.contentY, frame.appList.listView.originY)
        verify(frame.baseLayer.activeFocus || !window.active)
    }

    // The debug switches: a notification instead of the launch, no hiding.
    function test_launchAppHides_data() {
        return [
            { tag: "launch", avoidLaunch: false, avoidHide: false, visible: false },
            { tag: "notification only", avoidLaunch: true, avoidHide: false, visible: false },
            { tag: "neither hide nor launch", avoidLaunch: true, avoidHide: true, visible: true },
            { tag: "launch without hiding", avoidLaunch: false, avoidHide: true, visible: true },
        ]
    }

    function test_launchAppHides(data) {
        DebugHelper.avoidLaunchApp = data.avoidLaunch
        DebugHelper.avoidHideWindow = data.avoidHide
        scene.launchApp("browser.desktop")
        const visible = LauncherController.visible
        DebugHelper.avoidLaunchApp = false
        DebugHelper.avoidHideWindow = false
        compare(visible, data.visible)
    }

    function test_escapeHides() {
        keyClick(Qt.Key_Escape)
        compare(LauncherController.visible, false)
    }

    function test_favouriteRows_data() {
        return [
            { tag: "none", ids: [], rows: 0, placeholder: true, interactive: false },
            { tag: "four", ids: ["browser.desktop", "kitepainter.desktop", "zebranotes.desktop", "devstudio.desktop"],
              rows: 1, placeholder: false, interactive: false },
            { tag: "five", ids: ["browser.desktop", "kitepainter.desktop", "zebranotes.desktop", "devstudio.desktop",
                                 "kiosk.desktop"], rows: 2, placeholder: false, interactive: true },
        ]
    }

    function test_favouriteRows(data) {
        const all = ["tavrin-editor.desktop", "tavrin-calculator.desktop", "tavrin-screen-recorder.desktop",
                     "tavrin-terminal.desktop", "browser.desktop", "kitepainter.desktop", "zebranotes.desktop",
                     "devstudio.desktop", "kiosk.desktop"]
        for (const id of all)
            FavoritedProxyModel.removeFavorite(id)
        for (const id of data.ids)
            FavoritedProxyModel.addFavorite(id)
        const grid = frame.favoriteGrid
        tryCompare(grid, "count", data.ids.length)
        compare(Math.ceil(grid.count / 4), data.rows)
        compare(findChild(grid, "placeholder").visible, data.placeholder)
        compare(grid.interactive, data.interactive)
        compare(grid.cellSize, Math.floor(grid.width / 4))
    }

    function test_noSearchResults_data() {
        return [
            { tag: "nothing matches", search: "zzq", shown: true },
            { tag: "some match", search: "k", shown: false },
            { tag: "no search", search: "", shown: false },
        ]
    }

    function test_noSearchResults(data) {
        frame.searchEdit.text = data.search
        const placeholder = findChild(frame, "noSearchResults")
        tryCompare(placeholder, "visible", data.shown)
        if (data.shown)
            verify(placeholder.children[1].text === "No search results")
    }

    // A sidebar tool tip hides neither a sidebar button (its own included)
    // nor the search field.
    function test_sidebarToolTipsClear_data() {
        return ["folderButton/Desktop", "folderButton/Downloads", "controlCenterButton", "powerButton"]
            .map(name => ({ tag: name, button: name }))
    }

    function test_sidebarToolTipsClear(data) {
        const button = findChild(frame, data.button)
        verify(button)
        // the tip is made on the button's first hover; the offscreen window
        // re-checks hover at a stale pointer position after it was shown
        // again: keep the pointer on the button
        let tip = null
        tryVerify(() => {
            mouseMove(button, button.width / 2, button.height / 2)
            tip = findChild(button, "sidebarTip")
            return tip && tip.opened
        }, 3000, "the tool tip shows")
        compare(tip.text, button.tip)
        const rectOf = item => {
            const p = item.mapToItem(null, 0, 0)
            return Qt.rect(p.x, p.y, item.width, item.height)
        }
        const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width
                                   && a.y < b.y + b.height && b.y < a.y + a.height
        // the popup's own item, where the window shows it
        const shown = rectOf(tip.contentItem.parent)
        verify(shown.width > 0 && shown.height > 0)
        const column = button.parent
        for (let i = 0; i < column.children.length; ++i) {
            const other = column.children[i]
            if (other.tip !== undefined && other.visible)
                verify(!overlaps(shown, rectOf(other)), data.button + "'s tip over " + other.objectName)
        }
        verify(!overlaps(shown, rectOf(frame.searchEdit)), "over the search field")
        // and inside the window
        verify(shown.x >= 0 && shown.y >= 0 && shown.x + shown.width <= window.width
               && shown.y + shown.height <= window.height)
        mouseMove(window.contentItem, 300, 250)
        tryVerify(() => !tip.visible, 2000, "the tool tip goes")
    }

    Component {
        id: rowComponent
        WindowedFrame.AppListRow {}
    }

    // a row of the list's width in the 220 column
    function test_elidedNameToolTip_data() {
        return [
            { tag: "elided", name: "Synaptic Package Manager for Everyone", tip: true },
            { tag: "fits", name: "Terminal", tip: false },
        ]
    }

    function test_elidedNameToolTip(data) {
        const row = createTemporaryObject(rowComponent, window.contentItem, {
            model: { display: data.name, iconName: "utilities-terminal", desktopId: "x.desktop" },
            index: 0, z: 100,
            // the offscreen platform turns hover effects off by default
            hoverEnabled: true
        })
        verify(row)
        row.width = frame.appList.width
        verify(row.width > 150)
        waitForRendering(row)
        mouseMove(row, row.width / 2, row.height / 2)
        tryCompare(row, "hovered", true)
        if (data.tip) {
            tryVerify(() => row.ToolTip.toolTip.visible, 3000, "the tool tip shows")
            compare(row.ToolTip.toolTip.text, data.name)
        } else {
            verify(!row.ToolTip.visible)
        }
        mouseMove(window.contentItem, 1, 1)
    }
}
