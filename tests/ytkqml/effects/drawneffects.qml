import QtQuick
import QtTest
import org.tavrin.ytk

// The toolkit's shader effects as they draw: a shader that fails to load or
// a property that stops reaching it leaves the pixels unchanged.
Rectangle {
    id: root
    width: 400
    height: 300
    color: "white"

    Component {
        id: shadowComponent
        BoxShadow {
            x: 100; y: 100; width: 120; height: 60
            glowRadius: 14
            spread: 0.05
            cornerRadius: 22
            color: Qt.rgba(0, 0, 0, 0.5)
        }
    }

    // black on the left half, white on the right
    Component {
        id: sceneComponent
        Item {
            property alias viewport: viewport
            property alias blur: blur
            width: 400; height: 300
            Item {
                id: halves
                anchors.fill: parent
                Rectangle { width: 200; height: 300; color: "black" }
                Rectangle { x: 200; width: 200; height: 300; color: "white" }
            }
            ItemViewport {
                id: viewport
                x: 150; y: 20; width: 100; height: 60
                fixed: true
                sourceItem: halves
                radius: 16
                visible: false
            }
            InWindowBlur {
                id: blur
                y: 100; width: 400; height: 100
                visible: false
            }
        }
    }

    TestCase {
        name: "Effects"
        when: windowShown

        function grey(image, x, y) {
            return image.red(x, y)
        }

        function test_shadow() {
            const shadow = createTemporaryObject(shadowComponent, root)
            waitForRendering(shadow)
            let image = grabImage(root)
            // dense at the edge, fading out to nothing beyond its reach
            const edge = grey(image, 160, 99)
            verify(edge < 200, "edge " + edge)
            verify(grey(image, 160, 90) > edge)
            compare(grey(image, 160, 100 - 14 - 22 - 2), 255)
            compare(grey(image, 100 - 14 - 22 - 2, 130), 255)
            // the same on every side
            fuzzyCompare(grey(image, 160, 160), edge, 2)
            fuzzyCompare(grey(image, 99, 130), grey(image, 220, 130), 2)

            shadow.color = Qt.rgba(0, 0, 0, 0.1)
            waitForRendering(shadow)
            image = grabImage(root)
            verify(grey(image, 160, 99) > edge)
        }

        function test_viewport() {
            const scene = createTemporaryObject(sceneComponent, root)
            const viewport = scene.viewport
            viewport.fixed = false
            viewport.x = 250
            viewport.visible = true
            waitForRendering(scene)
            // the whole scene fitted in, over the white half; its corners cut
            let image = grabImage(scene)
            compare(grey(image, 260, 50), 0)
            compare(grey(image, 340, 50), 255)
            compare(grey(image, 252, 22), 255)
            compare(grey(image, 262, 22), 0)

            viewport.radius = 0
            waitForRendering(scene)
            image = grabImage(scene)
            compare(grey(image, 252, 22), 0)

            // the part of the scene that lies under it, white there
            viewport.fixed = true
            viewport.radius = 16
            waitForRendering(scene)
            image = grabImage(scene)
            compare(grey(image, 260, 50), 255)
        }

        function test_blur_data() {
            return [
                { tag: "radius 32", radius: 32 },
                { tag: "radius 64", radius: 64 },
            ]
        }

        function test_blur(data) {
            const scene = createTemporaryObject(sceneComponent, root)
            scene.blur.blurRadius = data.radius
            scene.blur.visible = true
            waitForRendering(scene)
            const image = grabImage(scene)
            // the edge becomes a ramp about as wide as the radius, centred on it
            let from = -1, to = -1
            for (let x = 100; x < 300; ++x) {
                const v = grey(image, x, 150)
                if (from < 0 && v > 25)
                    from = x
                if (to < 0 && v > 230)
                    to = x
            }
            verify(from > 0 && to > from, from + " " + to)
            verify(to - from > data.radius * 0.6 && to - from < data.radius * 1.2,
                   "ramp " + (to - from))
            fuzzyCompare(grey(image, 200, 150), 128, 16)
            // far from the edge nothing changes
            compare(grey(image, 10, 150), 0)
            compare(grey(image, 390, 150), 255)
        }
    }
}
