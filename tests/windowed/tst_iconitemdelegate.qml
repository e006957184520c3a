import QtQuick
import QtTest
import org.tavrin.ytk
import org.tavrin.startgrid 1.0

TestCase {
    id: testCase
    name: "IconItemDelegate"
    width: 400
    height: 400
    visible: true
    when: windowShown

    Component {
        id: delegateComponent
        IconItemDelegate {
            width: 96
            height: 96
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function init() {
        failOnWarning(/Binding loop detected/)
    }

    function createDelegate(props) {
        const d = createTemporaryObject(delegateComponent, testCase, props)
        verify(d)
        return d
    }

    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function test_caption_data() {
        return [
            { tag: "application", text: "Calculator", caption: "Calculator" },
            { tag: "category 8", text: "internal/category/8", caption: "Development" },
            { tag: "category 4", text: "internal/category/4", caption: "Graphics" },
            { tag: "unknown category", text: "internal/category/99", caption: "Others" },
            { tag: "prefix elsewhere", text: "my internal/category/8", caption: "my internal/category/8" },
        ]
    }

    function test_caption(data) {
        const d = createDelegate({ text: data.text, iconSource: "application-x-desktop" })
        compare(d.caption, data.caption)
        compare(findChild(d, "caption").text, data.caption)
        compare(d.Accessible.name, data.caption)
    }

    function test_longCaptionIsCutInTheMiddle() {
        const name = "Alpha Beta Gamma Delta Epsilon Zeta Eta Theta Iota Kappa Lambda Omega"
        const d = createDelegate({ text: name })
        const label = findChild(d, "caption")
        const shown = label.text
        verify(shown.length < name.length)
        verify(shown.indexOf("\u2026") > 0 && shown.indexOf("\u2026") < shown.length - 1,
               "ellipsis inside: " + shown)
        verify(shown.startsWith("Alpha"))
        verify(shown.endsWith("Omega"))
        verify(label.lineCount <= 2)
        verify(!label.truncated, "the elided text fits two lines: " + shown)
    }

    function test_activation_data() {
        return [
            { tag: "application click", icons: undefined, key: 0, item: 1, folder: 0 },
            { tag: "folder click", icons: ["a", "b"], key: 0, item: 0, folder: 1 },
            { tag: "application return", icons: undefined, key: Qt.Key_Return, item: 1, folder: 0 },
            { tag: "folder space", icons: ["a"], key: Qt.Key_Space, item: 0, folder: 1 },
            { tag: "folder return", icons: [], key: Qt.Key_Return, item: 0, folder: 1 },
        ]
    }

    function test_activation(data) {
        const d = createDelegate({ icons: data.icons, text: "X", iconSource: "x" })
        const items = spyOn(d, "itemClicked")
        const folders = spyOn(d, "folderClicked")
        const menus = spyOn(d, "menuTriggered")
        if (data.key) {
            d.forceActiveFocus()
            keyClick(data.key)
        } else {
            mouseClick(d, 48, 48, Qt.LeftButton)
        }
        compare(items.count, data.item)
        compare(folders.count, data.folder)
        compare(menus.count, 0)
    }

    function test_rightClickAsksForMenu() {
        const d = createDelegate({ text: "X", iconSource: "x" })
        const items = spyOn(d, "itemClicked")
        const menus = spyOn(d, "menuTriggered")
        mouseClick(d, 10, 10, Qt.RightButton)
        compare(menus.count, 1)
        compare(items.count, 0)
    }

    function test_iconKinds() {
        const app = createDelegate({ text: "App", iconSource: "utilities-terminal" })
        const appIcon = findChild(app, "appIcon")
        verify(appIcon.visible)
        compare(appIcon.name, "utilities-terminal")
        verify(!findChild(app, "folderIcon").visible)
        compare(app.dragImageSource.indexOf("image://app-icon/"), 0)
        verify(app.dragImageSource.endsWith("/utilities-terminal"))

        const folder = createDelegate({ text: "F", icons: ["one", "two", "three"] })
        const folderIcon = findChild(folder, "folderIcon")
        verify(folderIcon.visible)
        compare(String(folderIcon.source), "image://folder-icon/one:two:three")
        compare(folder.dragImageSource, "image://folder-icon/one:two:three")
        verify(!findChild(folder, "appIcon").visible)
    }

    Component {
        id: iconComponent
        AppIcon {
            width: 48
            height: 48
        }
    }

    // Every form an Icon key takes: theme names as vectors, the rest (and
    // names the theme lacks) through the icon provider.
    function test_iconForms_data() {
        const svg = fixtureDir + "/../../images/application-x-desktop.svg"
        return [
            { tag: "built-in or theme name", name: "setting", provider: false },
            { tag: "absolute svg path", name: svg, provider: true },
            { tag: "data url", provider: true,
              name: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==" },
            { tag: "dynamic calendar", name: "kyx-calendar-dynamic", provider: true },
            { tag: "name the theme lacks", name: "no-such-icon-anywhere", provider: true },
        ]
    }

    function test_iconForms(data) {
        const icon = createTemporaryObject(iconComponent, testCase, { name: data.name })
        verify(icon)
        tryCompare(icon, "fromProvider", data.provider)
        compare(icon.providerImage.visible, data.provider)
        compare(icon.themeIcon.visible, !data.provider)
        if (data.provider) {
            compare(String(icon.providerImage.source),
                    "image://app-icon/" + YTK.platformTheme.iconThemeName + "/" + data.name)
            tryCompare(icon.providerImage, "status", Image.Ready)
            verify(icon.providerImage.implicitWidth > 0)
        }
    }

    function test_iconAreaByFrame_data() {
        return [
            { tag: "windowed", frame: "WindowedFrame", cell: 130, side: 48 },
            { tag: "fullscreen", frame: "FullscreenFrame", cell: 130, side: 65 },
        ]
    }

    function test_iconAreaByFrame(data) {
        const d = createDelegate({ text: "A", iconSource: "a", width: data.cell, height: data.cell,
                                   isWindowedMode: data.frame === "WindowedFrame" })
        compare(findChild(d, "iconArea").width, data.side)
    }

    // the favourites cell of the windowed frame (98 with padding 4) and a
    // fullscreen cell: a caption of two lines ends inside the cell's highlight
    function test_twoLineCaptionInsideCell_data() {
        return [
            { tag: "windowed two lines", frame: "WindowedFrame", cell: 98, padding: 4, text: "Archive Manager", lines: 2 },
            { tag: "windowed elided", frame: "WindowedFrame", cell: 98, padding: 4,
              text: "Firefox ESR Web Browser Extended Support Release", lines: 2 },
            { tag: "windowed one line", frame: "WindowedFrame", cell: 98, padding: 4, text: "Terminal", lines: 1 },
            { tag: "fullscreen two lines", frame: "FullscreenFrame", cell: 211, padding: 5,
              text: "Synaptic Package Manager Deluxe", lines: 2 },
        ]
    }

    function test_twoLineCaptionInsideCell(data) {
        const d = createDelegate({ text: data.text, iconSource: "a", width: data.cell, height: data.cell,
                                   padding: data.padding, isWindowedMode: data.frame === "WindowedFrame" })
        const label = findChild(d, "caption")
        compare(label.lineCount, data.lines)
        const icon = findChild(d, "iconArea")
        const bottom = label.mapToItem(d, 0, label.height).y
        verify(bottom <= data.cell - data.padding + 0.5,
               "caption ends at " + bottom + " in a cell of " + data.cell)
        verify(icon.mapToItem(d, 0, 0).y >= data.padding, "the icon starts inside the cell")
        verify(label.mapToItem(d, 0, 0).y >= icon.mapToItem(d, 0, icon.height).y, "caption below the icon")
    }
}
