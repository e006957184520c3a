import QtQuick

// A strong blur of a texture provider, cheap at any radius: the source is
// halved up to five times and the two levels whose size fits `radius` are
// enlarged and mixed. The edge repeats the border pixels.
Item {
    id: root

    property Item source
    property real radius: 0

    // level n is 1/2^n of the source; a radius of 2^(n+1.5) pixels takes level
    // n, which spreads a sharp edge over about 0.8 radius
    readonly property real level: Math.max(0, Math.min(5, Math.log2(Math.max(1, radius) * Math.SQRT1_2 / 2)))
    readonly property int fineLevel: Math.min(4, Math.floor(level))
    readonly property list<Item> levels: [root.source, half1, half2, half3, half4, half5]

    component Halving: ShaderEffectSource {
        id: level
        required property Item input
        readonly property size inputSize: input ? Qt.size(Math.max(1, input.width), Math.max(1, input.height))
                                                : Qt.size(1, 1)
        visible: false
        smooth: true
        hideSource: true
        width: Math.ceil(inputSize.width / 2)
        height: Math.ceil(inputSize.height / 2)
        sourceItem: ShaderEffect {
            readonly property Item source: level.input
            readonly property size texel: Qt.size(1 / level.inputSize.width, 1 / level.inputSize.height)
            width: level.width
            height: level.height
            visible: false
            fragmentShader: "shaders/blurdown.frag.qsb"
        }
    }

    Halving { id: half1; input: root.source }
    Halving { id: half2; input: half1 }
    Halving { id: half3; input: half2 }
    Halving { id: half4; input: half3 }
    Halving { id: half5; input: half4 }

    ShaderEffect {
        readonly property Item fine: root.levels[root.fineLevel] ? root.levels[root.fineLevel] : half1
        readonly property Item coarse: root.levels[root.fineLevel + 1]
        readonly property size fineTexel: Qt.size(1 / Math.max(1, fine.width), 1 / Math.max(1, fine.height))
        readonly property size coarseTexel: Qt.size(1 / coarse.width, 1 / coarse.height)
        readonly property real coarseWeight: Math.min(1, root.level - root.fineLevel)

        anchors.fill: parent
        visible: root.source !== null
        fragmentShader: "shaders/blurup.frag.qsb"
    }
}
