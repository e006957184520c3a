import QtQuick
import QtQuick.Controls
import QtTest
import org.tavrin.ytk

Item {
    id: root
    width: 300
    height: 200

    Item { id: inner }

    Component {
        id: windowComponent
        Window {
            width: 100
            height: 100
            property alias probe: probe
            Item { id: probe }
        }
    }

    TestCase {
        name: "YTK"
        when: windowShown

        function test_fontScale() {
            const f = YTK.fontManager
            verify(f.t3.pixelSize > f.t5.pixelSize)
            verify(f.t5.pixelSize > f.t6.pixelSize)
            verify(f.t6.pixelSize > f.t8.pixelSize)
            verify(f.t1.pixelSize > f.t3.pixelSize)
            verify(f.t8.pixelSize > f.t10.pixelSize)
        }

        function test_iconThemeName() {
            compare(YTK.platformTheme.iconThemeName, "ytktest")
        }

        function test_systemMessage() {
            const before = notifications.count
            YTK.sendSystemMessage("kyx-startgrid (debug)", "clicked a.desktop", "dialog-warning")
            tryCompare(notifications, "count", before + 1)
            compare(notifications.summary, "kyx-startgrid (debug)")
            compare(notifications.body, "clicked a.desktop")
            compare(notifications.icon, "dialog-warning")
            compare(notifications.appName, "ytkqml-test")
            compare(notifications.timeout, -1)
        }

        function test_windowAttached() {
            const w = createTemporaryObject(windowComponent, root)
            verify(w)
            compare(w.YWindow.enabled, false)
            compare(w.YWindow.windowRadius, 0)
            w.YWindow.enabled = true
            compare(w.YWindow.enabled, true)
            // the offscreen platform has no compositor, so corners stay square
            compare(w.YWindow.windowRadius, YTK.hasComposite ? 12 : 0)
            // an item speaks for its window
            compare(w.probe.YWindow.enabled, true)
            w.probe.YWindow.enableSystemMove = false
            compare(w.YWindow.enableSystemMove, false)
        }

        // the state is asked for on every show, also after a hide that may
        // have cleared it
        function test_windowFullScreen() {
            const w = createTemporaryObject(windowComponent, root)
            w.probe.YWindow.fullScreen = true
            compare(w.YWindow.fullScreen, true)
            for (let round = 0; round < 2; ++round) {
                w.show()
                tryCompare(w, "visibility", Window.FullScreen)
                w.hide()
                w.showNormal()
                w.hide()
            }
            w.YWindow.fullScreen = false
            w.show()
            tryCompare(w, "visibility", Window.Windowed)
        }
    }
}
