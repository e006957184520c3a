import QtQuick

// Shows a texture provider item clipped to rounded corners. When `fixed` the
// viewport shows the part of the source that lies under it (the source is
// not scaled); otherwise the whole source is fitted into the viewport.
Item {
    id: root

    property Item sourceItem
    property bool fixed: false
    property real radius: 0
    property bool hideSource: false

    ShaderEffectSource {
        id: view
        anchors.fill: parent
        visible: root.radius <= 0
        sourceItem: root.sourceItem
        hideSource: root.hideSource
        live: true
        smooth: true
        sourceRect: {
            if (!root.fixed || !root.sourceItem)
                return Qt.rect(0, 0, 0, 0)
            // follow position changes of either item
            void(root.x + root.y + root.sourceItem.x + root.sourceItem.y + root.width + root.height)
            const p = root.mapToItem(root.sourceItem, 0, 0)
            return Qt.rect(p.x, p.y, root.width, root.height)
        }
    }
    // the corners are cut by the shader itself, so no mask needs a layer
    ShaderEffect {
        readonly property Item source: view
        readonly property size size: Qt.size(width, height)
        readonly property real radius: root.radius

        anchors.fill: parent
        visible: root.radius > 0
        fragmentShader: "shaders/roundedmask.frag.qsb"
    }
}
