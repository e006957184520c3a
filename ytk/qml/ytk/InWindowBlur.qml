import QtQuick
import QtQuick.Window

// A blur of the window content that lies under this item. `content` is the
// blurred picture as a texture provider (for an ItemViewport); unless
// `offscreen` is set the item also shows it itself, clipped to `radius`.
Item {
    id: root

    property bool offscreen: false
    property real radius: 0
    property real blurRadius: 64
    // what is blurred: by default everything in the window below popups
    property Item sourceItem: Window.window ? Window.window.contentItem : null
    readonly property Item content: blurredTexture
    property rect sourceRect: Qt.rect(0, 0, width, height)

    function updateSourceRect() {
        if (!sourceItem || !root.visible)
            return
        const p = root.mapToItem(sourceItem, 0, 0)
        const r = Qt.rect(Math.round(p.x), Math.round(p.y), Math.round(width), Math.round(height))
        if (r.x !== sourceRect.x || r.y !== sourceRect.y || r.width !== sourceRect.width
                || r.height !== sourceRect.height)
            sourceRect = r
    }

    onWidthChanged: updateSourceRect()
    onHeightChanged: updateSourceRect()
    onXChanged: updateSourceRect()
    onYChanged: updateSourceRect()
    onVisibleChanged: updateSourceRect()
    Component.onCompleted: updateSourceRect()
    // ancestors move without telling us (popups open, pages slide)
    Connections {
        target: root.Window.window
        function onAfterAnimating() { root.updateSourceRect() }
    }

    ShaderEffectSource {
        id: capture
        width: root.width
        height: root.height
        visible: false
        sourceItem: root.visible ? root.sourceItem : null
        sourceRect: root.sourceRect
        // the blur is part of the window it captures
        recursive: true
        live: true
        smooth: true
    }
    BlurEffect {
        id: blur
        width: root.width
        height: root.height
        visible: false
        source: capture
        radius: root.blurRadius
    }
    ShaderEffectSource {
        id: blurredTexture
        width: root.width
        height: root.height
        visible: false
        sourceItem: blur
        hideSource: true
        live: true
        smooth: true
    }
    Loader {
        anchors.fill: parent
        active: !root.offscreen
        // Qt 6.4's tooling sees no ids from inside a component, and its
        // loaders cannot take a component bound to them
        sourceComponent: ItemViewport {
            sourceItem: blurredTexture // qmllint disable unqualified
            radius: root.radius // qmllint disable unqualified
            fixed: false
        }
    }
}
