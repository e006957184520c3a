import QtQuick
import QtTest
import org.tavrin.startgrid 1.0

// The context menu as the main scene opens it for each caller.
TestCase {
    id: testCase
    name: "AppItemMenu"
    width: 600
    height: 600
    visible: true
    when: windowShown

    property var scene: null

    Item {
        id: anchor
        width: 100
        height: 40
    }

    function initTestCase() {
        const component = Qt.createComponent("qrc:/qt/qml/org/tavrin/startgrid/Main.qml")
        compare(component.status, Component.Ready, component.errorString())
        scene = component.createObject(testCase)
        verify(scene)
    }

    function cleanupTestCase() {
        scene.destroy()
    }

    function openMenu(desktopId, folderIcons, isFavoriteItem, hideFavoriteMenu, display) {
        const model = { display: display || "Name of " + desktopId, desktopId: desktopId,
                        iconName: "icon-" + desktopId }
        const loader = scene.showContextMenu(anchor, model, folderIcons, isFavoriteItem, hideFavoriteMenu)
        if (!loader)
            return null
        tryCompare(loader, "status", Loader.Ready)
        tryCompare(loader.item, "opened", true)
        return loader
    }

    function entry(loader, name) {
        const e = findChild(loader.item.contentItem, name)
        verify(e, name)
        return e
    }

    function shown(loader, name) {
        const e = entry(loader, name)
        return e.visible && e.height > 0
    }

    function closeMenu(loader) {
        const closed = createTemporaryQmlObject("import QtQuick; SignalSpy { signalName: \"closed\" }", testCase)
        closed.target = loader
        loader.item.close()
        closed.wait()
    }

    function test_entriesPerCaller_data() {
        return [
            { tag: "application list", favorite: false, hide: false, pin: false, fav: true, sep: false },
            { tag: "favourites grid", favorite: true, hide: false, pin: true, fav: true, sep: true },
            { tag: "fullscreen", favorite: false, hide: true, pin: false, fav: false, sep: false },
        ]
    }

    function test_entriesPerCaller(data) {
        const m = openMenu("browser.desktop", false, data.favorite, data.hide)
        compare(shown(m, "openEntry"), true)
        compare(entry(m, "openEntry").text, "Open")
        compare(shown(m, "pinEntry"), data.pin)
        compare(entry(m, "pinEntry").text, "Pin to Top")
        compare(shown(m, "favoriteEntry"), data.fav)
        compare(shown(m, "favoriteSeparator"), data.sep)
        compare(entry(m, "desktopEntry").text, "Send to desktop")
        // no dock on this bus: not docked, once that answer is in
        tryCompare(entry(m, "dockEntry"), "enabled", true)
        compare(entry(m, "dockEntry").text, "Send to dock")
        tryCompare(entry(m, "startupEntry"), "enabled", true)
        compare(entry(m, "startupEntry").text, "Add to startup")
        compare(entry(m, "uninstallEntry").text, "Uninstall")
        verify(entry(m, "uninstallEntry").enabled)
        closeMenu(m)
    }

    function test_folderHasNoMenu() {
        compare(scene.showContextMenu(anchor, { display: "F", desktopId: "internal/folders/1", iconName: "" },
                                      ["a", "b"], false, true), null)
    }

    function test_favouriteEntryToggles() {
        FavoritedProxyModel.addFavorite("browser.desktop")
        let m = openMenu("browser.desktop", false, true, false)
        const fav = entry(m, "favoriteEntry")
        compare(fav.text, "Remove from favorites")
        fav.triggered()
        verify(!FavoritedProxyModel.exists("browser.desktop"))
        closeMenu(m)
        m = openMenu("browser.desktop", false, false, false)
        compare(entry(m, "favoriteEntry").text, "Add to favorites")
        entry(m, "favoriteEntry").triggered()
        verify(FavoritedProxyModel.exists("browser.desktop"))
        closeMenu(m)
    }

    // Run at ratio 1 and again with QT_SCALE_FACTOR=1.25.
    function test_displayScalingEntryFollowsScreenRatio() {
        const ratio = Qt.application.screens[0].devicePixelRatio
        const m = openMenu("browser.desktop", false, false, false)
        compare(shown(m, "scalingEntry"), Math.abs(ratio - 1.0) >= 0.0001)
        compare(entry(m, "scalingEntry").text, "Disable display scaling")
        // no application manager object: factor 0, so not checked
        tryCompare(entry(m, "scalingEntry"), "enabled", true)
        compare(entry(m, "scalingEntry").checked, false)
        closeMenu(m)
    }

    // "scaled.desktop" has an object of the application manager's stand-in.
    function test_displayScalingEntryChecksFactor_data() {
        return [
            { tag: "factor 1", factor: 1.0, checked: true, after: 0 },
            { tag: "factor 0", factor: 0.0, checked: false, after: 1 },
            { tag: "factor 2", factor: 2.0, checked: false, after: 1 },
            { tag: "factor near 1", factor: 1.00001, checked: true, after: 0 },
        ]
    }

    function test_displayScalingEntryChecksFactor(data) {
        scaledApp.ScaleFactor = data.factor
        const m = openMenu("scaled.desktop", false, false, false)
        const e = entry(m, "scalingEntry")
        // greyed out until the manager has answered
        tryCompare(e, "enabled", true)
        compare(e.checked, data.checked)
        if (shown(m, "scalingEntry")) {
            mouseClick(e)
        } else {
            // no entry on a screen of ratio 1: what a click would do
            e.toggle()
            e.triggered()
        }
        tryCompare(scaledApp, "ScaleFactor", data.after)
    }

    // Every entry's text starts at the same x, the checkable one included,
    // and its check mark shows beside its text.
    function test_entryTextsAlign() {
        scaledApp.ScaleFactor = 1.0
        const m = openMenu("scaled.desktop", false, true, false)
        // shown on any screen, so its geometry is real here too
        m.hideDisplayScalingMenu = false
        const scaling = entry(m, "scalingEntry")
        tryVerify(() => scaling.visible && scaling.height > 0)
        verify(scaling.checked)
        const textX = e => e.contentItem.mapToItem(m.item.contentItem, 0, 0).x
        const expected = textX(entry(m, "openEntry"))
        for (const name of ["pinEntry", "favoriteEntry", "desktopEntry", "dockEntry", "startupEntry", "scalingEntry",
                            "uninstallEntry"])
            compare(textX(entry(m, name)), expected, name)
        const check = scaling.indicator
        verify(check.visible)
        verify(check.width > 0 && check.height > 0)
        // clear of the text and inside the entry
        verify(check.x >= scaling.contentItem.x + scaling.contentItem.implicitWidth, check.x)
        verify(check.x + check.width <= scaling.width)
        closeMenu(m)
    }

    function test_startupEntryToggles_data() {
        return [
            { tag: "off", on: false, text: "Add to startup" },
            { tag: "on", on: true, text: "Remove from startup" },
        ]
    }

    function test_startupEntryToggles(data) {
        scaledApp.AutoStart = data.on
        const m = openMenu("scaled.desktop", false, false, false)
        const e = entry(m, "startupEntry")
        tryCompare(e, "enabled", true)
        compare(e.text, data.text)
        e.triggered()
        tryCompare(scaledApp, "AutoStart", !data.on)
        closeMenu(m)
    }

    function test_compulsoryApplicationCannotBeUninstalled() {
        const m = openMenu("tavrin-terminal.desktop", false, false, false)
        verify(!entry(m, "uninstallEntry").enabled)
        closeMenu(m)
    }

    function test_uninstallHidesAndAsks_data() {
        return [
            { tag: "short name", display: "Browser", lines: 1 },
            { tag: "long name", display: "A Browser With A Name Far Too Long To Fit On One Line Of The Question",
              lines: 2 },
        ]
    }

    function test_uninstallHidesAndAsks(data) {
        LauncherController.visible = true
        const m = openMenu("browser.desktop", false, false, false, data.display)
        entry(m, "uninstallEntry").triggered()
        compare(LauncherController.visible, false)
        const dialog = scene.confirmUninstallDlg
        tryCompare(dialog, "visible", true)
        compare(dialog.appName, data.display)
        compare(dialog.appId, "browser.desktop")
        compare(dialog.icon, "icon-browser.desktop")
        // fixed size: the question's 400 plus its margins, and the dialog margins,
        // whatever the name; a long name wraps and makes it taller
        compare(dialog.minimumWidth, dialog.maximumWidth)
        compare(dialog.minimumHeight, dialog.maximumHeight)
        compare(dialog.width, 420 + 2 * 20)
        const question = findChild(dialog.contentItem, "uninstallQuestion")
        verify(question.text.indexOf(data.display) >= 0)
        // the close cross is about as large as the text, not a large glyph beside it
        const cross = findChild(dialog.header, "windowButtonGlyph")
        verify(cross.visible)
        verify(cross.width <= question.font.pixelSize * 1.25 && cross.width >= question.font.pixelSize * 0.6,
               cross.width + " beside text of " + question.font.pixelSize)
        compare(cross.height, cross.width)
        verify(data.lines > 1 ? question.lineCount > 1 : question.lineCount === 1, question.lineCount)
        tryCompare(dialog, "height", Math.ceil(question.implicitHeight + 20 + 2 * 20
                                         + findChild(dialog.contentItem, "uninstallCancel").implicitHeight
                                         + dialog.titleBarHeight))
        dialog.close()
    }

    function test_hidingClosesMenu() {
        LauncherController.visible = true
        const m = openMenu("browser.desktop", false, false, false)
        const closed = createTemporaryQmlObject("import QtQuick; SignalSpy { signalName: \"closed\" }", testCase)
        closed.target = m
        LauncherController.visible = false
        closed.wait()
    }
}
