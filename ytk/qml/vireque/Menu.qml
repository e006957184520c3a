import QtQuick
import QtQuick.Templates as T
import org.tavrin.ytk
import org.tavrin.ytk.style
import org.tavrin.ytk.private as P

T.Menu {
    id: control
    readonly property bool dark: YTK.themeType === ApplicationHelper.DarkType

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    margins: 0
    padding: Style.menu.padding
    overlap: 1
    font: YTK.fontManager.t6

    delegate: MenuItem { }

    contentItem: ListView {
        implicitHeight: contentHeight
        // as wide as the widest entry, so texts are not cut
        implicitWidth: {
            let w = 0
            for (let i = 0; i < control.contentModel.count; ++i) {
                const item = control.contentModel.get(i)
                if (item && item.visible !== false)
                    w = Math.max(w, item.implicitWidth)
            }
            return w
        }
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex
        boundsBehavior: Flickable.StopAtBounds
    }

    background: P.PopupPanel {
        implicitWidth: Style.menu.width
        implicitHeight: Style.menu.itemHeight
        radius: Style.menu.radius
        color: control.dark ? "#2c2e33" : "#fdfdfe"
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 120; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 90 }
    }
}
