import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Layouts
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.startgrid 1.0
import "categories.js" as Categories
import "scene.js" as Scene
import "windowplacement.js" as Placement

QtObject {
    id: root

    readonly property size windowedFrameSize: Qt.size(680, 500)
    // Qt.application is QtQuick's, with screens; the tooling knows only the QML one
    // qmllint disable type
    readonly property var primaryScreen: Qt.application.screens.length > 0 ? Qt.application.screens[0] : null
    // qmllint enable type
    readonly property real primaryScreenRatio: primaryScreen ? primaryScreen.devicePixelRatio : 1.0

    function getCategoryName(section) {
        return Categories.categoryName(section)
    }

    function launchApp(desktopId) {
        if (DebugHelper.avoidLaunchApp) {
            YTK.sendSystemMessage("kyx-startgrid (debug)",
                                  "clicked " + desktopId + " but won't attempt to launch it cause it's debug mode",
                                  "dialog-warning")
        } else {
            DesktopIntegration.launchByDesktopId(desktopId)
        }
        Scene.hideLauncher()
    }

    // Folders have no context menu.
    function showContextMenu(obj, model, folderIcons, isFavoriteItem, hideFavoriteMenu) {
        if (folderIcons)
            return null
        if (!root.contextMenuComponent)
            root.contextMenuComponent = root.loadComponent("AppItemMenu.qml")
        if (!root.contextMenuComponent)
            return null
        const menu = root.contextMenuComponent.createObject(obj, {
            display: model.display,
            desktopId: model.desktopId,
            iconName: model.iconName,
            isFavoriteItem: isFavoriteItem,
            hideFavoriteMenu: hideFavoriteMenu,
            hideDisplayScalingMenu: Math.abs(root.primaryScreenRatio - 1.0) < 0.0001,
            anchorItem: obj.menuFromKeyboard === true ? obj : null
        })
        menu.closed.connect(menu.destroy)
        menu.launchRequested.connect(root.launchApp)
        menu.uninstallRequested.connect(root.confirmUninstall)
        menu.popup()
        return menu
    }

    // The launcher is hidden by then; the dialog asks on its own. It is made
    // on its first use and kept for the next ones.
    function confirmUninstall(desktopId, display, iconName) {
        if (!root.confirmUninstallDlg)
            root.confirmUninstallDlg = root.makeDialog("UninstallDialog.qml")
        if (!root.confirmUninstallDlg)
            return
        root.confirmUninstallDlg.appName = display
        root.confirmUninstallDlg.appId = desktopId
        root.confirmUninstallDlg.icon = iconName
        root.confirmUninstallDlg.show()
    }

    function loadComponent(file) {
        const component = Qt.createComponent(file)
        if (component.status !== Component.Ready) {
            console.warn("cannot make", file, component.errorString())
            return null
        }
        return component
    }

    function makeDialog(file) {
        const component = root.loadComponent(file)
        return component ? component.createObject(root) : null
    }

    function openDebugDialog() {
        if (!root.debugDialog)
            root.debugDialog = root.makeDialog("DebugDialog.qml")
        if (!root.debugDialog)
            return
        root.debugDialog.open()
    }

    // Where the windowed frame goes beside the dock. Bound to the window as
    // well, so that it is in place before the window is mapped: a window
    // manager would otherwise place it first, and a click in the moment
    // before the move would land beside it.
    readonly property point windowedFramePosition: {
        const pos = Placement.windowedFramePosition(
            DesktopIntegration.dockGeometry, DesktopIntegration.dockPosition,
            DesktopIntegration.dockSpacing,
            root.primaryScreen ? root.primaryScreen.width : 0,
            root.primaryScreen ? root.primaryScreen.height : 0,
            root.primaryScreenRatio, windowedFrameSize.width, windowedFrameSize.height)
        return Qt.point(pos.x, pos.y)
    }

    function descaledRect(rect) {
        return Placement.descaled(rect, root.primaryScreenRatio)
    }

    // A frame's window passes itself: while it is being made, its
    // instantiator has not handed it out yet.
    function updateWindowVisibilityAndPosition(callerFrame, callerWindow) {
        if (!LauncherController.visible)
            return
        const windowed = LauncherController.currentFrame === Scene.windowedFrame
        const window = callerWindow && windowed === (callerFrame === Scene.windowedFrame)
                ? callerWindow : (windowed ? root.windowedFrameWindow : root.fullscreenFrameWindow)
        if (!window)
            return
        if (windowed) {
            const pos = root.windowedFramePosition
            // the windowed frame follows the system theme
            ApplicationHelper.setPaletteType(ApplicationHelper.UnknownType)
            window.setGeometry(pos.x, pos.y, windowedFrameSize.width, windowedFrameSize.height)
            window.requestActivate()
        } else {
            ApplicationHelper.setPaletteType(ApplicationHelper.DarkType)
            if (DesktopIntegration.environmentVariable("KYX_CURRENT_COMPOSITOR") !== "GlassBay") {
                const s = root.primaryScreen
                if (s)
                    window.setGeometry(s.virtualX, s.virtualY, s.width, s.height)
            } else {
                window.showFullScreen()
            }
            window.requestActivate()
        }
    }

    // The frame whose window is up (empty before the first show). On a
    // switch the old window stays until the new one has painted, so the
    // desktop never shows in between.
    property string shownFrame: ""

    function frameShown(frame) {
        if (frame === LauncherController.currentFrame && root.shownFrame !== frame) {
            root.shownFrame = frame
            root.handoverLimit.stop()
        }
    }

    property Connections frameSwitch: Connections {
        target: LauncherController
        function onCurrentFrameChanged() {
            root.buildCurrentFrame()
            if (LauncherController.visible)
                root.handoverLimit.restart()
            else
                root.shownFrame = LauncherController.currentFrame
        }
        function onVisibleChanged() {
            root.shownFrame = LauncherController.currentFrame
        }
    }

    // a window that never paints must not keep the old one up
    property Timer handoverLimit: Timer {
        interval: 3000
        onTriggered: root.shownFrame = LauncherController.currentFrame
    }

    // A resident launcher whose frame is the fullscreen one lays it out and
    // renders it, in its dark palette, once start-up is over, so that its
    // first show costs what a later one does. The window does it in steps
    // that a Show or the user's input cuts short; once shown it is ready.
    // A second pass draws the icons that arrived after the first; a pass cut
    // short by input is tried again. The windowed frame is cheap to show the
    // first time and is not worth the memory of being made ready.
    property int hiddenFramePasses: 2
    property Timer hiddenFramePreparation: Timer {
        interval: 300
        running: true
        onTriggered: {
            if (LauncherController.visible || LauncherController.currentFrame === "WindowedFrame"
                    || !root.fullscreenFrameWindow)
                return
            ApplicationHelper.setPaletteType(ApplicationHelper.DarkType)
            root.fullscreenFrameWindow.YWindow.prerender()
        }
    }
    property Connections hiddenFramePrepared: Connections {
        target: root.fullscreenFrameWindow ? root.fullscreenFrameWindow.YWindow : null
        function onPrerendered(complete) {
            if (complete ? --root.hiddenFramePasses > 0 : !LauncherController.visible)
                root.hiddenFramePreparation.start()
        }
    }

    // A frame's window is made when the frame is first the current one, and
    // kept from then on: a start builds only the frame it shows, and a user of
    // the windowed frame pays nothing for the fullscreen one until switching.
    function buildCurrentFrame() {
        if (LauncherController.currentFrame === Scene.windowedFrame)
            root.windowedFrameInstance.active = true
        else
            root.fullscreenFrameInstance.active = true
    }

    Component.onCompleted: buildCurrentFrame()

    // Loaded on the first menu, from its own file: a start loads none of the
    // menu's types, nor the effects of its popup.
    property Component contextMenuComponent: null

    property Connections dockConnection: Connections {
        target: DesktopIntegration
        function onDockGeometryChanged() {
            root.updateWindowVisibilityAndPosition()
        }
    }

    readonly property ApplicationWindow windowedFrameWindow: windowedFrameInstance.object as ApplicationWindow
    property Instantiator windowedFrameInstance: Instantiator {
        active: false

        // qmllint disable unqualified
        ApplicationWindow {
            id: windowedWindow
            objectName: "WindowedFrameApplicationWindow"
            title: "kyx-startgrid"
            visible: LauncherController.visible
                     && (LauncherController.currentFrame === Scene.windowedFrame
                         || root.shownFrame === Scene.windowedFrame)
            x: root.windowedFramePosition.x
            y: root.windowedFramePosition.y
            width: root.windowedFrameSize.width
            height: root.windowedFrameSize.height
            flags: DebugHelper.useRegularWindow ? Qt.Window
                                                : (Qt.WindowStaysOnTopHint | Qt.FramelessWindowHint | Qt.Tool)
            color: "transparent"
            YWindow.enabled: !DebugHelper.useRegularWindow
            YWindow.enableSystemResize: false
            YWindow.enableSystemMove: false

            onVisibleChanged: {
                if (visible)
                    staleDeactivationGuard.restart()
                root.updateWindowVisibilityAndPosition(Scene.windowedFrame, windowedWindow)
            }
            onFrameSwapped: root.frameShown(Scene.windowedFrame)

            // Without a window manager the loss of activation from the last
            // hiding can reach the window after it has been shown again; until
            // it is activated anew (or a second has passed) that loss is ignored.
            property Timer staleDeactivationGuard: Timer {
                interval: 1000
            }

            onActiveChanged: {
                if (active && visible)
                    staleDeactivationGuard.stop()
                if (!active && !staleDeactivationGuard.running && !DebugHelper.avoidHideWindow
                        && LauncherController.currentFrame === Scene.windowedFrame
                        && !LauncherController.shouldAvoidHideOrActive()) {
                    LauncherController.hideWithTimer()
                }
            }

            StyledBehindWindowBlur {
                control: windowedWindow.contentItem
                anchors.fill: parent
            }

            InsideBoxBorder {
                anchors.fill: parent
                radius: windowedWindow.YWindow.windowRadius
                color: YTK.themeType === ApplicationHelper.DarkType ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.12)
            }

            Loader {
                id: windowedFrameLoader
                objectName: "WindowedFrameLoader"
                anchors.fill: parent
                focus: true
                source: "WindowedFrame.qml"

                DebugBadge {
                    onClicked: root.openDebugDialog()
                }
            }
            // what the frame asks of the main window
            Connections {
                target: windowedFrameLoader.item
                function onLaunchRequested(desktopId) {
                    root.launchApp(desktopId)
                }
                function onContextMenuRequested(item, model, folderIcons, isFavoriteItem, hideFavoriteMenu) {
                    root.showContextMenu(item, model, folderIcons, isFavoriteItem, hideFavoriteMenu)
                }
            }
        }
        // qmllint enable unqualified
    }

    readonly property ApplicationWindow fullscreenFrameWindow: fullscreenFrameInstance.object as ApplicationWindow
    property Instantiator fullscreenFrameInstance: Instantiator {
        active: false

        // qmllint disable unqualified
        ApplicationWindow {
            id: fullscreenWindow
            objectName: "FullscreenFrameApplicationWindow"
            title: "kyx-startgrid"
            visible: LauncherController.visible
                     && (LauncherController.currentFrame !== Scene.windowedFrame
                         || (root.shownFrame !== "" && root.shownFrame !== Scene.windowedFrame))
            width: root.primaryScreen ? root.primaryScreen.width : Screen.width
            height: root.primaryScreen ? root.primaryScreen.height : Screen.height
            // full screen and above: no window manager may keep a panel or dock over it
            flags: DebugHelper.useRegularWindow ? Qt.Window
                                                : (Qt.WindowStaysOnTopHint | Qt.FramelessWindowHint | Qt.Tool)
            YWindow.enabled: !DebugHelper.useRegularWindow
            YWindow.fullScreen: !DebugHelper.useRegularWindow
            YWindow.enableSystemResize: false
            YWindow.enableSystemMove: false

            // Also when shown straight into this frame, so that it gets its dark
            // palette and its place, not only after a switch from the windowed one.
            onVisibleChanged: {
                if (visible)
                    root.updateWindowVisibilityAndPosition(Scene.fullscreenFrame, fullscreenWindow)
            }
            onFrameSwapped: root.frameShown(Scene.fullscreenFrame)

            Loader {
                id: fullscreenFrameLoader
                objectName: "FullscreenFrameLoader"
                anchors.fill: parent
                focus: true
                source: "FullscreenFrame.qml"
                // Made by a switch while the launcher is up, the frame has
                // missed the switch that takes the keyboard into its page.
                onLoaded: {
                    if (LauncherController.visible && root.shownFrame !== "")
                        (item as FullscreenFrame).focusContentLater()
                }

                DebugBadge {
                    onClicked: root.openDebugDialog()
                }
            }
            // what the frame asks of the main window
            Connections {
                target: fullscreenFrameLoader.item
                function onLaunchRequested(desktopId) {
                    root.launchApp(desktopId)
                }
                function onContextMenuRequested(item, model, folderIcons, isFavoriteItem, hideFavoriteMenu) {
                    root.showContextMenu(item, model, folderIcons, isFavoriteItem, hideFavoriteMenu)
                }
            }
        }
        // qmllint enable unqualified
    }

    // The dialogs are made when first opened, from their own files: a start
    // loads none of their types.
    property var debugDialog: null
    property var confirmUninstallDlg: null


    component DebugBadge: Label {
        id: badge
        signal clicked()

        anchors.right: parent.right
        anchors.bottom: parent.bottom
        z: 999
        visible: DebugHelper.qtDebugEnabled
        text: "/ / Under Construction / /"
        background: Rectangle {
            color: Qt.rgba(1, 1, 0, 0.5)
        }

        MouseArea {
            anchors.fill: parent
            onClicked: badge.clicked()
        }
    }
}
