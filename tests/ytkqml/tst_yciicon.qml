import QtQuick
import QtTest
import org.tavrin.ytk

Item {
    id: root
    width: 200
    height: 200

    Component {
        id: iconComponent
        YciIcon { }
    }

    // icons are grabbed over black, so the brightest pixel is the icon's colour
    Rectangle {
        id: stage
        width: 40
        height: 40
        color: "black"
    }

    TestCase {
        name: "YciIcon"
        when: windowShown

        function test_resolution_data() {
            return [
                // "back" is both built in and in the fixture theme: the built-in wins
                { tag: "built-in before theme", name: "back", fallback: "",
                  status: YciIcon.Ready, source: "qrc:/ytk/built-in-icons/back.yci", symbolic: true },
                { tag: "theme only", name: "only-in-theme", fallback: "",
                  status: YciIcon.Ready, source: "theme:only-in-theme", symbolic: false },
                { tag: "unknown", name: "no-such-icon-anywhere", fallback: "",
                  status: YciIcon.Error, source: "", symbolic: false },
                { tag: "fallback name", name: "no-such-icon-anywhere", fallback: "setting",
                  status: YciIcon.Ready, source: "qrc:/ytk/built-in-icons/setting.yci", symbolic: true },
                { tag: "file path", name: "/nonexistent/dir/icon.svg", fallback: "",
                  status: YciIcon.Error, source: "", symbolic: false },
                { tag: "empty", name: "", fallback: "", status: YciIcon.Null, source: "", symbolic: false },
            ]
        }

        function test_resolution(data) {
            const icon = createTemporaryObject(iconComponent, root,
                                               { name: data.name, fallbackName: data.fallback })
            verify(icon)
            compare(icon.status, data.status)
            compare(icon.resolvedSource, data.source)
            compare(icon.symbolic, data.symbolic)
        }

        function test_everyBuiltInIconExists_data() {
            return ["launcher_fullscreen", "launcher_exit_fullscreen", "search_no_result", "setting",
                    "letter-icon", "title-icon", "back", "shutdown", "folder-desktop-symbolic",
                    "folder-images-symbolic", "folder-documents-symbolic"].map(n => ({ tag: n, name: n }))
        }

        function test_everyBuiltInIconExists(data) {
            const icon = createTemporaryObject(iconComponent, root, { name: data.name })
            compare(icon.status, YciIcon.Ready)
            compare(icon.resolvedSource, "qrc:/ytk/built-in-icons/" + data.name + ".yci")
        }

        function test_fallbackApplicationIcon() {
            const icon = createTemporaryObject(iconComponent, root,
                                               { name: ":/images/application-x-desktop.svg" })
            compare(icon.status, YciIcon.Ready)
            compare(icon.symbolic, false)
        }

        function test_sizeFollowsSourceSize() {
            const icon = createTemporaryObject(iconComponent, root,
                                               { name: "back", sourceSize: Qt.size(48, 32) })
            compare(icon.implicitWidth, 48)
            compare(icon.implicitHeight, 32)
        }

        // A symbolic icon is drawn in its colour; a full-colour one keeps its own.
        function test_recolouring_data() {
            return [
                { tag: "symbolic in red", name: "title-icon", color: "#ff0000", expected: "#ff0000" },
                { tag: "symbolic in blue", name: "title-icon", color: "#0000ff", expected: "#0000ff" },
                { tag: "theme icon keeps colour", name: "only-in-theme", color: "#ff0000", expected: "#0000ff" },
            ]
        }

        function test_recolouring(data) {
            const icon = createTemporaryObject(iconComponent, stage, {
                name: data.name, color: data.color, width: 40, height: 40 })
            waitForRendering(icon)
            const image = grabImage(icon)
            let best = null
            let bestLevel = 0
            for (let y = 0; y < image.height; ++y) {
                for (let x = 0; x < image.width; ++x) {
                    const c = image.pixel(x, y)
                    if (c.r + c.g + c.b > bestLevel) {
                        bestLevel = c.r + c.g + c.b
                        best = c
                    }
                }
            }
            verify(bestLevel > 0.9, "icon drew nothing")
            const e = Qt.color(data.expected)
            fuzzyCompare(best.r, e.r, 0.02)
            fuzzyCompare(best.g, e.g, 0.02)
            fuzzyCompare(best.b, e.b, 0.02)
        }
    }
}
