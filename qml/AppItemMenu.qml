import QtQuick
import QtQuick.Controls
import org.tavrin.startgrid 1.0

// The context menu of one application. Texts and states are read once, when
// the menu is made; an entry whose state a peer has to give stays greyed out
// until the answer is in, and then toggles what it shows.
//
// The menu is a component of the loader, working on the loader's properties;
// Qt 6.4's lint sees no ids from inside a component and its loaders cannot
// take components bound to the file, so the menu is exempt from that check.
Loader {
    id: menuLoader

    property string display
    property string desktopId
    property string iconName
    property bool isFavoriteItem: false
    property bool hideFavoriteMenu: false
    property bool hideDisplayScalingMenu: false
    property bool popupPending: false
    // opened from the keyboard: at this item, with its first entry current
    property Item anchorItem: null

    signal closed()
    // what the main window does for the menu
    signal launchRequested(string desktopId)
    signal uninstallRequested(string desktopId, string display, string iconName)

    function popup() {
        popupPending = true
        active = true
        if (status === Loader.Ready)
            openLoadedMenu()
    }

    function openLoadedMenu() {
        if (!popupPending || !item)
            return
        popupPending = false
        const menu = item as Menu
        if (anchorItem) {
            menu.popup(anchorItem, anchorItem.width / 2, anchorItem.height / 2)
            menu.currentIndex = 0
        } else {
            menu.popup()
        }
    }

    // made at once: it shows in the next frame, where an incubated one
    // took a few
    active: true
    onLoaded: openLoadedMenu()

    // qmllint disable unqualified
    sourceComponent: Menu {
        id: menu

        readonly property bool showPin: menuLoader.isFavoriteItem && !menuLoader.hideFavoriteMenu
        readonly property bool showFavorite: !menuLoader.hideFavoriteMenu
        // dock and application manager answers, filled in as they come; an
        // AppPeerState, which the module does not declare to QML yet
        readonly property AppPeerState peer: DesktopIntegration.appPeerState(menuLoader.desktopId, menu)

        onClosed: menuLoader.closed()

        Connections {
            target: LauncherController
            function onVisibleChanged(visible) {
                if (!visible)
                    menu.close()
            }
        }

        MenuItem {
            objectName: "openEntry"
            text: qsTr("Open")
            onTriggered: menuLoader.launchRequested(menuLoader.desktopId)
        }

        MenuSeparator {}

        MenuItem {
            objectName: "pinEntry"
            visible: menu.showPin
            height: visible ? implicitHeight : 0
            text: qsTr("Pin to Top")
            onTriggered: FavoritedProxyModel.pinToTop(menuLoader.desktopId)
        }

        MenuItem {
            objectName: "favoriteEntry"
            visible: menu.showFavorite
            height: visible ? implicitHeight : 0
            text: FavoritedProxyModel.exists(menuLoader.desktopId) ? qsTr("Remove from favorites")
                                                                  : qsTr("Add to favorites")
            onTriggered: {
                if (FavoritedProxyModel.exists(menuLoader.desktopId))
                    FavoritedProxyModel.removeFavorite(menuLoader.desktopId)
                else
                    FavoritedProxyModel.addFavorite(menuLoader.desktopId)
            }
        }

        MenuSeparator {
            objectName: "favoriteSeparator"
            visible: menu.showPin && menu.showFavorite
            height: visible ? implicitHeight : 0
        }

        MenuItem {
            objectName: "desktopEntry"
            text: DesktopIntegration.isOnDesktop(menuLoader.desktopId) ? qsTr("Remove from desktop")
                                                                      : qsTr("Send to desktop")
            onTriggered: {
                if (DesktopIntegration.isOnDesktop(menuLoader.desktopId))
                    DesktopIntegration.removeFromDesktop(menuLoader.desktopId)
                else
                    DesktopIntegration.sendToDesktop(menuLoader.desktopId)
            }
        }

        MenuItem {
            objectName: "dockEntry"
            enabled: menu.peer.dockedKnown
            text: menu.peer.docked ? qsTr("Remove from dock") : qsTr("Send to dock")
            onTriggered: {
                if (menu.peer.docked)
                    DesktopIntegration.removeFromDock(menuLoader.desktopId)
                else
                    DesktopIntegration.sendToDock(menuLoader.desktopId)
            }
        }

        MenuSeparator {}

        MenuItem {
            objectName: "startupEntry"
            enabled: menu.peer.autoStartKnown
            text: menu.peer.autoStart ? qsTr("Remove from startup") : qsTr("Add to startup")
            onTriggered: DesktopIntegration.setAutoStart(menuLoader.desktopId, !menu.peer.autoStart)
        }

        MenuItem {
            objectName: "scalingEntry"
            visible: !menuLoader.hideDisplayScalingMenu
            height: visible ? implicitHeight : 0
            text: qsTr("Disable display scaling")
            checkable: true
            enabled: menu.peer.scaleFactorKnown
            checked: Math.abs(menu.peer.scaleFactor - 1.0) < 0.0001
            // the click has toggled the check already
            onTriggered: DesktopIntegration.setScaleFactor(menuLoader.desktopId, checked ? 1 : 0)
        }

        MenuItem {
            objectName: "uninstallEntry"
            text: qsTr("Uninstall")
            enabled: !DesktopIntegration.appIsCompulsoryForDesktop(menuLoader.desktopId)
            onTriggered: {
                LauncherController.visible = false
                menuLoader.uninstallRequested(menuLoader.desktopId, menuLoader.display, menuLoader.iconName)
            }
        }
    }
    // qmllint enable unqualified
}
