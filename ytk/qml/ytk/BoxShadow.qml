import QtQuick

// A soft shadow around the item's rectangle, drawn by one shader with no
// offscreen pass. It reaches `glowRadius` beyond the edge; a larger
// `cornerRadius` rounds its corners and moves its fade further out, and
// `spread` (0 to 1) makes it denser near the edge.
Item {
    id: root

    property real glowRadius: 0
    property real spread: 0
    property color color: "black"
    property real cornerRadius: glowRadius

    ShaderEffect {
        readonly property real clampedCornerRadius: Math.max(0, Math.min(root.cornerRadius,
                Math.min(root.width, root.height) / 2 + root.glowRadius))
        readonly property size size: Qt.size(width, height)
        readonly property real ramp: (1 - root.spread) * (1 - root.spread) * root.glowRadius
                + 2 * clampedCornerRadius
        readonly property real spread: root.spread / 2
        readonly property color color: root.color

        x: -(root.glowRadius + clampedCornerRadius)
        y: x
        width: root.width - 2 * x
        height: root.height - 2 * y
        fragmentShader: "shaders/boxshadow.frag.qsb"
    }
}
